// Digit groups for the decimal readers: eight digits checked and read at a
// time.
#pragma once

#include <cstdint>
#include <cstring>

#include "char_classes.h"

namespace numeric {

// The significant digits a 64-bit word always holds:
// 10^19 - 1 < 2^64 <= 10^20 - 1, so nineteen digits always fit.
constexpr int kMaxFastDigits = 19;

constexpr int kDigitGroup = 8;
constexpr uint32_t kDigitGroupScale = 100000000;  // 10^kDigitGroup

// Eight digits in a row at p. Checked byte by byte, each only after the one
// before it was a digit: a byte after a non-digit may lie past the text's
// terminator, and is never read. Example: "1234567x" -> false.
inline bool EightDigitsAt(const unsigned char* p) {
  return IsDigitByte(p[0]) && IsDigitByte(p[1]) && IsDigitByte(p[2]) && IsDigitByte(p[3]) && IsDigitByte(p[4]) &&
         IsDigitByte(p[5]) && IsDigitByte(p[6]) && IsDigitByte(p[7]);
}

// Eight digits in a row at p, where eight bytes may be read: all of them at
// once, in one load. Adding 0x46 carries into a byte's top bit above '9',
// subtracting 0x30 borrows into it below '0'; the lowest byte that is no
// digit gets no carry or borrow from below, so whatever the machine's byte
// order some top bit is set. Example: "12345678" -> true.
inline bool EightReadableDigitsAt(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u) == 0;
}

// The value of four digit bytes in a 32-bit word, the first digit in the
// lowest byte (a little-endian load): neighbouring digits, then pairs, are
// combined in place, 10 * low + high, with a multiply each.
inline uint32_t FourDigitsValue(uint32_t bytes) {
  constexpr uint32_t kZeros = 0x01010101u * '0';  // "0000"
  constexpr uint32_t kPairLanes = 0x00FF00FFu;     // bytes 0 and 2 after the first step
  constexpr uint32_t kQuadLane = 0x0000FFFFu;      // the low half after the second
  const uint32_t digits = bytes - kZeros;
  const uint32_t pairs = ((digits * 10) + (digits >> 8)) & kPairLanes;
  return ((pairs * 100) + (pairs >> 16)) & kQuadLane;
}

// The value of the eight digits at p (checked by EightDigitsAt or
// EightReadableDigitsAt). Example: "12345678" -> 12345678.
inline uint32_t EightDigitsValue(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  uint32_t value = 0;
  for (int i = 0; i < 8; ++i) value = value * 10 + static_cast<uint32_t>(p[i] - '0');
  return value;
#elif UINTPTR_MAX > 0xFFFFFFFFu
  // One 64-bit word: neighbouring digits combined in place (10 * first +
  // second, at most 99, stays in its byte), then the four pairs weighted
  // and summed in the high half by two multiplies.
  constexpr uint64_t kZeros = 0x0101010101010101u * '0';
  constexpr uint64_t kPairs = 0x000000FF000000FFu;  // pairs 0 and 2 (bytes 0 and 4)
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  x -= kZeros;
  x = x * 10 + (x >> 8);
  return static_cast<uint32_t>(((x & kPairs) * (100 + (uint64_t{1000000} << 32)) +
                                ((x >> 16) & kPairs) * (1 + (uint64_t{10000} << 32))) >>
                               32);
#else
  uint32_t low, high;
  std::memcpy(&low, p, sizeof low);
  std::memcpy(&high, p + 4, sizeof high);
  return FourDigitsValue(low) * 10000 + FourDigitsValue(high);
#endif
}

}  // namespace numeric
