// The decimal reader: text to the nearest binary64, ties to even.
//
// The scan walks the text once, checks the grammar and gathers every digit
// into a 64-bit integer w, counting them (leading zeros too); a text with
// more than w holds (19) is read again by ReadLongText, which keeps the
// first 19 significant digits and notes whether any digit after them is
// non-zero. Then, by how the scan ended, not by the digits' value, so that
// the choice is made early:
//   - up to 15 digits, a whole part of at least 1, a fraction of up to
//     seven digits and no exponent: the whole part plus the fraction scaled
//     to 128 bits, which rounds right without a check (RoundWholeAndFraction);
//     the whole part and the fraction are gathered apart for it;
//   - up to 15 digits and a power of ten from 10^-21 to 10^15: an integer of
//     at most 53 bits (exact as it stands) or a quotient that a product of
//     192 bits rounds right without a check (RoundShortQuotient);
//   - otherwise the product of w and a 64-bit power of five, rounded as 128
//     bits, which decides all but about one text in a thousand. What it
//     cannot decide lies next to the midpoint between two doubles; the exact
//     stage (decimal_exact.cpp) compares the text's digits with that
//     midpoint in big-integer arithmetic.
//
// Every rounding decision is made in integer arithmetic: the result is built
// as a bit pattern, so it does not depend on the FPU (the i686 build runs on
// x87 with 80-bit registers, where w * 10^e in doubles would round twice).
// The one conversion done in floating point is of an integer below 2^53,
// which every mode and precision take exactly.
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "digit_scan.h"
#include "decimal_exact.h"
#include "float_convert.h"
#include "ieee_bits.h"
#include "logarithms.h"
#include "pow5_table.h"

using numeric::EightDigitsAt;
using numeric::EightDigitsValue;
using numeric::FloorLog2Pow5;
using numeric::kDigitGroup;
using numeric::kDigitGroupScale;
using numeric::kFractionScale;
using numeric::kFractionScaleDigits;
using numeric::kMaxFastDigits;
using numeric::kPow5LastExactExponent;
using numeric::kPow5MaxExponent;
using numeric::kPow5MinExponent;
using numeric::kPow5Next64;
using numeric::kPow5NextMaxExponent;
using numeric::kPow5NextMinExponent;
using numeric::kPow5Top64;

namespace {

constexpr int kSignificandBits = kDoubleFractionBits + 1;          // 53, hidden bit included
constexpr int kMinNormalExponent = 1 - kDoubleExponentBias;        // -1022
constexpr int kMaxExponent = kDoubleExponentBias;                  // 1023
// Weight of the lowest denormal bit is 2^-1074; half of it, 2^-1075, is the
// first rounding boundary above zero.
constexpr int kHalfMinDenormalExponent = kMinNormalExponent - kDoubleFractionBits - 1;  // -1075

// Both factors of the fast path's product have their top bit set, so the
// product's top bit is bit 126 or bit 127.
constexpr int kWordBits = 64;
constexpr int kProductLowTopBit = 2 * kWordBits - 2;
// A table entry's top bit, the unit of its exponent.
constexpr int kPow5EntryTopBit = kWordBits - 1;

// The exact stage takes every q of the table.
static_assert(kPow5MinExponent == kMinExactQ && kPow5MaxExponent == kMaxExactQ, "exact stage covers the table");

// Exponent digits stop counting once the exponent reaches 2^59 (it stays
// below 10 * 2^59 + 9 < 2^63). Digit counts are capped at 2^58, more bytes
// than any address space holds, so a capped exponent still puts the decimal
// point beyond the table's range whatever the mantissa: the value is
// infinite or zero, as it would be uncapped. With both caps no sum below can
// overflow int64.
constexpr int64_t kExponentCap = int64_t{1} << 59;
constexpr int64_t kCountCap = int64_t{1} << 58;

// The bit that makes an ASCII capital letter small ('E' | bit == 'e').
constexpr unsigned char kAsciiLowerCaseBit = 'a' - 'A';

// 10^0 .. 10^15: the powers of ten that are integers of at most 53 bits
// (10^15 < 2^53 < 10^16). The first nine also append a part of up to eight
// digits to w, as 32-bit factors.
constexpr int kMaxExactPow10 = 15;
constexpr uint64_t kPow10[kMaxExactPow10 + 1] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000};
static_assert(kPow10[kDigitGroup] == kDigitGroupScale, "a group of eight digits");
static_assert(kPow10[kMaxExactPow10] < (uint64_t{1} << kSignificandBits) &&
                  kPow10[kMaxExactPow10] * 10 > (uint64_t{1} << kSignificandBits),
              "10^15 < 2^53 < 10^16");

