// Bit patterns of floats and doubles for the tests, the tools and the fuzz
// targets, and the hardware's own conversions between the two widths: the
// oracle the engine's integer conversions are held to.
#pragma once

#include <cstdint>
#include <cstring>

// Through memcpy, so no FPU load touches the bits on the way.
// Example: BitCast<uint32_t>(1.0f) -> 0x3F800000.
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Example: BitsOfDouble(1.0) -> 0x3FF0000000000000; DoubleOfBits(0x4004000000000000) -> 2.5.
inline uint64_t BitsOfDouble(double value) { return BitCast<uint64_t>(value); }
inline double DoubleOfBits(uint64_t bits) { return BitCast<double>(bits); }
// Example: BitsOfFloat(1.0f) -> 0x3F800000; FloatOfBits(0xBF000000) -> -0.5f.
inline uint32_t BitsOfFloat(float value) { return BitCast<uint32_t>(value); }
inline float FloatOfBits(uint32_t bits) { return BitCast<float>(bits); }

// The hardware's widening of a binary32 pattern: exact for every finite
// value on every build; a signalling NaN comes out quiet.
// Example: 0x3F800000 -> 0x3FF0000000000000; 0x00000001 -> 0x36A0000000000000.
inline uint64_t WidenWithHardware(uint32_t singleBits) {
  const double widened = FloatOfBits(singleBits);
  return BitsOfDouble(widened);
}

// The hardware's rounding of a binary64 pattern to binary32: to nearest, ties
// to even, with gradual underflow. One IEEE rounding where doubles are
// evaluated as doubles (SSE); the x87 build needs no such oracle.
// Example: 0x3FF0000010000000 (halfway between two singles) -> 0x3F800000.
inline uint32_t NarrowWithHardware(uint64_t doubleBits) {
  const float narrowed = static_cast<float>(DoubleOfBits(doubleBits));
  return BitsOfFloat(narrowed);
}
