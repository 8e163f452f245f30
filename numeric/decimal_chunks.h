// Unsigned integers written in decimal chunks: limbs of base 10^19 (10^9 on
// i686, numeric::kDecimalChunk), lowest first. A product of two such numbers
// is already in decimal, so a long exact value built as one (a significand
// times a power written once in chunks) needs no conversion from binary,
// whose cost grows with the square of the length. Function templates over
// the storage, as in big_integer.h.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "big_integer.h"
#include "decimal_digits.h"

namespace numeric {

// The chunk's base as a divisor: 10^19 has its top bit set, 10^9 is shifted.
constexpr LimbDivisor kDecimalChunkDivisor = MakeLimbDivisor(kDecimalChunk);

// x = x * factor in chunks, any limb factor: a chunk times it plus the
// carry (a quotient, below 2^B) is at most (10^c - 1)(2^B - 1) + 2^B - 1,
// below 10^c * 2^B as the division asks. The window's base-10^9 steps are
// MultiplyAddChained's; this one divides through the reciprocal.
// Example: {5 * 10^18}, factor 4 -> {0, 2}.
template <class Chunks>
void MultiplyChunksBy(Chunks* x, Limb factor) {
  constexpr LimbDivisor d = kDecimalChunkDivisor;
  Limb carry = 0;
  const size_t n = x->size();
  Limb* chunk = x->data();
  for (size_t i = 0; i < n; ++i) {
    const WideLimb product = static_cast<WideLimb>(chunk[i]) * factor + carry;
    Limb rest = static_cast<Limb>(product >> kLimbBits);
    carry = DivideStep(static_cast<Limb>(product), d, &rest);
    chunk[i] = rest;
  }
  // The carry out reaches past one chunk where the factor does (2^63 does not, 2^31 does).
  for (; carry != 0; carry /= kDecimalChunk) x->push_back(carry % kDecimalChunk);
}

// Products, sums and differences of chunks are MultiplyLimbs, Add and
// Subtract of big_integer.h with kBase = kDecimalChunk.

// The chunks of count decimal digits ('0'-'9' only). Example: "12" -> {12}.
template <class Chunks>
void ChunksFromDigits(const char* digits, size_t count, Chunks* out) {
  out->resize(0);
  out->resize((count + kDecimalChunkDigits - 1) / kDecimalChunkDigits);
  Limb* chunk = out->data();
  size_t end = count;
  for (size_t i = 0; end > 0; ++i) {
    const size_t start = end > static_cast<size_t>(kDecimalChunkDigits) ? end - kDecimalChunkDigits : 0;
    Limb value = 0;
    for (size_t k = start; k < end; ++k) value = value * 10 + static_cast<Limb>(digits[k] - '0');
    chunk[i] = value;
    end = start;
  }
  Trim(out);
}

// The kDecimalChunkDigits digits of a chunk, zero-padded.
// Example (c = 9): 1234 -> "000001234".
inline void WriteChunkDigits(Limb chunk, char* out) {
  constexpr uint64_t kEight = 100000000;
#if defined(__SIZEOF_INT128__)
  // 19 digits: three, then eight and eight.
  const uint64_t value = chunk;
  const uint64_t top = value / (kEight * kEight), rest = value % (kEight * kEight);
  out[0] = static_cast<char>('0' + top / 100);
  std::memcpy(out + 1, kDigitPairs + 2 * (top % 100), 2);
  WriteEightDigits(static_cast<uint32_t>(rest / kEight), out + 3);
  WriteEightDigits(static_cast<uint32_t>(rest % kEight), out + 11);
#else
  // 9 digits: one, then eight.
  out[0] = static_cast<char>('0' + chunk / kEight);
  WriteEightDigits(static_cast<uint32_t>(chunk % kEight), out + 1);
#endif
}
static_assert(kDecimalChunkDigits == (kLimbBits == 64 ? 19 : 9), "WriteChunkDigits writes 19 or 9 digits");

// The digits of chunks (trimmed), without leading zeros; "0" for zero, into
// out, which has room for size() * kDecimalChunkDigits; returns the count.
// Example: {5, 1} -> "10000000000000000005" (c = 19).
template <class Chunks>
size_t WriteChunksDecimal(const Chunks& chunks, char* out) {
  const size_t n = chunks.size();
  if (n == 0) {
    out[0] = '0';
    return 1;
  }
  char top[kDecimalChunkDigits];
  WriteChunkDigits(chunks.data()[n - 1], top);
  size_t lead = 0;
  while (lead + 1 < static_cast<size_t>(kDecimalChunkDigits) && top[lead] == '0') ++lead;
  const size_t first = kDecimalChunkDigits - lead;
  std::memcpy(out, top + lead, first);
  char* at = out + first;
  for (size_t i = n - 1; i-- > 0; at += kDecimalChunkDigits) WriteChunkDigits(chunks.data()[i], at);
  return static_cast<size_t>(at - out);
}

}  // namespace numeric
