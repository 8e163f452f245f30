// The rounding core and the field layout of every format.
//
// A pattern is sign | biased exponent | stored significand. The stored
// significand is the fraction (precision - 1 bits) for the formats with an
// implicit leading bit, and all precision bits for x87, whose integer bit is
// stored: set for normals, clear for subnormals and zeros.
#include "binary_value.h"

namespace inspect {

namespace {

struct Layout {
  int precision;
  int fractionBits;     // stored fraction bits, the integer bit left out
  int significandBits;  // stored significand bits: fractionBits, + 1 for x87
  int64_t bias;
  int64_t emin;
  int64_t emax;
  uint32_t maxBiased;   // all ones: infinities and NaNs
  int signBit;
};

Layout LayoutOf(const Format& format) {
  Layout layout;
  layout.precision = format.precision;
  layout.fractionBits = FormatFractionBits(format);
  layout.significandBits = layout.fractionBits + (format.explicitIntegerBit ? 1 : 0);
  layout.bias = FormatBias(format);
  layout.emin = 1 - layout.bias;
  layout.emax = layout.bias;
  layout.maxBiased = (uint32_t{1} << format.exponentBits) - 1;
  layout.signBit = FormatWidthBits(format) - 1;
  return layout;
}

Pattern Pack(const Layout& layout, bool negative, uint32_t biased, UInt128 stored) {
  // The sign goes in by a mask, not a branch: signs come as they come.
  const UInt128 sign = PowerOfTwo(layout.signBit);
  const uint64_t signMask = uint64_t{0} - static_cast<uint64_t>(negative);
  const UInt128 exponentField = ShiftLeft(UInt128(0, biased), layout.significandBits);
  Pattern pattern;
  pattern.high = stored.high | exponentField.high | (sign.high & signMask);
  pattern.low = stored.low | exponentField.low | (sign.low & signMask);
  return pattern;
}

// A normal significand of exactly precision bits, as stored.
UInt128 StoredNormal(const Layout& layout, UInt128 significand, bool explicitIntegerBit) {
  return explicitIntegerBit ? significand : LowBits(significand, layout.fractionBits);
}

struct RoundedBits {
  UInt128 kept;
  bool inexact;
};

// Drops the low `drop` bits of (significand + f) in direction rounding; a
// drop of zero or less keeps everything (shifted up by -drop).
inline RoundedBits RoundAt(UInt128 significand, bool sticky, int64_t drop, Rounding rounding, bool negative) {
  RoundedBits result;
  if (drop <= 0) {
    result.kept = ShiftLeft(significand, static_cast<int>(-drop));
    result.inexact = sticky;  // callers keep a dropped bit whenever sticky is set
    return result;
  }
  const int roundIndex = drop - 1 < 128 ? static_cast<int>(drop - 1) : 128;
  const bool roundBit = roundIndex < 128 && TestBit(significand, roundIndex);
  const bool rest = sticky | !IsZero(LowBits(significand, roundIndex));
  result.kept = ShiftRight(significand, drop < 128 ? static_cast<int>(drop) : 128);
  result.inexact = roundBit | rest;
  const uint64_t up = RoundsUp(rounding, roundBit ? 1 : 0, rest ? 1 : 0, result.kept.low & 1, negative);
  result.kept = Add(result.kept, UInt128(0, up));
  return result;
}

bool OverflowsToInfinity(Rounding rounding, bool negative) {
  switch (rounding) {
    case Rounding::kNearestEven:
    case Rounding::kNearestAway: return true;
    case Rounding::kTowardZero: return false;
    case Rounding::kUp: return !negative;
    case Rounding::kDown: return negative;
  }
  return true;
}

}  // namespace

Pattern PackZero(const Format& format, bool negative) { return Pack(LayoutOf(format), negative, 0, {}); }

Pattern PackInfinity(const Format& format, bool negative) {
  const Layout layout = LayoutOf(format);
  const UInt128 stored = format.explicitIntegerBit ? PowerOfTwo(layout.fractionBits) : UInt128();
  return Pack(layout, negative, layout.maxBiased, stored);
}

Pattern PackLargestFinite(const Format& format, bool negative) {
  const Layout layout = LayoutOf(format);
  const UInt128 ones = LowBits(UInt128(~uint64_t{0}, ~uint64_t{0}), layout.significandBits);
  return Pack(layout, negative, layout.maxBiased - 1, ones);
}

Pattern PackNaN(const Format& format, bool negative, bool quiet, UInt128 payload) {
  const Layout layout = LayoutOf(format);
  UInt128 stored = LowBits(payload, PayloadBits(format));
  if (quiet) {
    stored = Add(stored, PowerOfTwo(layout.fractionBits - 1));
  } else if (IsZero(stored)) {
    stored = UInt128(0, 1);
  }
  if (format.explicitIntegerBit) stored = Add(stored, PowerOfTwo(layout.fractionBits));
  return Pack(layout, negative, layout.maxBiased, stored);
}

bool DecodeFinite(const Format& format, Pattern pattern, BinaryValue* value) {
  const Layout layout = LayoutOf(format);
  const UInt128 bits = ToWide(pattern);
  const uint32_t biased =
      static_cast<uint32_t>(ShiftRight(LowBits(bits, layout.signBit), layout.significandBits).low);
  if (biased == layout.maxBiased) return false;
  UInt128 significand = LowBits(bits, layout.significandBits);
  if (!format.explicitIntegerBit && biased != 0) significand = Add(significand, PowerOfTwo(layout.fractionBits));
  value->negative = TestBit(bits, layout.signBit);
  value->significand = significand;
  value->exponent = (biased == 0 ? 1 : static_cast<int64_t>(biased)) - layout.bias - layout.fractionBits;
  value->sticky = false;
  return true;
}

// Step 1: find where the last kept bit falls (the precision below the top
// bit, or the subnormals' fixed last place). Step 2: round there. Step 3:
// read the class off the rounded value and pack it.
Pattern RoundBinaryValue(const Format& format, const BinaryValue& value, Rounding rounding, Flags* flags) {
  const Layout layout = LayoutOf(format);
  Flags raised;
  Pattern result;
  const int length = BitLength(value.significand);
  if (length == 0) {
    result = PackZero(format, value.negative);
  } else {
    const int64_t lead = value.exponent + length - 1;
    const int64_t keep = lead >= layout.emin ? layout.precision : layout.precision - (layout.emin - lead);
    const int64_t drop = length - keep;
    const RoundedBits rounded = RoundAt(value.significand, value.sticky, drop, rounding, value.negative);
    const int64_t lastPlace = value.exponent + drop;  // weight of the kept value's lowest bit
    raised.inexact = rounded.inexact;

    // Tininess with an unbounded exponent: only a value just below 2^emin
    // can round up to it.
    bool tiny = lead < layout.emin - 1;
    if (lead == layout.emin - 1) {
      const RoundedBits unbounded =
          RoundAt(value.significand, value.sticky, length - layout.precision, rounding, value.negative);
      tiny = BitLength(unbounded.kept) <= layout.precision;
    }
    raised.underflow = tiny && raised.inexact;

    const int keptLength = BitLength(rounded.kept);
    const int64_t resultLead = lastPlace + keptLength - 1;
    if (keptLength == 0) {
      result = PackZero(format, value.negative);
    } else if (resultLead > layout.emax) {
      raised.overflow = true;
      raised.inexact = true;
      result = OverflowsToInfinity(rounding, value.negative) ? PackInfinity(format, value.negative)
                                                             : PackLargestFinite(format, value.negative);
    } else if (resultLead >= layout.emin) {
      // A carry may have made the kept value a power of two one bit longer,
      // or lifted the largest subnormal to the smallest normal.
      const int shift = layout.precision - keptLength;
      const UInt128 significand =
          shift >= 0 ? ShiftLeft(rounded.kept, shift) : ShiftRight(rounded.kept, -shift);
      result = Pack(layout, value.negative, static_cast<uint32_t>(resultLead + layout.bias),
                    StoredNormal(layout, significand, format.explicitIntegerBit));
    } else {
      // Subnormal: the last place is the format's lowest, the biased exponent 0.
      result = Pack(layout, value.negative, 0, rounded.kept);
    }
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

}  // namespace inspect
