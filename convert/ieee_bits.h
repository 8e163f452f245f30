// The engine's packing and rounding of binary32 and binary64, and the shared
// primitives it takes from numeric/ by their plain names. Internal to convert/.
#pragma once

#include <cstdint>

#include "char_classes.h"
#include "hex_text.h"
#include "ieee_layout.h"
#include "uint128.h"

using numeric::BitsToDouble;
using numeric::CountLeadingZeros;
using numeric::DoubleToBits;
using numeric::HexDigitValue;
using numeric::IsDigitByte;
using numeric::IsSpaceByte;
using numeric::kDoubleExponentBias;
using numeric::kDoubleExponentBits;
using numeric::kDoubleExponentMask;
using numeric::kDoubleFractionBits;
using numeric::kDoubleFractionMask;
using numeric::kDoubleInfinityBits;
using numeric::kDoubleQuietBit;
using numeric::kDoubleSignBit;
using numeric::kDoubleSignShift;
using numeric::kSingleExponentBias;
using numeric::kSingleExponentBits;
using numeric::kSingleExponentMask;
using numeric::kSingleFractionBits;
using numeric::kSingleFractionMask;
using numeric::kSingleInfinityBits;
using numeric::kSingleSignBit;
using numeric::Multiply64x64;
using numeric::UInt128;
using numeric::WriteHexDigits;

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
