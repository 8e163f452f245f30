// The decimal reader: text to the nearest binary64, ties to even.
//
// The scan (decimal_scan.h) gathers the digits; short texts take a short
// path, the rest the product of their digits and a power of five, and the
// few texts next to a midpoint the exact stage (decimal_exact.cpp). Every
// rounding decision is made in integer arithmetic, never by the FPU (the
// i686 build's x87 would round twice). Why each path rounds right:
// docs/engine.md.
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "decimal_exact.h"
#include "decimal_scan.h"
#include "digit_scan.h"
#include "float_convert.h"
#include "ieee_bits.h"
#include "pow5_table.h"

using numeric::kMaxFastDigits;
using numeric::kPow5LastExactExponent;
using numeric::kPow5MaxExponent;
using numeric::kPow5MinExponent;
using numeric::kPow5Top64;

namespace {

using decimal_scan::Binary64Layout;
using decimal_scan::ExactIntegerBits;
using decimal_scan::IntervalSpan;
using decimal_scan::IsSignByte;
using decimal_scan::kProductLowTopBit;
using decimal_scan::kWordBits;
using decimal_scan::ProductLeadExponent;
using decimal_scan::ReachesRoundBit;
using decimal_scan::RoundShortQuotient;
using decimal_scan::RoundWholeAndFraction;
using decimal_scan::ShortPath;

constexpr int kSignificandBits = kDoubleFractionBits + 1;          // 53, hidden bit included
constexpr int kMinNormalExponent = 1 - kDoubleExponentBias;        // -1022
constexpr int kMaxExponent = kDoubleExponentBias;                  // 1023
// Weight of the lowest denormal bit is 2^-1074; half of it, 2^-1075, is the
// first rounding boundary above zero.
constexpr int kHalfMinDenormalExponent = kMinNormalExponent - kDoubleFractionBits - 1;  // -1075

// The exact stage takes every q of the table.
static_assert(kPow5MinExponent == kMinExactQ && kPow5MaxExponent == kMaxExactQ, "exact stage covers the table");

// What the fast path found: the magnitude pattern, or, where a midpoint lies
// in its interval, the pattern below that midpoint and the midpoint itself,
// odd * 2^binaryExponent.
struct FastResult {
  uint64_t bits;
  bool undecided;
  uint64_t odd;
  int binaryExponent;
};

inline FastResult Decided(uint64_t bits) { return FastResult{bits, false, 0, 0}; }

// The fast path: w * 10^q (plus less than one unit of w when dropped digits
// are non-zero), rounded to nearest, ties to even, from the 128-bit product
// Z of w and the table's 64-bit power of five. Undecided when a midpoint
// between two doubles lies in the product's interval (about one text in a
// thousand; docs/engine.md, "The product's interval").
// Needs 0 < w < 2^64 and kPow5MinExponent <= q <= kPow5MaxExponent.
// Example: w = 1, q = -1: Z = 2^63 * 0xCCCCCCCCCCCCCCCC, rounded up -> 3FB999999999999A.
FastResult RoundScaledProduct(uint64_t w, int q, bool truncated) {
  assert(w != 0 && q >= kPow5MinExponent && q <= kPow5MaxExponent);
  const int shift = CountLeadingZeros(w);
  const uint64_t wn = w << shift;
  const uint64_t m = kPow5Top64[q - kPow5MinExponent];
  const UInt128 z = Multiply64x64(wn, m);

  const int upper = static_cast<int>(z.high >> (kWordBits - 1));
  const int top = kProductLowTopBit + upper;               // Z's top bit
  const int lead = ProductLeadExponent(q, upper, shift);  // exponent of the top bit
  const int e0 = lead - top;                               // value = Z * 2^e0
  if (lead > kMaxExponent) return Decided(kDoubleInfinityBits);

  // Index in Z of the round bit, just below the last one kept: 53 bits for a
  // normal double, fewer below 2^-1022 where the last bit weighs 2^-1074.
  const bool normal = lead >= kMinNormalExponent;
  const int roundIndex = normal ? top - kSignificandBits : kHalfMinDenormalExponent - e0;
  // X < Z + width < 2^128 + 2^69 <= 2^roundIndex: below 2^-1075, a zero.
  if (roundIndex > 2 * kWordBits) return Decided(0);

  // The round bit and all kept bits lie in the high word (roundIndex >= 73).
  const int s = roundIndex - kWordBits;
  assert(s >= kProductLowTopBit - kSignificandBits - kWordBits && s <= kWordBits);
  const uint64_t belowMask = s == kWordBits ? ~uint64_t{0} : (uint64_t{1} << s) - 1;
  const bool half = s < kWordBits && ((z.high >> s) & 1) != 0;
  const uint64_t kept = s >= kWordBits - 1 ? 0 : z.high >> (s + 1);

  const bool exact = !truncated && static_cast<unsigned>(q) <= static_cast<unsigned>(kPow5LastExactExponent);

  // Z at or above the midpoint: up, as X >= Z, unless X = Z is the tie.
  // Below it: down, unless the interval reaches the midpoint.
  const bool tie = exact && (z.high & belowMask) == 0 && z.low == 0;
  const uint64_t rounded = kept + RoundsUp(Rounding::kNearestEven, half, !tie, (kept & 1) != 0, false);
  // Bitwise: a branch on half, a coin toss, would cost more than the span.
  const bool crossing = !half & ReachesRoundBit(z, IntervalSpan(wn, m, shift, truncated, exact), belowMask);
  const uint64_t bits = PackDoubleMagnitude(normal, lead, rounded);
  if (crossing) return FastResult{bits, true, 2 * kept + 1, roundIndex + e0};
  return Decided(bits);
}

// Everything RoundNormalProduct leaves, out of line so that the common path
// keeps its registers: the general fast path, and where it finds a midpoint
// in its interval, the exact stage, which decides between the pattern below
// the midpoint and the next one up (a tie goes to the even one). mantissa is
// where the mantissa's text starts, or the text before its white space and
// sign. Called last, as a jump.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
double ReadTheRest(uint64_t w, int q, bool truncated, uint64_t sign, const unsigned char* mantissa) {
  const FastResult fast = RoundScaledProduct(w, q, truncated);
  if (!fast.undecided) return BitsToDouble(sign | fast.bits);
  // The first significant digit, after white space, a sign, zeros and at
  // most one '.'.
  const unsigned char* first = mantissa;
  while (IsSpaceByte(*first)) ++first;
  first += IsSignByte(*first);
  bool pointSeen = false;
  while (*first == '0' || (*first == '.' && !pointSeen)) pointSeen |= *first++ == '.';
  const int order = CompareDecimalWithMidpoint(first, pointSeen, q, fast.odd, fast.binaryExponent);
  const bool up = order > 0 || (order == 0 && (fast.bits & 1) != 0);
  return BitsToDouble(sign | (fast.bits + up));
}

// The product and the exact stage: the value is (w + less than 1 if
// truncated) * 10^q. The common case is inline; what it leaves goes out of
// line to ReadTheRest, with mantissa for the exact stage.
inline double ConvertScanned(uint64_t w, int64_t q, bool truncated, uint64_t sign, const unsigned char* mantissa) {
  // The product. Only zeros: a zero with the sign read. Otherwise the value
  // lies in [w * 10^q, (w + 1) * 10^q) with w < 10^19: below 10^-324 (under
  // half the smallest denormal) or at least 10^309 beyond the table's range.
  if (w == 0) return BitsToDouble(sign);
  if (q < kPow5MinExponent) return BitsToDouble(sign);
  if (q > kPow5MaxExponent) return BitsToDouble(sign | kDoubleInfinityBits);
  uint64_t bits;
  if (decimal_scan::RoundNormalProduct<Binary64Layout>(w, static_cast<int>(q), truncated, &bits, nullptr)) {
    return BitsToDouble(sign | bits);
  }
  return ReadTheRest(w, static_cast<int>(q), truncated, sign, mantissa);
}

// The window's reading of what the scan found (see decimal_scan.h): the
// short paths, the product and the exact stage, into a double.
struct WindowReading {
  using Result = double;
  static constexpr bool kNeedsEnd = false;
  const char* text;

