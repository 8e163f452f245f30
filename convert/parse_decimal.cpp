// The decimal reader: text to the nearest binary64, ties to even.
//
// Three stages. The scan walks the text once, checks the grammar and gathers
// the first digits into a 64-bit integer. The fast path multiplies that
// integer by a 64-bit power of five and rounds the 128-bit product, which
// decides almost every text of up to 19 significant digits. Whatever it
// cannot decide goes to the exact path, which scales a decimal digit buffer
// by powers of two until the binary digits can be read off it.
//
// No floating-point operation takes part in any decision: the result is
// built as a bit pattern, so it does not depend on the FPU (the i686 build
// runs on x87 with 80-bit registers, where w * 10^e in doubles would round
// twice).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "float_convert.h"
#include "ieee_bits.h"
#include "pow5_table.h"

namespace {

constexpr uint64_t kInfinityBits = kDoubleExponentMask << kDoubleFractionBits;
// No magnitude pattern has every bit set, so this marks "cannot decide".
constexpr uint64_t kUndecided = ~uint64_t{0};

constexpr int kSignificandBits = kDoubleFractionBits + 1;          // 53, hidden bit included
constexpr int kMinNormalExponent = 1 - kDoubleExponentBias;        // -1022
constexpr int kMaxExponent = kDoubleExponentBias;                  // 1023
// Weight of the lowest denormal bit is 2^-1074; half of it, 2^-1075, is the
// first rounding boundary above zero.
constexpr int kHalfMinDenormalExponent = kMinNormalExponent - kDoubleFractionBits - 1;  // -1075

// 10^19 - 1 < 2^64 <= 10^20 - 1: nineteen digits always fit.
constexpr int kMaxFastDigits = 19;

// Decimal positions outside which the value is known without arithmetic.
// A value in [10^(p-1), 10^p) with p >= 310 is at least 10^309 > DBL_MAX;
// with p <= -324 it is below 10^-324, under half the smallest denormal
// (about 2.47e-324).
constexpr int kMaxDecimalPoint = 309;
constexpr int kMinDecimalPoint = -323;

// Exponent digits stop counting once the exponent reaches 2^59 (it stays
// below 10 * 2^59 + 9 < 2^63). Digit counts are capped at 2^58, more bytes
// than any address space holds, so a capped exponent still puts the decimal
// point beyond +-309 whatever the mantissa: the value is infinite or zero,
// as it would be uncapped. With both caps no sum below can overflow int64.
constexpr int64_t kExponentCap = int64_t{1} << 59;
constexpr int64_t kCountCap = int64_t{1} << 58;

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

// floor(q * log2(5)) for |q| < 1929 (217706 / 2^16 lies within 2e-6 of
// log2(10); tools/gen_pow5_table.py checks the formula over the table).
// The division floors also for negative q (a plain shift of a negative value
// is implementation-defined before C++20).
inline int FloorLog2Pow5(int q) {
  const int32_t scaled = q * 217706;
  const int32_t log2Pow10 = scaled >= 0 ? scaled / 65536 : -((-scaled + 65535) / 65536);
  return log2Pow10 - q;
}

// The fast path: the magnitude pattern of w * 10^q rounded to nearest, ties
// to even, or kUndecided.
// Needs 0 < w <= 10^19 and kPow5MinExponent <= q <= kPow5MaxExponent.
//
// The table holds m = floor(5^q / 2^(f - 63)), f = floor(log2 5^q), so with
// wn = w shifted up to its top bit, the exact value is X * 2^e0 with
// X = wn * 5^q / 2^(f - 63) in [Z, Z + wn), Z = wn * m the 128-bit product,
// and X = Z exactly when the entry is exact (0 <= q <= 27). Rounding is
// monotonic, so Z decides unless a rounding boundary (a midpoint between two
// doubles) may lie in (Z, Z + wn). The boundaries are 2^73 or more apart in
// Z's units and wn < 2^64, so that happens about once in a thousand.
// Example: w = 1, q = -1: Z = 2^63 * 0xCCCCCCCCCCCCCCCC, rounded up -> 3FB999999999999A.
uint64_t RoundScaledProduct(uint64_t w, int q) {
  const int shift = CountLeadingZeros64(w);
  const uint64_t wn = w << shift;
  const Product128 z = Multiply64x64(wn, kPow5Top64[q - kPow5MinExponent]);
  const bool exact = q >= 0 && q <= kPow5LastExactExponent;

  const int top = 126 + static_cast<int>(z.high >> 63);  // index of Z's top bit
  const int e0 = FloorLog2Pow5(q) - 63 + q - shift;       // value = Z * 2^e0
  const int lead = top + e0;                              // exponent of the top bit
  if (lead > kMaxExponent) return kInfinityBits;

  // Index in Z of the bit just below the last one kept: 53 bits for a normal
  // double, fewer below 2^-1022 where the last bit weighs 2^-1074.
  int roundIndex = top - kSignificandBits;
  const bool normal = lead >= kMinNormalExponent;
  if (!normal) roundIndex = kHalfMinDenormalExponent - e0;
  // Below 2^-1075 even with the error added (Z + wn < 2^128): reads as zero.
  if (roundIndex >= 128) return 0;

  // roundIndex >= top - 53 >= 73, so the round bit and all kept bits lie in
  // the high word.
  const int s = roundIndex - 64;
  const uint64_t lowMask = (uint64_t{1} << s) - 1;
  uint64_t kept = (s == 63) ? 0 : z.high >> (s + 1);
  if ((z.high >> s) & 1) {
    // Z is at or above the midpoint, and X >= Z: up, except for an exact tie.
    const bool tie = exact && (z.high & lowMask) == 0 && z.low == 0;
    if (!tie || (kept & 1) != 0) ++kept;
  } else if (!exact && (z.high & lowMask) == lowMask && z.low + wn < z.low) {
    // Z is below the midpoint, but Z + wn reaches it.
    return kUndecided;
  }

  // The hidden bit of a normal value lands on the exponent field's lowest
  // bit, hence the -1; a rounding carry then moves into the exponent (or
  // turns the largest denormal into the smallest normal) by itself.
  const uint64_t bits = normal
      ? (static_cast<uint64_t>(lead + kDoubleExponentBias - 1) << kDoubleFractionBits) + kept
      : kept;
  return bits >= kInfinityBits ? kInfinityBits : bits;
}

// ---------------------------------------------------------------------------
// The exact path: a decimal digit buffer scaled by powers of two.
//
// Buffer size. A midpoint between two doubles has at most 768 significant
// digits ((2^54 - 1) * 2^-1075 has 768), so a text cut after 768 significant
// digits, with a flag for any non-zero digit dropped, rounds like the full
// text: no midpoint lies above the cut text and at or below the full one.
// The scaled buffer is cut the same way, and the same count holds there: a
// shift moves the value and its neighbouring midpoints alike, and a value
// below 1 that is shifted left needs at most 53 - E - c decimal places to
// separate it from them (E its binary exponent, c the bits shifted so far;
// 1075 - c below the normal range), which its first 768 digits always
// reach; a value shifted right keeps at least 800 - 309 places and needs 54.
// 800 leaves a margin over 768 plus the flag.
constexpr int kMaxDigits = 800;
// A left shift by at most kMaxShift adds at most 9 digits (2^28 < 10^9).
constexpr int kMaxShift = 28;
constexpr int kShiftSlack = 9;

struct DecimalDigits {
  int count;       // digits held; digit[0] is non-zero unless count is 0
  int point;       // value = 0.d0 d1 d2 ... * 10^point
  bool truncated;  // a non-zero digit was dropped past the buffer
  unsigned char digit[kMaxDigits + kShiftSlack];
};

void TrimTrailingZeros(DecimalDigits* dec) {
  while (dec->count > 0 && dec->digit[dec->count - 1] == 0) --dec->count;
}

// Multiplies by 2^k, 1 <= k <= kMaxShift. 32-bit arithmetic on purpose: each
// step is digit * 2^k + carry < 10 * 2^28 < 2^32, and a 64-bit division
// would need a runtime helper on i686.
void ShiftLeft(DecimalDigits* dec, int k) {
  int write = dec->count - 1 + kShiftSlack;
  uint32_t carry = 0;
  for (int read = dec->count - 1; read >= 0; --read, --write) {
    const uint32_t n = (static_cast<uint32_t>(dec->digit[read]) << k) + carry;
    carry = n / 10;
    dec->digit[write] = static_cast<unsigned char>(n - carry * 10);
  }
  while (carry != 0) {
    const uint32_t next = carry / 10;
    dec->digit[write--] = static_cast<unsigned char>(carry - next * 10);
    carry = next;
  }
  const int start = write + 1;
  int count = dec->count + kShiftSlack - start;
  dec->point += count - dec->count;
  if (count > kMaxDigits) {
    for (int i = start + kMaxDigits; i < start + count; ++i) {
      if (dec->digit[i] != 0) {
        dec->truncated = true;
        break;
      }
    }
    count = kMaxDigits;
  }
  std::memmove(dec->digit, dec->digit + start, static_cast<size_t>(count));
  dec->count = count;
  TrimTrailingZeros(dec);
}

// Divides by 2^k, 1 <= k <= kMaxShift; the remainder n stays below 2^k, so
// n * 10 + 9 < 10 * 2^28 < 2^32.
void ShiftRight(DecimalDigits* dec, int k) {
  int read = 0;
  uint32_t n = 0;
  // Gather leading digits until the quotient's first digit is non-zero;
  // past the last digit the number goes on with zeros.
  while ((n >> k) == 0) {
    n = n * 10 + (read < dec->count ? dec->digit[read] : 0);
    ++read;
  }
  dec->point -= read - 1;
  const uint32_t mask = (uint32_t{1} << k) - 1;
  int write = 0;
  for (; read < dec->count; ++read) {
    dec->digit[write++] = static_cast<unsigned char>(n >> k);
    n = (n & mask) * 10 + dec->digit[read];
  }
  // Each step multiplies the remainder by 10, so it runs out within k steps.
  while (n != 0) {
    if (write == kMaxDigits) {
      dec->truncated = true;
      break;
    }
    dec->digit[write++] = static_cast<unsigned char>(n >> k);
    n = (n & mask) * 10;
  }
  dec->count = write;
  TrimTrailingZeros(dec);
}

// Shifts that move a value below 10^p (p = 1..8) under 1 (right), and that
// keep a value below 10^-p (p = 1..8) under 1 (left): ceil and floor of
// p * log2(10).
constexpr unsigned char kRightShiftForPoint[9] = {0, 4, 7, 10, 14, 17, 20, 24, 27};
constexpr unsigned char kLeftShiftForPoint[9] = {0, 3, 6, 9, 13, 16, 19, 23, 26};

// The exact conversion of dec (count > 0, point in [kMinDecimalPoint,
// kMaxDecimalPoint]) to a magnitude pattern.
// Example: the digits 5 with point 0 (0.5) -> 3FE0000000000000.
uint64_t ConvertDigits(DecimalDigits* dec) {
  // Step 1: scale by 2^-exp2 into [0.5, 1).
  int exp2 = 0;
  while (dec->point > 0) {
    const int k = dec->point > 8 ? kMaxShift : kRightShiftForPoint[dec->point];
    ShiftRight(dec, k);
    exp2 += k;
  }
  while (dec->point < 0 || dec->digit[0] < 5) {
    const int k = dec->point < -8 ? kMaxShift : dec->point < 0 ? kLeftShiftForPoint[-dec->point] : 1;
    ShiftLeft(dec, k);
    exp2 -= k;
  }

  // Step 2: the value is in [2^lead, 2^(lead+1)); count the bits to keep.
  const int lead = exp2 - 1;
  if (lead > kMaxExponent) return kInfinityBits;
  const bool normal = lead >= kMinNormalExponent;
  const int keptBits = normal ? kSignificandBits : lead - kHalfMinDenormalExponent;
  // Below 2^-1075, half the smallest denormal.
  if (keptBits < 0) return 0;

  // Step 3: the integer part of value * 2^(keptBits + 1) holds the kept bits
  // and the round bit; whatever is left after the point is the sticky part.
  int toShift = keptBits + 1;
  while (toShift > 0) {
    const int k = toShift > kMaxShift ? kMaxShift : toShift;
    ShiftLeft(dec, k);
    toShift -= k;
  }
  uint64_t integer = 0;  // below 2^54: at most 17 digits
  for (int i = 0; i < dec->point; ++i) integer = integer * 10 + (i < dec->count ? dec->digit[i] : 0);
  const bool sticky = dec->truncated || dec->count > dec->point;

  uint64_t kept = integer >> 1;
  if ((integer & 1) != 0 && (sticky || (kept & 1) != 0)) ++kept;
  const uint64_t bits = normal
      ? (static_cast<uint64_t>(lead + kDoubleExponentBias - 1) << kDoubleFractionBits) + kept
      : kept;
  return bits >= kInfinityBits ? kInfinityBits : bits;
}

// Everything the scan could not settle: mantissas of more than 19 digits
// (leading zeros included) and the texts the fast path left undecided.
// begin..end is the mantissa (digits and at most one '.'), intEnd where its
// integer digits end, exponent the value after the exponent letter.
uint64_t ReadSlowly(const unsigned char* begin, const unsigned char* intEnd, const unsigned char* end,
                    int64_t exponent) {
  const unsigned char* first = begin;
  while (first < end && (*first == '0' || *first == '.')) ++first;
  if (first == end) return 0;  // only zeros: a zero with the sign read

  // value = 0.d0 d1 ... * 10^point, d0 the digit at first.
  const int64_t digitPoint = first < intEnd ? CapCount(intEnd - first) : -CapCount(first - intEnd - 1);
  const int64_t point = digitPoint + exponent;
  if (point > kMaxDecimalPoint) return kInfinityBits;
  if (point < kMinDecimalPoint) return 0;

  // The fast path on the first 19 digits; when digits follow that are not
  // all zeros, the value lies strictly between w * 10^q and (w + 1) * 10^q,
  // and rounding both ends the same way decides it.
  uint64_t w = 0;
  int taken = 0;
  const unsigned char* p = first;
  for (; p < end && taken < kMaxFastDigits; ++p) {
    if (*p == '.') continue;
    w = w * 10 + static_cast<unsigned>(*p - '0');
    ++taken;
  }
  bool more = false;
  for (; p < end; ++p) {
    if (*p != '0' && *p != '.') {
      more = true;
      break;
    }
  }
  // point is within [-323, 309], so q is within [-342, 308], the table's range.
  const int q = static_cast<int>(point) - taken;
  const uint64_t low = RoundScaledProduct(w, q);
  if (!more && low != kUndecided) return low;
  if (more && low != kUndecided && RoundScaledProduct(w + 1, q) == low) return low;

  DecimalDigits dec;
  dec.count = 0;
  dec.point = static_cast<int>(point);
  dec.truncated = false;
  for (p = first; p < end; ++p) {
    if (*p == '.') continue;
    if (dec.count < kMaxDigits) {
      dec.digit[dec.count++] = static_cast<unsigned char>(*p - '0');
    } else if (*p != '0') {
      dec.truncated = true;
      break;
    }
  }
  TrimTrailingZeros(&dec);
  return ConvertDigits(&dec);
}

}  // namespace

