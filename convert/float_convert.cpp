// The two float conversions of the window and the pattern reader they share.
#include "float_convert.h"

#include "ieee_bits.h"

namespace {

// Rounds a binary64 pattern to the nearest binary32 pattern, ties to even,
// with gradual underflow and overflow to infinity. Done on the bits because
// an x87 conversion could round twice (80-bit, then 32-bit).
// Example: 3FF0000010000000 (halfway between two singles) -> 3F800000.
uint32_t RoundDoubleToSingle(uint64_t bits) {
  const uint32_t sign = static_cast<uint32_t>(bits >> 32) & kSingleSignBit;
  const int exponent = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask);
  const uint64_t fraction = bits & kDoubleFractionMask;

  if (exponent == static_cast<int>(kDoubleExponentMask)) {
    if (fraction == 0) return sign | kSingleInfinityBits;
    // A NaN stays a NaN: keep its top fraction bits and make it quiet.
    const uint32_t quietBit = uint32_t{1} << (kSingleFractionBits - 1);
    return sign | kSingleInfinityBits | quietBit |
           static_cast<uint32_t>(fraction >> (kDoubleFractionBits - kSingleFractionBits));
  }
  // Binary64 denormals lie far below half the smallest binary32 denormal.
  if (exponent == 0) return sign;

  const uint64_t significand = fraction | (uint64_t{1} << kDoubleFractionBits);
  const int unbiased = exponent - kDoubleExponentBias;
  const int minNormal = 1 - kSingleExponentBias;
  // Bits to drop from the 53-bit significand: 29 for a normal single, more
  // below the normal range.
  int shift = kDoubleFractionBits - kSingleFractionBits;
  const bool normal = unbiased >= minNormal;
  if (normal) {
    if (unbiased > kSingleExponentBias) return sign | kSingleInfinityBits;
  } else {
    shift += minNormal - unbiased;
    // Below half the smallest denormal (or exactly half, whose even neighbour is 0).
    if (shift > kDoubleFractionBits + 1) return sign;
  }
  const uint32_t rounded =
      static_cast<uint32_t>(RoundWord<uint64_t>(significand, shift, false, Rounding::kNearestEven, false).kept);
  return sign | PackMagnitude<uint32_t>(normal, unbiased, kSingleExponentBias, kSingleFractionBits, rounded,
                                        kSingleInfinityBits);
}

// Widens a binary32 pattern to binary64 exactly; a signalling NaN gets its
// quiet bit on the way, as the hardware's conversion would set it.
// Example: 3F800000 -> 3FF0000000000000; 7F800001 -> 7FF8000020000000.
uint64_t WidenSingleToDouble(uint32_t bits) {
  const uint64_t sign = static_cast<uint64_t>(bits & kSingleSignBit) << 32;
  const int exponent = static_cast<int>((bits >> kSingleFractionBits) & kSingleExponentMask);
  uint64_t fraction = bits & kSingleFractionMask;
  const int fractionShift = kDoubleFractionBits - kSingleFractionBits;

  if (exponent == static_cast<int>(kSingleExponentMask)) {
    if (fraction == 0) return sign | kDoubleInfinityBits;
    return sign | kDoubleInfinityBits | kDoubleQuietBit | (fraction << fractionShift);
  }
  if (exponent == 0) {
    if (fraction == 0) return sign;
    // A binary32 denormal is normal in binary64: shift its leading one up to
    // the hidden bit and lower the exponent to match.
    int doubleExponent = 1 - kSingleExponentBias + kDoubleExponentBias;
    while ((fraction & (uint64_t{1} << kSingleFractionBits)) == 0) {
      fraction <<= 1;
      --doubleExponent;
    }
    fraction &= kSingleFractionMask;
    return sign | (static_cast<uint64_t>(doubleExponent) << kDoubleFractionBits) | (fraction << fractionShift);
  }
  const uint64_t doubleExponent = static_cast<uint64_t>(exponent - kSingleExponentBias + kDoubleExponentBias);
  return sign | (doubleExponent << kDoubleFractionBits) | (fraction << fractionShift);
}

}  // namespace

uint32_t ParseHexPattern32(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsSpaceByte(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;

  uint32_t value = 0;
  for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p) {
    // Once past 32 bits the value stays at FFFFFFFF; the digits are still read.
    value = (value > 0x0FFFFFFFu) ? 0xFFFFFFFFu : (value << 4) | static_cast<uint32_t>(digit);
  }
  return negative ? 0u - value : value;
}

void ConvertRealToHex(const char* text, char* singleHex, char* doubleHex) {
  const uint64_t doubleBits = DoubleToBits(ParseDecimalReal(text));
  WriteHexDigits(RoundDoubleToSingle(doubleBits), 8, singleHex);
  WriteHexDigits(doubleBits, 16, doubleHex);
}

void ConvertHexToReal(const char* text, char* realText) {
  FormatFixed6(BitsToDouble(WidenSingleToDouble(ParseHexPattern32(text))), realText);
}