inline uint32_t Pow10UpToGroup(int n) { return static_cast<uint32_t>(kPow10[n]); }

// Takes the digits at p into w while it has room for them (taken counts
// them up to kMaxFastDigits), in parts of up to eight digits gathered in 32
// bits, a whole group at once where eight come in a row: one 64-bit multiply
// per part, which the i686 build builds from 32-bit ones. Returns where it
// stopped: at a non-digit, or at the first digit w has no room for.
// Example: "1234.5" with w = 0 -> w = 1234, at the '.'.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const unsigned char* TakeDigits(const unsigned char* p, uint64_t* w, int* taken) {
  uint64_t value = *w;
  int count = *taken;
  while (count < kMaxFastDigits) {
    const int room = kMaxFastDigits - count < kDigitGroup ? kMaxFastDigits - count : kDigitGroup;
    uint32_t part = 0;
    int n = 0;
    if (room == kDigitGroup && EightDigitsAt(p)) {
      part = EightDigitsValue(p);
      n = kDigitGroup;
      p += kDigitGroup;
    } else {
      for (; n < room && IsDigitByte(*p); ++n, ++p) part = part * 10 + static_cast<uint32_t>(*p - '0');
    }
    value = value * Pow10UpToGroup(n) + part;
    count += n;
    if (n < room) break;
  }
  *w = value;
  *taken = count;
  return p;
}

// TakeDigits for the start of a mantissa, whose run of digits is most often
// short: up to eight digits one at a time first, so that a short run is read
// once, and groups only after that.
inline const unsigned char* TakeFirstDigits(const unsigned char* p, uint64_t* w, int* taken) {
  uint32_t part = 0;
  int n = 0;
  for (; n < kDigitGroup && IsDigitByte(*p); ++n, ++p) part = part * 10 + static_cast<uint32_t>(*p - '0');
  *w = part;
  *taken = n;
  return n == kDigitGroup ? TakeDigits(p, w, taken) : p;
}

// Skips the digits w has no room for, noting whether any is not zero.
inline const unsigned char* SkipDroppedDigits(const unsigned char* p, bool* truncated) {
  bool nonZero = *truncated;
  for (; IsDigitByte(*p); ++p) nonZero |= *p != '0';
  *truncated = nonZero;
  return p;
}

inline bool IsSignByte(unsigned char c) { return (c == '+') | (c == '-'); }

inline int64_t CapCount(ptrdiff_t count) {
  return static_cast<int64_t>(count) > kCountCap ? kCountCap : static_cast<int64_t>(count);
}

static_assert(-kPow5MinExponent <= numeric::kFloorLog2Pow5Range && kPow5MaxExponent <= numeric::kFloorLog2Pow5Range,
              "FloorLog2Pow5 is exact over the table");

// The exponent of the top bit of w * 10^q, from the product of w shifted
// left by shift and the table entry for q, whose high word's top bit is bit
// 63 (upper 1) or 62 (upper 0).
inline int ProductLeadExponent(int q, int upper, int shift) {
  return kProductLowTopBit + upper + FloorLog2Pow5(q) - kPow5EntryTopBit + q - shift;
}

// That exponent's field in the pattern, less one: the hidden bit adds the
// one back (PackMagnitude).
inline int ExponentFieldLessOne(int q, int upper, int shift) {
  return ProductLeadExponent(q, upper, shift) + kDoubleExponentBias - 1;
}

