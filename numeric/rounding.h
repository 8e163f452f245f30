// The rounding core of every format: the one decision whether dropping bits
// rounds up, in each of the five directions; dropping bits from a word or a
// 128-bit significand with it; and packing a rounded magnitude into a
// pattern of any layout so that a carry steps the exponent by itself.
// Rounding is decided on integers only, never by the FPU.
#pragma once

#include <cstdint>

#include "uint128.h"

namespace numeric {

enum class Rounding { kNearestEven, kNearestAway, kTowardZero, kUp, kDown };

// Whether dropping bits rounds the kept value up by one in direction
// rounding: roundBit is the first bit dropped, rest says whether any bit (or
// sticky fraction) below it is set, odd is the kept value's last bit. In bit
// operations and not branches: the round bit is as good as random.
// Example: nearest-even, round bit 1, rest 0, odd 0 -> false (a tie stays even).
constexpr bool RoundsUp(Rounding rounding, bool roundBit, bool rest, bool odd, bool negative) {
  const bool inexact = roundBit | rest;
  switch (rounding) {
    case Rounding::kNearestEven: return roundBit & (rest | odd);
    case Rounding::kNearestAway: return roundBit;
    case Rounding::kTowardZero: return false;
    case Rounding::kUp: return inexact & !negative;
    case Rounding::kDown: return inexact & negative;
  }
  return false;
}

// A value with bits dropped: kept, rounded (it may have carried one bit
// longer), and whether anything dropped was non-zero.
template <typename Bits>
struct Rounded {
  Bits kept;
  bool inexact;
};

// Drops the low drop bits of (value + f), 0 < drop < the width of Bits, f a
// fraction below the lowest bit that is non-zero when sticky is set.
// Example: RoundWord<uint32_t>(0x2C, 3, false, kNearestEven, false) -> {6, true}
// (101.100: a tie, up to the even 110).
template <typename Bits>
inline Rounded<Bits> RoundWord(Bits value, int drop, bool sticky, Rounding rounding, bool negative) {
  const Bits half = Bits{1} << (drop - 1);
  const Bits kept = value >> drop;
  const bool roundBit = (value & half) != 0;
  const bool rest = (value & (half - 1)) != 0 || sticky;
  return {static_cast<Bits>(kept + RoundsUp(rounding, roundBit, rest, (kept & 1) != 0, negative)), roundBit || rest};
}

// RoundWord for a 128-bit significand and any drop: a drop of 128 or more
// keeps nothing but the rounding, one of zero or less keeps everything
// (shifted up by -drop), inexact then being sticky.
// Example: {0, 7}, drop 1, no sticky, toward zero -> {{0, 3}, true}.
inline Rounded<UInt128> RoundAt(UInt128 significand, bool sticky, int64_t drop, Rounding rounding, bool negative) {
  if (drop <= 0) return {ShiftLeft(significand, static_cast<int>(-drop)), sticky};
  const int roundIndex = drop - 1 < 128 ? static_cast<int>(drop - 1) : 128;
  const bool roundBit = roundIndex < 128 && TestBit(significand, roundIndex);
  const bool rest = sticky | !IsZero(LowBits(significand, roundIndex));
  const UInt128 kept = ShiftRight(significand, drop < 128 ? static_cast<int>(drop) : 128);
  const uint64_t up = RoundsUp(rounding, roundBit, rest, (kept.low & 1) != 0, negative);
  return {Add(kept, UInt128{0, up}), roundBit || rest};
}

// The pattern of a rounded magnitude, for a layout of fractionBits stored
// fraction bits and an implicit leading bit. significand holds the kept bits,
// the hidden bit included for a normal value (normal set, 2^leadExponent its
// weight), or the subnormal's fraction. The hidden bit adds one to the
// exponent field, hence the -1, and a rounding carry steps the exponent by
// itself (docs/numeric.md).
// Example (binary64): normal, 2^0, significand 2^52 -> 3FF0000000000000.
template <typename Bits>
constexpr Bits JoinMagnitude(bool normal, int leadExponent, int exponentBias, int fractionBits, Bits significand) {
  return normal ? (static_cast<Bits>(leadExponent + exponentBias - 1) << fractionBits) + significand : significand;
}

// JoinMagnitude where the magnitude may pass the largest finite value: one
// past it gives the infinity pattern, where anything larger is held.
// Example (binary32): normal, 2^128, significand 2^23 -> 7F800000.
template <typename Bits>
constexpr Bits PackMagnitude(bool normal, int leadExponent, int exponentBias, int fractionBits, Bits significand,
                             Bits infinity) {
  const Bits bits = JoinMagnitude(normal, leadExponent, exponentBias, fractionBits, significand);
  return bits >= infinity ? infinity : bits;
}

}  // namespace numeric
