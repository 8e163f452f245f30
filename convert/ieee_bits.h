// The shared primitives the engine takes from numeric/ by their plain names,
// and the packing of binary64. Internal to convert/.
#pragma once

#include <cstdint>

#include "char_classes.h"
#include "hex_text.h"
#include "ieee_layout.h"
#include "rounding.h"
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
using numeric::PackMagnitude;
using numeric::Rounding;
using numeric::RoundsUp;
using numeric::RoundWord;
using numeric::UInt128;
using numeric::WriteHexDigits;

// PackMagnitude for binary64.
inline uint64_t PackDoubleMagnitude(bool normal, int leadExponent, uint64_t significand) {
  // The significand arrives already rounded, with the hidden bit included for normals, so a carry
  // in RoundScaledProduct can make it 2^53, one bit wider than usual. The result must stay a bare
  // magnitude: ReadTheRest adds 1 to it to reach the next double up and ORs the sign in
  // afterwards. Example: 0.1 comes with leadExponent -4 and significand 0x1999999999999A; the
  // biased exponent is 1019 = 0x3FB, giving 3FB999999999999A.
  return PackMagnitude<uint64_t>(normal, leadExponent, kDoubleExponentBias, kDoubleFractionBits, significand,
                                 kDoubleInfinityBits);
}