// width - 1 of the interval [Z, Z + width) that holds the exact value (see
// RoundScaledProduct), as a 128-bit pair. An exact Z counts as width 1, which
// can never reach a midpoint. With dropped digits:
// (wn + 2^shift)(m + 1) - wn * m - 1 = (m << shift) + wn + 2^shift - 1.
inline UInt128 IntervalSpan(uint64_t wn, uint64_t m, int shift, bool truncated, bool exact) {
  UInt128 span{0, exact ? 0 : wn - 1};
  if (truncated) {
    span.high = shift == 0 ? 0 : m >> (kWordBits - shift);
    span.low = m << shift;
    const uint64_t rest = wn + ((uint64_t{1} << shift) - 1);
    span.high += (rest < wn) + ((span.low += rest) < rest);
  }
  return span;
}

// Whether Z + span carries into the round bit, the high word's bit above
// belowMask: the interval then reaches the midpoint above Z.
inline bool ReachesRoundBit(const UInt128& z, const UInt128& span, uint64_t belowMask) {
  const uint64_t carry = z.low + span.low < span.low;
  return span.high + carry > belowMask - (z.high & belowMask);
}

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
// are non-zero), rounded to nearest, ties to even.
// Needs 0 < w < 2^64 and kPow5MinExponent <= q <= kPow5MaxExponent.
//
// The table holds m = floor(5^q / 2^(f - 63)), f = floor(log2 5^q). With wn =
// w shifted up to its top bit, the value is X * 2^e0 with X in [Z, Z + width):
// Z = wn * m, the 128-bit product, and width = 0 when the entry is exact
// (0 <= q <= 27), wn when it is not (m is short of the true factor by less
// than 1), and (wn + 2^shift) * (m + 1) - Z when dropped digits add up to
// less than one more unit of w. Rounding is monotonic, so Z decides unless
// a midpoint between two doubles lies in (Z, Z + width). Neighbouring
// midpoints are 2^74 or more apart in Z's units and width < 2^69, so that
// happens about once in a thousand for up to 19 digits.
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

// w < 2^64 puts w * 10^q in [10^q, 1.9 * 10^(q + 19)): a normal double for
// every q in this range, which is known before the product is.
constexpr int kAlwaysNormalMinQ = -307;  // 10^-307 > 2^-1022
constexpr int kAlwaysNormalMaxQ = 288;   // 1.9 * 10^307 < 2^1024

// The common case of the fast path, kept short: a normal result that the
// product decides. The same arithmetic as RoundScaledProduct, with the round
// bit at bit 9 or 10 of the high word (Z's top bit is 126 or 127, 53 bits are
// kept): the 54 bits from the round bit up, plus one, halved, round half up,
// and a tie, which only an exact Z can be, goes back down where the kept bits
// are even. No clamp: a carry out of the largest finite value lands exactly
// on the infinity pattern. Returns false, bits untouched, for everything
// else: results below 2^-1022 or above the largest double, and intervals
// that may hold a midpoint.
inline bool RoundNormalProduct(uint64_t w, int q, bool truncated, uint64_t* bits) {
  const int shift = CountLeadingZeros(w);
  const uint64_t wn = w << shift;
  const uint64_t m = kPow5Top64[q - kPow5MinExponent];
  const UInt128 z = Multiply64x64(wn, m);
  const int upper = static_cast<int>(z.high >> (kWordBits - 1));
  const int field = ExponentFieldLessOne(q, upper, shift);
  if ((q < kAlwaysNormalMinQ || q > kAlwaysNormalMaxQ) &&
      static_cast<unsigned>(field) > static_cast<unsigned>(kMaxExponent - kMinNormalExponent)) {
    return false;
  }
  const int s = kProductLowTopBit - kSignificandBits - kWordBits + upper;
  const uint64_t belowMask = (uint64_t{1} << s) - 1;
  const uint64_t roundAndKept = z.high >> s;
  // One unsigned comparison: the sign of q is a coin toss on most texts.
  const bool exact = !truncated && static_cast<unsigned>(q) <= static_cast<unsigned>(kPow5LastExactExponent);
  uint64_t tieDown = 0;
  if (exact) {
    tieDown = (roundAndKept & 3) == 1 && (z.high & belowMask) == 0 && z.low == 0;
  } else if (ReachesRoundBit(z, IntervalSpan(wn, m, shift, truncated, false), belowMask)) {
    // Whether Z lies below the midpoint is not asked: an interval above it
    // that reaches the next bit passes a double, not a midpoint, and only
    // sends the text, rarely, to the general path, which sorts it out.
    return false;
  }
  *bits = (static_cast<uint64_t>(field) << kDoubleFractionBits) + ((roundAndKept + 1 - tieDown) >> 1);
  return true;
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
  if (RoundNormalProduct(w, static_cast<int>(q), truncated, &bits)) return BitsToDouble(sign | bits);
  return ReadTheRest(w, static_cast<int>(q), truncated, sign, mantissa);
}