  // No digit at all ("", "-"): +0.0 even after a '-'. An integer below 10^15
  // and no exponent: the conversion alone.
  double Integer(uint64_t w, ptrdiff_t digits, uint64_t sign, const unsigned char*) {
    return digits == 0 ? BitsToDouble(0) : BitsToDouble(sign | ExactIntegerBits(w, 0));
  }
  double WholeAndFraction(uint64_t whole, uint32_t part, int n, uint64_t sign, const unsigned char*) {
    return BitsToDouble(RoundWholeAndFraction(whole, part, n, sign));
  }
  // No digit at all (".", "e5"), more digits than w holds, then the short
  // paths and the product. value = w * 10^q with digits digits.
  double Digits(uint64_t w, ptrdiff_t digits, int64_t q, uint64_t sign, const unsigned char* mantissa,
                const unsigned char*);
  double Long(uint64_t w, int64_t q, bool truncated, uint64_t sign, const unsigned char* mantissa,
              const unsigned char*) {
    return ConvertScanned(w, q, truncated, sign, mantissa);
  }
};

// A mantissa with more significant digits than w holds, out of line: it is
// rare, and the common path keeps its registers.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
double ReadLongText(const unsigned char* mantissa, uint64_t sign) {
  WindowReading reading{nullptr};
  return decimal_scan::ScanLongMantissa(mantissa, sign, reading);
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline double WindowReading::Digits(uint64_t w, ptrdiff_t digits, int64_t q, uint64_t sign,
                                    const unsigned char* mantissa, const unsigned char*) {
  if (digits == 0) return BitsToDouble(0);
  if (digits > kMaxFastDigits) return ReadLongText(mantissa, sign);
  switch (decimal_scan::ChooseShortPath(digits, q)) {
    case ShortPath::kInteger:
      return BitsToDouble(sign | ExactIntegerBits(w, static_cast<int>(q)));
    case ShortPath::kQuotient:
      return BitsToDouble(sign | RoundShortQuotient(w, static_cast<int>(q)));
    case ShortPath::kNone:
      break;
  }
  // The text, not mantissa: one value less to keep to the end (the exact
  // stage, which needs it, finds the mantissa again).
  return ConvertScanned(w, q, false, sign, reinterpret_cast<const unsigned char*>(text));
}

}  // namespace

// Contract in float_convert.h. Worked example: "  -12.5e-1x" skips the two
// spaces, reads '-', the mantissa 12.5 (w = 12, then 5 after the point) and
// the exponent -1, stops at 'x': w = 125, 3 digits and q = -2 take the
// short path, 125 / 10^2 = -1.25 exactly, pattern BFF4000000000000.
double ParseDecimalReal(const char* text) {
  WindowReading reading{text};
  return decimal_scan::ScanDecimalText(text, reading);
}
