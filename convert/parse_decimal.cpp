// The decimal reader: text to the nearest binary64, ties to even.
//
// Three stages. The scan walks the text once, checks the grammar and gathers
// the first 19 significant digits into a 64-bit integer w, noting whether any
// digit after them is non-zero. The fast path multiplies w by a 64-bit power
// of five and rounds the 128-bit product, which decides all but about one
// text in a thousand. What it cannot decide lies next to the midpoint
// between two doubles; the exact stage (decimal_exact.cpp) compares the
// text's digits with that midpoint in big-integer arithmetic.
//
// No floating-point operation takes part in any decision: the result is
// built as a bit pattern, so it does not depend on the FPU (the i686 build
// runs on x87 with 80-bit registers, where w * 10^e in doubles would round
// twice).
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "decimal_digits.h"
#include "decimal_exact.h"
#include "float_convert.h"
#include "ieee_bits.h"
#include "pow5_table.h"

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

// 10^0 .. 10^kDigitGroup, to append a part of up to eight digits to w.
constexpr uint32_t kPow10UpToGroup[kDigitGroup + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                                        kDigitGroupScale};

// Takes the digits at p into w while it has room for them (taken counts
// them up to kMaxFastDigits), in parts of up to eight digits gathered in 32
// bits, a whole group at once where eight come in a row: one 64-bit multiply
// per part, which the i686 build builds from 32-bit ones. Returns where it
// stopped: at a non-digit, or at the first digit w has no room for.
// Example: "1234.5" with w = 0 -> w = 1234, at the '.'.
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
    value = value * kPow10UpToGroup[n] + part;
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

inline int CountLeadingZeros64(uint64_t x) {
#if defined(__GNUC__)
  return __builtin_clzll(x);
#else
  int n = 0;
  for (int step = 32; step > 0; step >>= 1) {
    if ((x >> (64 - step)) == 0) {
      n += step;
      x <<= step;
    }
  }
  return n;
#endif
}

// floor(q * log2(5)) for |q| < 1929: 217706 / 2^16 lies within 2e-6 of
// log2(10) (tools/gen_pow5_table.py checks the formula over the table).
// The offset 2^15 keeps the shifted product positive, so the shift floors
// without depending on how negative values shift, and without a branch on
// q's sign; 2^15 * 217706 / 2^16 = 108853 exactly.
inline int FloorLog2Pow5(int q) {
  constexpr int kOffset = 1 << 15;
  constexpr int kOffsetLog2 = 108853;
  static_assert(int64_t{kOffset} * 217706 == int64_t{kOffsetLog2} << 16, "the offset comes back whole");
  const int log2Pow10 = static_cast<int>((static_cast<int64_t>(q + kOffset) * 217706) >> 16) - kOffsetLog2;
  return log2Pow10 - q;
}