// Contract in float_convert.h. Worked example: "  -12.5e-1x" skips the two
// spaces, reads '-', the mantissa 12.5 and the exponent -1, stops at 'x':
// 125 * 10^-2 = -1.25 exactly, pattern BFF4000000000000.
double ParseDecimalReal(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsSpaceByte(*p)) ++p;
  uint64_t sign = 0;
  if (*p == '+' || *p == '-') {
    if (*p == '-') sign = kDoubleSignBit;
    ++p;
  }

  // Mantissa. w wraps past 19 digits; then it is not used.
  const unsigned char* const mantissa = p;
  uint64_t w = 0;
  while (IsDigitByte(*p)) w = w * 10 + static_cast<unsigned>(*p++ - '0');
  const unsigned char* const intEnd = p;
  const unsigned char* fraction = p;
  if (*p == '.') {
    fraction = ++p;
    while (IsDigitByte(*p)) w = w * 10 + static_cast<unsigned>(*p++ - '0');
  }
  const unsigned char* const mantissaEnd = p;
  const ptrdiff_t digits = (intEnd - mantissa) + (mantissaEnd - fraction);
  // No digit at all ("", ".", "-", "e5"): +0.0 even after a '-'.
  if (digits == 0) return BitsToDouble(0);

  // Exponent: a letter, an optional sign and at least one digit, or nothing
  // ("5e" and "5e+" stand as 5).
  int64_t exponent = 0;
  const unsigned char letter = static_cast<unsigned char>(*p | 0x20);
  if (letter == 'e' || letter == 'd') {
    const unsigned char* e = p + 1;
    const bool negative = *e == '-';
    if (*e == '+' || *e == '-') ++e;
    if (IsDigitByte(*e)) {
      do {
        if (exponent < kExponentCap) exponent = exponent * 10 + (*e - '0');
        ++e;
      } while (IsDigitByte(*e));
      if (negative) exponent = -exponent;
    }
  }

  if (digits <= kMaxFastDigits) {
    if (w == 0) return BitsToDouble(sign);
    const int64_t q = exponent - (mantissaEnd - fraction);
    // w < 10^19: below 10^-324 or at least 10^309 beyond the table.
    if (q < kPow5MinExponent) return BitsToDouble(sign);
    if (q > kPow5MaxExponent) return BitsToDouble(sign | kInfinityBits);
    const uint64_t bits = RoundScaledProduct(w, static_cast<int>(q));
    if (bits != kUndecided) return BitsToDouble(sign | bits);
  }
  return BitsToDouble(sign | ReadSlowly(mantissa, intEnd, mantissaEnd, exponent));
}