// 'E', 'e', 'D' or 'd', in one comparison: 'd' and 'e' are neighbours.
inline bool IsExponentLetter(unsigned char c) {
  return static_cast<unsigned char>((c | kAsciiLowerCaseBit) - 'd') <= 'e' - 'd';
}

// The exponent at p, where the mantissa ends: a letter ('E', 'e', 'D' or
// 'd'), an optional sign and at least one digit; 0 where there is none ("5",
// "5e" and "5e+" stand as 5). Digits stop counting at kExponentCap.
// Example: "e-12x" -> -12.
inline int64_t ExponentAt(const unsigned char* p) {
  if (!IsExponentLetter(*p)) return 0;
  const unsigned char* e = p + 1;
  const bool negative = *e == '-';
  e += IsSignByte(*e);
  if (!IsDigitByte(*e)) return 0;
  int64_t value = *e++ - '0';
  for (uint32_t d; (d = static_cast<uint32_t>(*e) - '0') < 10; ++e) {
    value = value * 10 + d;
    if (value >= kExponentCap) {
      while (IsDigitByte(*e)) ++e;
      break;
    }
  }
  return negative ? -value : value;
}

// The reader for a mantissa with more significant digits than w holds, at
// mantissa (past any white space and sign): walks it again and keeps the
// first kMaxFastDigits digits in w; the ones after that are only counted
// (each integer digit scales w by 10) and checked for a non-zero one.
// value = (w + less than 1 if truncated) * 10^(exponent + scale).
#if defined(__GNUC__)
__attribute__((noinline))
#endif
double ReadLongText(const unsigned char* mantissa, uint64_t sign) {
  const unsigned char* p = mantissa;
  while (*p == '0') ++p;
  uint64_t w = 0;
  int taken = 0;
  p = TakeFirstDigits(p, &w, &taken);
  const unsigned char* const dropped = p;
  bool truncated = false;
  p = SkipDroppedDigits(p, &truncated);
  int64_t scale = CapCount(p - dropped);
  if (*p == '.') {
    const unsigned char* const fraction = ++p;
    if (taken == 0) {
      while (*p == '0') ++p;
    }
    p = TakeDigits(p, &w, &taken);
    scale -= CapCount(p - fraction);
    p = SkipDroppedDigits(p, &truncated);
  }
  return ConvertScanned(w, ExponentAt(p) + scale, truncated, sign, mantissa);
}

