// The fast path of decimal reading.
//
// The table of powers of five holds m = floor(5^q / 2^(f - 63)), f = floor(log2 5^q).
// With w shifted up to its top bit (wn = w * 2^shift), the exact value is
// X * 2^e0, X = wn * 5^q / 2^(f - 63), e0 = f - 63 + q - shift, and X lies in
// [Z, Z + wn) for the product Z = wn * m; X = Z exactly when the entry is
// (0 <= q <= 27), and X > Z otherwise.
#include "decimal_fast.h"

#include "binary_value.h"
#include "logarithms.h"
#include "pow5_table.h"

namespace inspect {

using numeric::FloorLog2Pow5;
using numeric::kPow5LastExactExponent;
using numeric::kPow5MaxExponent;
using numeric::kPow5MinExponent;
using numeric::kPow5Top64;

static_assert(-kPow5MinExponent <= numeric::kFloorLog2Pow5Range && kPow5MaxExponent <= numeric::kFloorLog2Pow5Range,
              "FloorLog2Pow5 is exact over the table");

bool RoundDecimalFast(uint64_t digits, int64_t q, bool moreDigits, bool negative, const Format& format,
                      Rounding rounding, Pattern* pattern, Flags* flags, bool saturate) {
  if (q < kPow5MinExponent || q > kPow5MaxExponent || format.precision > 53) return false;
  // The top of the range the value lies in: digits + 1 when more digits
  // follow. Both ends take the shift of the larger, so they share e0.
  const uint64_t top = moreDigits ? digits + 1 : digits;
  const int shift = CountLeadingZeros(top);
  const int power = static_cast<int>(q);
  const uint64_t entry = kPow5Top64[power - kPow5MinExponent];
  const bool exactEntry = power >= 0 && power <= kPow5LastExactExponent;
  BinaryValue value;
  value.negative = negative;
  // The product Z has 126 bits or more: the entry has its top bit set, and
  // digits << shift is at least 2^62 (when digits + 1 is a power of two 2^k,
  // digits << shift = 2^63 - 2^(63 - k)). For a precision of at most 53 its
  // top word then holds every bit kept, the round bit and one below it.
  value.significand = Multiply64x64(digits << shift, entry);
  value.exponent = FloorLog2Pow5(power) - 63 + power - shift;
  value.sticky = moreDigits || !exactEntry;
  if (value.sticky) {
    // The value lies above Z and below Z' + wn', Z' the product for the top
    // end. It is decided when Z and Z' + wn' - 1 agree in every bit down to
    // the one below the last kept bit: then no representable value and no
    // midpoint lies in between. No sum wraps: Z' <= (2^64 - 1)^2.
    const uint64_t topShifted = top << shift;
    const UInt128 upper =
        Add(moreDigits ? Multiply64x64(topShifted, entry) : value.significand, UInt128{0, topShifted - 1});
    const int below = BitLength(value.significand) - format.precision - 1;
    if (((value.significand.high ^ upper.high) >> (below - 64)) != 0) return false;  // below >= 72
  }
  // A normal result rounds on the top word; near the ends of the range the
  // general rounding decides underflow and overflow.
  const int64_t lead = value.exponent + BitLength(value.significand) - 1;
  if (lead >= FormatEmin(format) && lead < FormatEmax(format) && !format.explicitIntegerBit && format.hasSign) {
    *pattern = RoundNormalWord(format, negative, value.significand.high, value.sticky || value.significand.low != 0,
                               lead, rounding, flags);
    return true;
  }
  *pattern = RoundBinaryValue(format, value, rounding, flags, saturate);
  return true;
}

}  // namespace inspect
