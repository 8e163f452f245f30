// Bit layouts of binary32 and binary64, named once with the masks derived
// from them, and the copies between a double and its bits.
#pragma once

#include <cstdint>
#include <cstring>

namespace numeric {

constexpr int kSingleFractionBits = 23;
constexpr int kSingleExponentBits = 8;
constexpr int kSingleExponentBias = 127;
constexpr uint32_t kSingleFractionMask = (uint32_t{1} << kSingleFractionBits) - 1;
constexpr uint32_t kSingleExponentMask = (uint32_t{1} << kSingleExponentBits) - 1;
constexpr uint32_t kSingleSignBit = uint32_t{1} << 31;
constexpr uint32_t kSingleInfinityBits = kSingleExponentMask << kSingleFractionBits;

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBits = 11;
constexpr int kDoubleExponentBias = 1023;
constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << kDoubleFractionBits) - 1;
constexpr uint64_t kDoubleExponentMask = (uint64_t{1} << kDoubleExponentBits) - 1;
constexpr int kDoubleSignShift = kDoubleFractionBits + kDoubleExponentBits;  // 63
constexpr uint64_t kDoubleSignBit = uint64_t{1} << kDoubleSignShift;
constexpr uint64_t kDoubleQuietBit = uint64_t{1} << (kDoubleFractionBits - 1);
constexpr uint64_t kDoubleInfinityBits = kDoubleExponentMask << kDoubleFractionBits;

// memcpy, not a cast through the FPU: on x87 loading a signalling NaN would
// already change its bits. Example: DoubleToBits(1.0) -> 0x3FF0000000000000.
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

}  // namespace numeric