// The short path's quotients. A text of at most 15 digits (w < 10^15 <
// 2^53) with -21 <= q <= -1 is w / 10^k, k = -q, and needs no check:
// - F, 5^q to 128 bits (kPow5Top64 and kPow5Next64), falls short of 5^q by
//   less than one unit of its last bit, so the exact product w * F falls
//   short of the value by less than w units: under 2^-74 of a unit in the
//   last place of the result, whose top bit lies 126 or more bits above w's;
// - the value's distance to any midpoint M = (2c + 1) * 2^(e-1) between two
//   doubles is at least 2^(e-1) / 10^k, 1 / (2 * 10^k) of that unit:
//   w * 2^(1-e) - (2c + 1) * 10^k is a whole number (e <= 0 below 2^53),
//   and not zero, as w / 10^k is never a midpoint (where 5^k divides w, the
//   value has at most the 53 significant bits of w / 5^k);
// - 1 / (2 * 10^k) > 2^-74 for k <= 21 (tools/gen_pow5_table.py checks it).
// So the product's bits round right as they stand: no interval, and no
// branch on the product, which would have to wait for it. The product is
// taken of w as it stands and shifted after, so that finding the shift and
// multiplying run side by side; all of it is normal. w = 0 (only zeros)
// gives 0, without a branch.
// Example: w = 5, q = -1 -> 0.5 = 3FE0000000000000.
static_assert(kPow5NextMaxExponent == -1, "the quotients take every q from the table's first up to -1");
inline uint64_t RoundShortQuotient(uint64_t w, int q) {
  const int shift = CountLeadingZeros(w | 1);
  const UInt128 top = Multiply64x64(w, kPow5Top64[q - kPow5MinExponent]);
  const uint64_t next = Multiply64x64(w, kPow5Next64[q - kPow5NextMinExponent]).high;
  const uint64_t middle = top.low + next;
  const uint64_t upperWord = top.high + (middle < next);
  // w < 2^53 gives shift >= 11: both shifts stay below 64.
  const uint64_t high = (upperWord << shift) | (middle >> (kWordBits - shift));
  const int upper = static_cast<int>(high >> (kWordBits - 1));
  const int s = kProductLowTopBit - kSignificandBits - kWordBits + upper;
  const uint64_t bits = (static_cast<uint64_t>(ExponentFieldLessOne(q, upper, shift)) << kDoubleFractionBits) +
                        (((high >> s) + 1) >> 1);
  return bits & (uint64_t{0} - (w != 0));
}

// The pattern of w * 10^q, 0 <= q, for a product of at most 15 digits: an
// integer below 2^53, which the conversion to double takes exactly, in any
// rounding mode and at any precision (x87 loads it whole).
// Example: w = 25, q = 1 -> 250 = 406F400000000000.
inline uint64_t ExactIntegerBits(uint64_t w, int q) {
  return DoubleToBits(static_cast<double>(static_cast<int64_t>(w * kPow10[q])));
}

// The short path's sums: a text such as "123.45", a whole part of at least
// 1, a fraction of n <= 7 digits, no exponent, at most 15 digits in all
// (whole * 10^n + part < 10^15 < 2^53), is whole + part / 10^n, and needs
// no product of the whole part and no check:
// - F = part * floor(2^128 / 10^n) (kFractionScale) is part / 10^n in units
//   of 2^-128, short of it by less than part < 10^7 units, so whole + F
//   falls short of the value by less than 2^-104;
// - the value, w / 10^n with w below 2^53, misses every midpoint between
//   two doubles by at least 1 / (2 * 10^n) of a unit in the last place (see
//   RoundShortQuotient), and that unit is at least 2^-52 from 1 up: more
//   than 2^-77, far beyond the error (tools/gen_pow5_table.py checks it).
// So the 54 top bits of whole : F round right as they stand. F is below
// 2^128; its high word, part times the scale's high word plus the high word
// of part times its low word, carries nothing out. The whole part has at
// most 50 bits (shift >= 14, both shifts below 64): its leading zeros put
// its top bit at bit 63, and F's high word fills the bits below. The field
// is the top bit's exponent, less one for the hidden bit, with the sign
// already in it.
// Example: whole = 1, part = 5, n = 1 -> 1.5 = 3FF8000000000000.
static_assert(kFractionScaleDigits == kDigitGroup - 1, "a scale for every fraction shorter than a group");
inline uint64_t RoundWholeAndFraction(uint64_t whole, uint32_t part, int n, uint64_t sign) {
  const uint64_t fraction = part * kFractionScale[n][0] + Multiply64x64(part, kFractionScale[n][1]).high;
  const int shift = CountLeadingZeros(whole);
  const uint64_t high = (whole << shift) | (fraction >> (kWordBits - shift));
  const uint64_t field = static_cast<uint64_t>(kWordBits - 1 - shift + kDoubleExponentBias - 1);
  return ((field << kDoubleFractionBits) | sign) + (((high >> (kWordBits - kSignificandBits - 1)) + 1) >> 1);
}