// width - 1 of the interval [Z, Z + width) that holds the exact value (see
// RoundScaledProduct), as a 128-bit pair. An exact Z counts as width 1, which
// can never reach a midpoint. With dropped digits:
// (wn + 2^shift)(m + 1) - wn * m - 1 = (m << shift) + wn + 2^shift - 1.
inline Product128 IntervalSpan(uint64_t wn, uint64_t m, int shift, bool truncated, bool exact) {
  Product128 span{0, exact ? 0 : wn - 1};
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
inline bool ReachesRoundBit(const Product128& z, const Product128& span, uint64_t belowMask) {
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
  const int shift = CountLeadingZeros64(w);
  const uint64_t wn = w << shift;
  const uint64_t m = kPow5Top64[q - kPow5MinExponent];
  const Product128 z = Multiply64x64(wn, m);

  const int top = kProductLowTopBit + static_cast<int>(z.high >> (kWordBits - 1));  // Z's top bit
  const int e0 = FloorLog2Pow5(q) - kPow5EntryTopBit + q - shift;                  // value = Z * 2^e0
  const int lead = top + e0;                                                       // exponent of the top bit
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
  const uint64_t rounded = RoundHalfEven(kept, half, !tie);
  // Bitwise: a branch on half, a coin toss, would cost more than the span.
  const bool crossing = !half & ReachesRoundBit(z, IntervalSpan(wn, m, shift, truncated, exact), belowMask);
  const uint64_t bits = PackDoubleMagnitude(normal, lead, rounded);
  if (crossing) return FastResult{bits, true, 2 * kept + 1, roundIndex + e0};
  return Decided(bits);
}

// The common case of the fast path, kept short: a normal result that the
// product decides. The same arithmetic as RoundScaledProduct, with the round
// bit at bit 9 or 10 of the high word (Z's top bit is 126 or 127, 53 bits are
// kept) and no clamp (a carry out of the largest finite value lands exactly
// on the infinity pattern). Returns false, bits untouched, for everything
// else: results below 2^-1022 or above the largest double, and intervals that
// may hold a midpoint.
inline bool RoundNormalProduct(uint64_t w, int q, bool truncated, uint64_t* bits) {
  const int shift = CountLeadingZeros64(w);
  const uint64_t wn = w << shift;
  const uint64_t m = kPow5Top64[q - kPow5MinExponent];
  const Product128 z = Multiply64x64(wn, m);
  const int upper = static_cast<int>(z.high >> (kWordBits - 1));
  const int lead = kProductLowTopBit + upper + FloorLog2Pow5(q) - kPow5EntryTopBit + q - shift;
  if (lead < kMinNormalExponent || lead > kMaxExponent) return false;

  const int s = kProductLowTopBit - kSignificandBits - kWordBits + upper;
  const uint64_t belowMask = (uint64_t{1} << s) - 1;
  const uint64_t below = z.high & belowMask;
  const bool half = ((z.high >> s) & 1) != 0;
  const uint64_t kept = z.high >> (s + 1);

  // One unsigned comparison: the sign of q is a coin toss on most texts.
  const bool exact = !truncated && static_cast<unsigned>(q) <= static_cast<unsigned>(kPow5LastExactExponent);
  const bool tie = exact && below == 0 && z.low == 0;
  // Whether Z lies below the midpoint is not asked here: an interval above
  // it that reaches the next bit passes a double, not a midpoint, and only
  // sends the text, rarely, to the general path, which sorts it out. A branch
  // on the round bit, a coin toss, would cost more on every text.
  if (ReachesRoundBit(z, IntervalSpan(wn, m, shift, truncated, exact), belowMask)) return false;
  *bits = (static_cast<uint64_t>(lead + kDoubleExponentBias - 1) << kDoubleFractionBits) +
          RoundHalfEven(kept, half, !tie);
  return true;
}

// Everything RoundNormalProduct leaves, out of line so that the common path
// keeps its registers: the general fast path, and where it finds a midpoint
// in its interval, the exact stage, which decides between the pattern below
// the midpoint and the next one up (a tie goes to the even one). mantissa is
// where the mantissa's text starts. Called last, as a jump.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
double ReadTheRest(uint64_t w, int q, bool truncated, uint64_t sign, const unsigned char* mantissa) {
  const FastResult fast = RoundScaledProduct(w, q, truncated);
  if (!fast.undecided) return BitsToDouble(sign | fast.bits);
  // The first significant digit, after zeros and at most one '.'.
  const unsigned char* first = mantissa;
  bool pointSeen = false;
  while (*first == '0' || (*first == '.' && !pointSeen)) pointSeen |= *first++ == '.';
  const int order = CompareDecimalWithMidpoint(first, pointSeen, q, fast.odd, fast.binaryExponent);
  const bool up = order > 0 || (order == 0 && (fast.bits & 1) != 0);
  return BitsToDouble(sign | (fast.bits + up));
}

// Steps 3 and 4 of the reader: the value is (w + less than 1 if truncated)
// * 10^q. The short path is inline; what it leaves goes out of line to
// ReadTheRest, with mantissa for the exact stage.
inline double ConvertScanned(uint64_t w, int64_t q, bool truncated, uint64_t sign, const unsigned char* mantissa) {
  // Step 3: the fast path. Only zeros: a zero with the sign read. Otherwise
  // the value lies in [w * 10^q, (w + 1) * 10^q) with w < 10^19: below
  // 10^-324 (under half the smallest denormal) or at least 10^309 beyond the
  // table's range.
  if (w == 0) return BitsToDouble(sign);
  if (q < kPow5MinExponent) return BitsToDouble(sign);
  if (q > kPow5MaxExponent) return BitsToDouble(sign | kDoubleInfinityBits);
  uint64_t bits;
  if (RoundNormalProduct(w, static_cast<int>(q), truncated, &bits)) return BitsToDouble(sign | bits);
  return ReadTheRest(w, static_cast<int>(q), truncated, sign, mantissa);
}

}  // namespace

// Contract in float_convert.h. Worked example: "  -12.5e-1x" skips the two
// spaces, reads '-', the mantissa 12.5 and the exponent -1, stops at 'x':
// 125 * 10^-2 = -1.25 exactly, pattern BFF4000000000000.
double ParseDecimalReal(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsSpaceByte(*p)) ++p;
  // Signs without a branch: whether a text has one is a coin toss.
  const uint64_t sign = static_cast<uint64_t>(*p == '-') << kDoubleSignShift;
  p += IsSignByte(*p);

  // Step 1: the mantissa, walked once. Leading zeros carry no digit; the next
  // kMaxFastDigits digits make w; the ones after that are only counted (each
  // integer digit scales w by 10) and checked for a non-zero one.
  // value = (w + less than 1 if truncated) * 10^(exponent + scale).
  const unsigned char* const mantissa = p;
  while (*p == '0') ++p;
  uint64_t w = 0;
  int taken = 0;
  p = TakeFirstDigits(p, &w, &taken);
  const unsigned char* const dropped = p;
  bool truncated = false;
  p = SkipDroppedDigits(p, &truncated);
  int64_t scale = CapCount(p - dropped);
  bool anyDigit = p != mantissa;
  if (*p == '.') {
    const unsigned char* const fraction = ++p;
    if (taken == 0) {
      while (*p == '0') ++p;
    }
    p = TakeDigits(p, &w, &taken);
    scale -= CapCount(p - fraction);
    p = SkipDroppedDigits(p, &truncated);
    anyDigit |= p != fraction;
  }
  // No digit at all ("", ".", "-", "e5"): +0.0 even after a '-'.
  if (!anyDigit) return BitsToDouble(0);

  // Step 2: the exponent, a letter, an optional sign and at least one digit,
  // or nothing ("5e" and "5e+" stand as 5).
  int64_t exponent = 0;
  const unsigned char letter = static_cast<unsigned char>(*p | kAsciiLowerCaseBit);
  if (letter == 'e' || letter == 'd') {
    const unsigned char* e = p + 1;
    const bool negative = *e == '-';
    e += IsSignByte(*e);
    if (IsDigitByte(*e)) {
      do {
        if (exponent < kExponentCap) exponent = exponent * 10 + (*e - '0');
        ++e;
      } while (IsDigitByte(*e));
      if (negative) exponent = -exponent;
    }
  }

  return ConvertScanned(w, exponent + scale, truncated, sign, mantissa);
}
