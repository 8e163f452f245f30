// Floors of logarithms of powers, in integer arithmetic: the binary exponent
// of 5^q and the decimal exponent of 2^e. Each is one 32x32->64 multiply by
// a fixed-point constant and a shift.
// tests/unit/numeric_test.cpp checks each over its whole range.
#pragma once

#include <cstdint>

#include "uint128.h"

namespace numeric {

// floor(q * log2(5)) for |q| <= kFloorLog2Pow5Range: 1246575654 / 2^29
// lies within 3.5e-10 of log2(5), less than any q * log2(5) in the range
// comes to an integer. The shift of a negative product floors (two's
// complement), so no branch on the sign is needed.
// Example: FloorLog2Pow5(1) -> 2, FloorLog2Pow5(-1) -> -3.
constexpr int kFloorLog2Pow5Range = 97878;
static_assert((int64_t{-1} >> 1) == -1, "the right shift of a negative value floors");
constexpr int FloorLog2Pow5(int q) { return static_cast<int>((int64_t{q} * 1246575654) >> 29); }

// floor(e * log10(2)) for |e| <= kFloorLog10Pow2Range: 1292913987 / 2^32
// lies within 1.1e-10 of log10(2). The shift is the high word of the
// product; the negative side takes the ceiling of |e| log10(2) instead of a
// signed product, which the six-decimal writer measurably prefers.
// Example: FloorLog10Pow2(10) -> 3, FloorLog10Pow2(-1) -> -1.
constexpr int kFloorLog10Pow2Range = 112815;
constexpr uint64_t kLog10Of2Fixed32 = 1292913987;  // log10(2) in units of 2^-32
constexpr int FloorLog10Pow2(int e) {
  if (e >= 0) return static_cast<int>((static_cast<uint64_t>(e) * kLog10Of2Fixed32) >> 32);
  return -static_cast<int>((static_cast<uint64_t>(-e) * kLog10Of2Fixed32 + 0xFFFFFFFFu) >> 32);
}

// The same floor, over the same range, with no branch on the sign: the
// signed product shifted (the shift of a negative value floors), for
// callers whose exponents fall either side of zero as often as not (the
// shortest writer's, where a missed branch costs more than the product).
// Example: FloorLog10Pow2Signed(-1) -> -1.
constexpr int FloorLog10Pow2Signed(int e) {
  return static_cast<int>((int64_t{e} * static_cast<int64_t>(kLog10Of2Fixed32)) >> 32);
}

// floor(e * log10(2)) or one less, for any |e| < 2^62: from the top word of
// |e| * floor(log10(2) * 2^64), which falls short of |e| * log10(2) by less
// than |e| * 2^-64 < 1/4. For the library's unbounded exponents.
// Example: EstimateFloorLog10Pow2(int64_t{1} << 40) -> 330985980541 (the floor).
inline int64_t EstimateFloorLog10Pow2(int64_t e) {
  constexpr uint64_t kLog10Of2 = 0x4D104D427DE7FBCCu;  // floor(log10(2) * 2^64)
  const uint64_t magnitude = e < 0 ? 0 - static_cast<uint64_t>(e) : static_cast<uint64_t>(e);
  const UInt128 lower = Multiply64x64(magnitude, kLog10Of2);  // below |e| log10(2) by under 1/4, in units of 2^-64
  if (e >= 0) return static_cast<int64_t>(lower.high);
  // -|e| log10(2) lies in (-lower - 1/4, -lower], so its floor is -ceil(lower) or one less.
  return -static_cast<int64_t>(lower.high + (lower.low != 0 ? 1 : 0)) - 1;
}

}  // namespace numeric