// After the scan: no digit, more digits than w holds, then the short paths
// and the product. value = w * 10^q with digits digits.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline double ConvertDigits(uint64_t w, ptrdiff_t digits, int64_t q, uint64_t sign, const unsigned char* mantissa,
                            const char* text) {
  // No digit at all ("", ".", "-", "e5"): +0.0 even after a '-'.
  if (digits == 0) return BitsToDouble(0);
  if (digits > kMaxFastDigits) return ReadLongText(mantissa, sign);
  // Up to 15 digits and a small power of ten. The choice hangs on where the
  // scan stopped, not on the digits' value, so that it is made early.
  if (q >= 0) {
    if (digits + q <= kMaxExactPow10) return BitsToDouble(sign | ExactIntegerBits(w, static_cast<int>(q)));
  } else if (q >= kPow5NextMinExponent && digits <= kMaxExactPow10) {
    return BitsToDouble(sign | RoundShortQuotient(w, static_cast<int>(q)));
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
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  // One test for the common case: no white space lies above ' '.
  if (*p <= ' ') {
    while (IsSpaceByte(*p)) ++p;
  }
  // Signs without a branch: whether a text has one is a coin toss.
  const uint64_t sign = static_cast<uint64_t>(*p == '-') << kDoubleSignShift;
  p += IsSignByte(*p);

  // The mantissa: every digit goes into w and is counted, leading zeros
  // too: a text with more than 19 reads again, and zeros alone are w = 0.
  // value = w * 10^q. The integer part one digit at a time, in the plainest
  // loop: it is most often short, and a long one costs one more pass.
  const unsigned char* const mantissa = p;
  uint64_t w = 0;
  for (uint32_t d; (d = static_cast<uint32_t>(*p) - '0') < 10; ++p) w = w * 10 + d;
  ptrdiff_t digits = p - mantissa;
  if (*p != '.') {
    // An integer below 10^15 and no exponent: the conversion alone.
    if (!IsExponentLetter(*p) && digits <= kMaxExactPow10) {
      return digits == 0 ? BitsToDouble(0) : BitsToDouble(sign | ExactIntegerBits(w, 0));
    }
    return ConvertDigits(w, digits, ExponentAt(p), sign, mantissa, text);
  }

  // The fraction: its first eight digits one at a time in 32 bits, the
  // length of most fractions, kept apart from the whole part so that the
  // sums above need no product of it.
  ++p;
  uint32_t part = 0;
  int n = 0;
  for (uint32_t d; n < kDigitGroup && (d = static_cast<uint32_t>(*p) - '0') < 10; ++n, ++p) part = part * 10 + d;
  if (n < kDigitGroup) {
    digits += n;
    const int64_t exponent = ExponentAt(p);
    // Bitwise: each of the three is a coin toss on some texts.
    if ((exponent == 0) & (digits <= kMaxExactPow10) & (w != 0)) {
      return BitsToDouble(RoundWholeAndFraction(w, part, n, sign));
    }
    return ConvertDigits(w * Pow10UpToGroup(n) + part, digits, exponent - n, sign, mantissa, text);
  }
  // A longer fraction: eight more one at a time, then up to four, which
  // is as far as a text of at most 19 digits goes; the scan stops at 20,
  // and the count sends a longer run to ReadLongText (w wraps past 19).
  w = w * kDigitGroupScale + part;
  part = 0;
  for (uint32_t d; n < 2 * kDigitGroup && (d = static_cast<uint32_t>(*p) - '0') < 10; ++n, ++p) part = part * 10 + d;
  w = w * Pow10UpToGroup(n - kDigitGroup) + part;
  if (n == 2 * kDigitGroup) {
    for (uint32_t d; n < kMaxFastDigits + 1 && (d = static_cast<uint32_t>(*p) - '0') < 10; ++n, ++p) w = w * 10 + d;
  }
  return ConvertDigits(w, digits + n, ExponentAt(p) - n, sign, mantissa, text);
}
