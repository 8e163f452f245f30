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
constexpr int kDoubleSignShift = kDoubleFractionBits + kDoubleExponentBits;  // 63
constexpr uint64_t kDoubleSignBit = uint64_t{1} << kDoubleSignShift;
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

// Packs a rounded magnitude into a pattern. significand holds the kept bits,
// the hidden bit included for a normal value (normal set, 2^leadExponent its
// weight), or the denormal's fraction. The hidden bit lands on the exponent
// field's lowest bit, hence the -1; a rounding carry out of the significand
// then moves into the exponent (or turns the largest denormal into the
// smallest normal) by itself, and one past the largest finite value gives
// the infinity pattern, where anything larger is held.
// Example (binary64): normal, 2^0, significand 2^52 -> 3FF0000000000000.
template <typename Bits>
inline Bits PackMagnitude(bool normal, int leadExponent, int exponentBias, int fractionBits, Bits significand,
                          Bits infinity) {
  const Bits bits = normal ? (static_cast<Bits>(leadExponent + exponentBias - 1) << fractionBits) + significand
                           : significand;
  return bits >= infinity ? infinity : bits;
}

constexpr uint64_t kDoubleInfinityBits = kDoubleExponentMask << kDoubleFractionBits;
constexpr uint32_t kSingleInfinityBits = kSingleExponentMask << kSingleFractionBits;

inline uint64_t PackDoubleMagnitude(bool normal, int leadExponent, uint64_t significand) {
  return PackMagnitude<uint64_t>(normal, leadExponent, kDoubleExponentBias, kDoubleFractionBits, significand,
                                 kDoubleInfinityBits);
}

// Rounds to nearest, ties to even: kept, the bits that stay; half, the first
// bit dropped; below, whether any bit under it is set.
template <typename Bits>
inline Bits RoundHalfEven(Bits kept, bool half, bool below) {
  return kept + static_cast<Bits>(half && (below || (kept & 1) != 0));
}

// The full 128-bit product of two 64-bit values. Where the compiler has a
// 128-bit type it is one instruction; the i686 build, which has none, builds
// it from four 32x32 products and needs no runtime helper.
struct Product128 {
  uint64_t high;
  uint64_t low;
};

inline Product128 Multiply64x64(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return Product128{static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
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
#endif
}
