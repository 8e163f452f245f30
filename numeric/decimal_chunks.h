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

#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
// The sixteen digits of value (below 10^16), zero-padded, at out, with
// SSE2 on x86-64, where the long exact values spend much of their time here:
// the two halves of eight split into four groups of four digits (a 32-bit
// reciprocal, 2^45 / 10^4 rounded up), each group spread over four 16-bit
// lanes as 4g (below 2^16), and lane k's quotient g / 10^(3-k) taken by two
// high-half multiplies, 4g * a >> 16, then * b >> 16 for a right shift:
// 8389 / 2^25, 5243 / 2^21, 13108 / 2^19 and 2^15 / 2^17 are 1/1000, 1/100,
// 1/10 and 1/4 closely enough for every g below 10^4 (errors under 5e-4,
// 3e-3, 7e-2 and 0 of the quotient, against the 1e-3, 1e-2 and 0.1 that a
// fraction of g / 10^(3-k) leaves below one). A digit is its lane's quotient
// less ten times the one to its left. Example: 1234 -> "0000000000001234".
inline void WriteSixteenDigits(uint64_t value, char* out) {
  constexpr uint64_t kEight = 100000000;
  const __m128i eights = _mm_set_epi64x(static_cast<long long>(value % kEight), static_cast<long long>(value / kEight));
  const __m128i high = _mm_srli_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(static_cast<int>(3518437209u))), 45);
  const __m128i low = _mm_sub_epi32(eights, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
  const __m128i fours = _mm_or_si128(high, _mm_slli_epi64(low, 32));  // 32-bit lanes: the groups in order
  const __m128i packed = _mm_packs_epi32(fours, fours);
  const __m128i doubled = _mm_unpacklo_epi16(packed, packed);
  const __m128i a = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
  const __m128i b = _mm_setr_epi16(128, 2048, 8192, -32768, 128, 2048, 8192, -32768);
  const __m128i left = _mm_setr_epi16(0, -1, -1, -1, 0, -1, -1, -1);  // a group's first digit has none
  auto digits = [&](__m128i groups) {
    const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(_mm_slli_epi16(groups, 2), a), b);
    const __m128i above = _mm_and_si128(_mm_slli_si128(quotients, 2), left);
    return _mm_sub_epi16(quotients, _mm_mullo_epi16(above, _mm_set1_epi16(10)));
  };
  const __m128i text = _mm_packus_epi16(digits(_mm_unpacklo_epi32(doubled, doubled)),
                                        digits(_mm_unpackhi_epi32(doubled, doubled)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(text, _mm_set1_epi8('0')));
}
#endif

// The kDecimalChunkDigits digits of a chunk, zero-padded.
// Example (c = 9): 1234 -> "000001234".
inline void WriteChunkDigits(Limb chunk, char* out) {
  constexpr uint64_t kEight = 100000000;
#if defined(__SIZEOF_INT128__)
  // 19 digits: three, then sixteen (eight and eight without SSE2).
  const uint64_t value = chunk;
  const uint64_t top = value / (kEight * kEight), rest = value % (kEight * kEight);
  out[0] = static_cast<char>('0' + top / 100);
  std::memcpy(out + 1, kDigitPairs + 2 * (top % 100), 2);
#if defined(__SSE2__)
  WriteSixteenDigits(rest, out + 3);
#else
  WriteEightDigits(static_cast<uint32_t>(rest / kEight), out + 3);
  WriteEightDigits(static_cast<uint32_t>(rest % kEight), out + 11);
#endif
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
