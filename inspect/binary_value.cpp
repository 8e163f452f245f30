// The rounding core and the field layout of every format.
//
// A pattern is sign | biased exponent | stored significand. The stored
// significand is the fraction (precision - 1 bits) for the formats with an
// implicit leading bit, and all precision bits for x87, whose integer bit is
// stored: set for normals, clear for subnormals and zeros. tf32's pattern
// has 13 zero bits below that; everything here works on the pattern
// without them and puts them back on packing.
#include "binary_value.h"

#include <algorithm>
#include <array>

namespace inspect {

using numeric::RoundAt;
using numeric::Rounded;

namespace {

struct Layout {
  int precision;
  int fractionBits;     // stored fraction bits, the integer bit left out
  int significandBits;  // stored significand bits: fractionBits, + 1 for x87
  int64_t bias;
  int64_t emin;
  int64_t emax;
  uint32_t maxBiased;   // all ones: infinities and NaNs in IEEE's kind of format
  int signBit;          // where the sign would be: above the exponent (float8_e8m0fnu has none)
  UInt128 largest;      // the largest finite magnitude, the pattern without its sign (x87: without the integer bit)
  // What an overflow gives, by sign: the largest finite value, and what an
  // infinity turns into ([negative][saturate], as InfinityInto says).
  Pattern largestFinite[2];
  Pattern infinityInto[2][2];
};

Layout ComputeLayout(const Format& format) {
  Layout layout;
  layout.precision = format.precision;
  layout.fractionBits = FormatFractionBits(format);
  layout.significandBits = layout.fractionBits + (format.explicitIntegerBit ? 1 : 0);
  layout.bias = FormatBias(format);
  layout.emin = FormatEmin(format);
  layout.emax = FormatEmax(format);
  layout.maxBiased = (uint32_t{1} << format.exponentBits) - 1;
  layout.signBit = format.exponentBits + layout.significandBits;
  // Counting magnitudes: the top of the binade of emax, one less where the
  // all-ones pattern is the NaN.
  layout.largest = Subtract(ShiftLeft(UInt128{0, static_cast<uint64_t>(layout.emax + layout.bias + 1)},
                                      layout.fractionBits),
                            UInt128{0, format.nan == NaNEncoding::kAllOnes ? 2u : 1u});
  return layout;
}

Pattern Pack(const Format& format, const Layout& layout, bool negative, uint32_t biased, UInt128 stored) {
  // The sign goes in by a mask, not a branch: signs come as they come.
  const UInt128 sign = PowerOfTwo(layout.signBit);
  const uint64_t signMask = uint64_t{0} - static_cast<uint64_t>(negative & format.hasSign);
  const UInt128 exponentField = ShiftLeft(UInt128{0, biased}, layout.significandBits);
  const UInt128 bits{stored.high | exponentField.high | (sign.high & signMask),
                     stored.low | exponentField.low | (sign.low & signMask)};
  return ShiftLeft(bits, format.padBits);
}

// A magnitude counted from zero (the pattern without its sign) packed with a
// sign; the x87 integer bit is put in.
Pattern PackMagnitude(const Format& format, const Layout& layout, bool negative, UInt128 magnitude) {
  const uint32_t biased = static_cast<uint32_t>(ShiftRight(magnitude, layout.fractionBits).low);
  UInt128 stored = LowBits(magnitude, layout.fractionBits);
  if (format.explicitIntegerBit && biased != 0) stored = Add(stored, PowerOfTwo(layout.fractionBits));
  return Pack(format, layout, negative, biased, stored);
}

// A normal significand of exactly precision bits, as stored.
UInt128 StoredNormal(const Layout& layout, UInt128 significand, bool explicitIntegerBit) {
  return explicitIntegerBit ? significand : LowBits(significand, layout.fractionBits);
}

Pattern LargestFiniteWith(const Format& format, const Layout& layout, bool negative) {
  return PackMagnitude(format, layout, negative, layout.largest);
}

Pattern InfinityWith(const Format& format, const Layout& layout, bool negative) {
  const UInt128 stored = format.explicitIntegerBit ? PowerOfTwo(layout.fractionBits) : UInt128{};
  return Pack(format, layout, negative, layout.maxBiased, stored);
}

Pattern NaNWith(const Format& format, const Layout& layout, bool negative, bool quiet, UInt128 payload) {
  switch (format.nan) {
    case NaNEncoding::kAllOnes:
      return PackMagnitude(format, layout, negative, Add(layout.largest, UInt128{0, 1}));
    case NaNEncoding::kNegativeZero:
    case NaNEncoding::kNone:  // callers go through NaNInto, which never asks for this
      return Pack(format, layout, true, 0, {});
    case NaNEncoding::kIeee:
      break;
  }
  UInt128 stored = LowBits(payload, PayloadBits(format));
  if (quiet) {
    stored = Add(stored, PowerOfTwo(layout.fractionBits - 1));
  } else if (IsZero(stored)) {
    stored = UInt128{0, 1};
  }
  if (format.explicitIntegerBit) stored = Add(stored, PowerOfTwo(layout.fractionBits));
  return Pack(format, layout, negative, layout.maxBiased, stored);
}

Pattern InfinityIntoWith(const Format& format, const Layout& layout, bool negative, bool saturate, Flags* raised) {
  const bool representable = format.hasSign || !negative;
  if (saturate && representable) {
    raised->invalid = raised->invalid || !format.hasInfinity;
    return LargestFiniteWith(format, layout, negative);
  }
  if (format.hasInfinity) return InfinityWith(format, layout, negative);
  raised->invalid = true;
  if (format.nan == NaNEncoding::kNone && representable) return LargestFiniteWith(format, layout, negative);
  return NaNWith(format, layout, negative, true, UInt128{});
}

using Layouts = std::array<Layout, kFormatCount>;

Layouts ComputeLayouts() {
  Layouts all;
  for (int i = 0; i < kFormatCount; ++i) {
    const Format& f = kFormats[i];
    Layout& layout = all[static_cast<size_t>(i)];
    layout = ComputeLayout(f);
    for (int negative = 0; negative < 2; ++negative) {
      layout.largestFinite[negative] = LargestFiniteWith(f, layout, negative != 0);
      for (int saturate = 0; saturate < 2; ++saturate) {
        Flags ignored;
        layout.infinityInto[negative][saturate] = InfinityIntoWith(f, layout, negative != 0, saturate != 0, &ignored);
      }
    }
  }
  return all;
}

// The layouts of all formats, worked out once: every rounding and packing
// asks for one. A format is one of kFormats, and its id says which.
inline const Layout& LayoutOf(const Format& format) {
  static const Layouts layouts = ComputeLayouts();
  return layouts[static_cast<size_t>(format.id)];
}

// a where choose is set, else b, by masks rather than a branch: for the
// class of a result the choice is as good as random.
UInt128 Choose(bool choose, UInt128 a, UInt128 b) {
  const uint64_t mask = uint64_t{0} - static_cast<uint64_t>(choose);
  return {(a.high & mask) | (b.high & ~mask), (a.low & mask) | (b.low & ~mask)};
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

UInt128 LargestMagnitude(const Format& format) { return LayoutOf(format).largest; }

Pattern PackZero(const Format& format, bool negative) {
  return Pack(format, LayoutOf(format), negative && HasNegativeZero(format), 0, {});
}

Pattern PackInfinity(const Format& format, bool negative) { return InfinityWith(format, LayoutOf(format), negative); }

Pattern PackLargestFinite(const Format& format, bool negative) { return LayoutOf(format).largestFinite[negative]; }

Pattern PackNaN(const Format& format, bool negative, bool quiet, UInt128 payload) {
  return NaNWith(format, LayoutOf(format), negative, quiet, payload);
}

Pattern NaNInto(const Format& format, bool negative, bool quiet, UInt128 payload, Flags* raised) {
  if (format.nan != NaNEncoding::kNone) return PackNaN(format, negative, quiet, payload);
  raised->invalid = true;
  raised->noEncoding = true;
  return Pattern();
}

Pattern InfinityInto(const Format& format, bool negative, bool saturate, Flags* raised) {
  return InfinityIntoWith(format, LayoutOf(format), negative, saturate, raised);
}

Pattern ZeroInto(const Format& format, bool negative, Flags* raised) {
  if (format.hasSubnormals) return PackZero(format, negative);
  raised->invalid = true;
  return PackNaN(format, negative, true, UInt128{});
}

bool IsSpecial(const Format& format, UInt128 bits) {
  const Layout& layout = LayoutOf(format);
  const UInt128 magnitude = LowBits(bits, layout.signBit);
  switch (format.nan) {
    case NaNEncoding::kIeee:
      return static_cast<uint32_t>(ShiftRight(magnitude, layout.significandBits).low) == layout.maxBiased;
    case NaNEncoding::kAllOnes:
      return magnitude == Add(layout.largest, UInt128{0, 1});
    case NaNEncoding::kNegativeZero:
      return bits == PowerOfTwo(layout.signBit);
    case NaNEncoding::kNone:
      return false;
  }
  return false;
}

bool DecodeFinite(const Format& format, Pattern pattern, BinaryValue* value) {
  const Layout& layout = LayoutOf(format);
  const UInt128 bits = Unpadded(format, pattern);
  if (IsSpecial(format, bits)) return false;
  const uint32_t biased =
      static_cast<uint32_t>(ShiftRight(LowBits(bits, layout.signBit), layout.significandBits).low);
  const uint32_t minBiased = format.hasSubnormals ? 1 : 0;
  UInt128 significand = LowBits(bits, layout.significandBits);
  if (!format.explicitIntegerBit && biased >= minBiased) {
    significand = Add(significand, PowerOfTwo(layout.fractionBits));
  }
  value->negative = format.hasSign && TestBit(bits, layout.signBit);
  value->significand = significand;
  value->exponent = (biased < minBiased ? minBiased : static_cast<int64_t>(biased)) - layout.bias - layout.fractionBits;
  value->sticky = false;
  return true;
}

// Step 1: find where the last kept bit falls (the precision below the top
// bit, or the subnormals' fixed last place). Step 2: round there. Step 3:
// read the class off the kept bits and pack it.
Pattern RoundBinaryValue(const Format& format, const BinaryValue& value, Rounding rounding, Flags* flags,
                         bool saturate) {
  const Layout& layout = LayoutOf(format);
  Flags raised;
  Pattern result;
  const int length = BitLength(value.significand);
  if (!format.hasSign && value.negative) {
    // No sign, no negative values (nor -0): nothing to round to.
    raised.invalid = true;
    result = PackNaN(format, false, true, UInt128{});
  } else if (length == 0) {
    result = ZeroInto(format, value.negative, &raised);
  } else {
    const int64_t lead = value.exponent + length - 1;
    const int64_t keep = lead >= layout.emin ? layout.precision : layout.precision - (layout.emin - lead);
    const int64_t drop = length - keep;
    const Rounded<UInt128> rounded = RoundAt(value.significand, value.sticky, drop, rounding, value.negative);
    raised.inexact = rounded.inexact;

    // Tininess with an unbounded exponent: only a value just below 2^emin
    // can round up to it.
    bool tiny = lead < layout.emin - 1;
    if (lead == layout.emin - 1) {
      const Rounded<UInt128> unbounded =
          RoundAt(value.significand, value.sticky, length - layout.precision, rounding, value.negative);
      tiny = BitLength(unbounded.kept) <= layout.precision;
    }
    raised.underflow = tiny & raised.inexact;

    // The class of the result, read off the kept bits: a carry lengthens a
    // normal one by a bit, and lifts a subnormal one to the smallest normal
    // when it reaches the hidden bit's place (docs/numeric.md).
    const bool normalInput = lead >= layout.emin;
    const bool carry = normalInput & TestBit(rounded.kept, layout.precision);
    const bool normal = normalInput | TestBit(rounded.kept, layout.fractionBits);
    const bool zero = IsZero(rounded.kept);
    const int64_t resultLead = std::max(lead, layout.emin) + carry;  // for a normal result
    // Only x87, which stores the integer bit, needs a carried value shifted
    // down: elsewhere its fraction bits are zero either way.
    const UInt128 significand = format.explicitIntegerBit && carry ? ShiftRight(rounded.kept, 1) : rounded.kept;
    // The magnitude counted from zero, if the result is normal: beyond the
    // largest finite one is an overflow (in the top binade too, where that
    // binade's last pattern is the NaN).
    const bool beyond =
        normal & ((resultLead > layout.emax) |
                  ((resultLead == layout.emax) &
                   (layout.largest < Add(ShiftLeft(UInt128{0, static_cast<uint64_t>(resultLead + layout.bias)},
                                                   layout.fractionBits),
                                         LowBits(significand, layout.fractionBits)))));
    if (!format.hasSubnormals && zero) {
      result = ZeroInto(format, value.negative, &raised);  // float8_e8m0fnu: below its smallest value
    } else {
      // Normal, subnormal (biased exponent 0), zero or overflow: chosen by
      // selects, not branches, as the class is as good as random.
      const uint32_t biased = static_cast<uint32_t>(resultLead + layout.bias) & (0u - static_cast<uint32_t>(normal));
      const UInt128 stored = Choose(normal, StoredNormal(layout, significand, format.explicitIntegerBit), rounded.kept);
      const bool negative = value.negative & (!zero | HasNegativeZero(format));
      const Pattern packed = Pack(format, layout, negative, biased, stored);
      const Pattern overflowed = OverflowsToInfinity(rounding, value.negative)
                                     ? layout.infinityInto[value.negative][saturate]
                                     : layout.largestFinite[value.negative];
      result = Choose(beyond, overflowed, packed);
      raised.overflow = beyond;
      raised.inexact = raised.inexact | beyond;
    }
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

}  // namespace inspect
