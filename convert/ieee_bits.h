// Bit layouts of binary32 and binary64, and the few pieces of integer
// arithmetic the readers and the writer share. Internal to convert/.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int kSingleFractionBits = 23;
constexpr int kSingleExponentBits = 8;
constexpr int kSingleExponentBias = 127;
constexpr uint32_t kSingleFractionMask = (uint32_t{1} << kSingleFractionBits) - 1;
constexpr uint32_t kSingleExponentMask = (uint32_t{1} << kSingleExponentBits) - 1;
constexpr uint32_t kSingleSignBit = uint32_t{1} << 31;

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBits = 11;
constexpr int kDoubleExponentBias = 1023;
constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << kDoubleFractionBits) - 1;
constexpr uint64_t kDoubleExponentMask = (uint64_t{1} << kDoubleExponentBits) - 1;
constexpr uint64_t kDoubleSignBit = uint64_t{1} << 63;
constexpr uint64_t kDoubleQuietBit = uint64_t{1} << (kDoubleFractionBits - 1);

// memcpy, not a cast through the FPU: on x87 loading a signalling NaN would
// already change its bits.
inline uint64_t DoubleToBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double BitsToDouble(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The unsigned classes of the readers; a locale never enters.
inline bool IsSpaceByte(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

// Value of a hex digit, or -1.
inline int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Writes the low 4*digits bits of value as capital hex, zero-padded, and a NUL.
// Example: WriteHexDigits(0x64, 8, out) -> "00000064".
inline void WriteHexDigits(uint64_t value, int digits, char* out) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
  out[digits] = '\0';
}

// The full 128-bit product of two 64-bit values, built from 32-bit halves so
// that the i686 build (which has no 128-bit integer type) needs no helper.
struct Product128 {
  uint64_t high;
  uint64_t low;
};

inline Product128 Multiply64x64(uint64_t a, uint64_t b) {
  const uint64_t aLow = static_cast<uint32_t>(a), aHigh = a >> 32;
  const uint64_t bLow = static_cast<uint32_t>(b), bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t highHigh = aHigh * bHigh;
  // Three terms below 2^32 each: the middle sum cannot overflow.
  const uint64_t middle = (lowLow >> 32) + static_cast<uint32_t>(lowHigh) + static_cast<uint32_t>(highLow);
  Product128 product;
  product.low = (middle << 32) | static_cast<uint32_t>(lowLow);
  product.high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
  return product;
}
