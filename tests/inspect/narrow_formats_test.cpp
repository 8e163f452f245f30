// The formats of machine learning against a model written here: each
// format from its published bit layout (this file's own table, nothing taken
// from the library's), every value as an exact rational, and rounding done
// by choosing between the two neighbouring values of the format.
//
// Every pattern of every format of 8 bits or fewer: class, exact value,
// shortest text (which must read back), neighbours, and its conversion back
// up into binary32. Every binary16 and bfloat16 pattern and a million
// binary32 patterns weighted to the edges, converted into each of them in
// the five directions, saturating and not: pattern and flags. tf32 against
// binary32 rounded to 10 fraction bits.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "inspect.h"

namespace {

using inspect::FormatId;
using inspect::Rounding;

// CheckOne runs each of these five with and without saturation, which gives the ten checks a
// pattern counted at the end of the conversion test. The full tf32 sweep picks one by w % 5.
constexpr Rounding kDirections[5] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                     Rounding::kUp, Rounding::kDown};

// Which patterns are NaNs. kIeee reserves the top exponent: a zero fraction is infinity, the rest
// are NaNs, quiet when the top fraction bit is set. kAllOnes has one NaN for each sign, every bit
// below the sign being set. kNegativeZero gives the pattern of the sign bit alone to the only NaN,
// so there is no -0. With kNone every pattern is finite.
enum class NaNKind { kIeee, kAllOnes, kNegativeZero, kNone };

// The formats as published: widths, bias, what the top patterns mean, and
// the extreme values each definition states.
struct ModelFormat {
  FormatId id;
  // A normal value is 1.m * 2^(e - bias). The width is the mantissa bits plus the exponent bits,
  // plus one when there is a sign.
  int width, exponentBits, mantissaBits, bias;
  // Without subnormals there is no zero either: exponent field 0 is then an ordinary exponent.
  // Decode recognises an infinity by NaNKind::kIeee and not by the infinity flag, so a new row has
  // to keep the two in agreement.
  bool sign, infinity, subnormals;
  NaNKind nan;
  // These texts go through Rational and are compared with the values decoded from the patterns, so
  // a slip in the widths or the bias shows up against them.
  const char* largest;            // the largest finite value
  const char* smallestNormal;     // the smallest positive normal value
  const char* smallestSubnormal;  // "" where there are none
};

// Each row can be checked by hand. For kFloat8E4M3FN the all-ones magnitude is the NaN, so the
// largest value has exponent field 15 and fraction 6: (8 + 6) * 2^(15 - 7 - 3) = 14 * 32 = 448.
constexpr ModelFormat kModels[] = {
    {FormatId::kFloat8E5M2, 8, 5, 2, 15, true, true, true, NaNKind::kIeee, "57344", "0.00006103515625", "0.0000152587890625"},
    {FormatId::kFloat8E4M3FN, 8, 4, 3, 7, true, false, true, NaNKind::kAllOnes, "448", "0.015625", "0.001953125"},
    {FormatId::kFloat8E4M3FNUZ, 8, 4, 3, 8, true, false, true, NaNKind::kNegativeZero, "240", "0.0078125", "0.0009765625"},
    {FormatId::kFloat8E5M2FNUZ, 8, 5, 2, 16, true, false, true, NaNKind::kNegativeZero, "57344", "0.000030517578125",
     "0.00000762939453125"},
    {FormatId::kFloat8E4M3B11FNUZ, 8, 4, 3, 11, true, false, true, NaNKind::kNegativeZero, "30", "0.0009765625",
     "0.0001220703125"},
    {FormatId::kFloat8E4M3, 8, 4, 3, 7, true, true, true, NaNKind::kIeee, "240", "0.015625", "0.001953125"},
    {FormatId::kFloat8E3M4, 8, 3, 4, 3, true, true, true, NaNKind::kIeee, "15.5", "0.25", "0.015625"},
    {FormatId::kFloat6E2M3FN, 6, 2, 3, 1, true, false, true, NaNKind::kNone, "7.5", "1", "0.125"},
    {FormatId::kFloat6E3M2FN, 6, 3, 2, 3, true, false, true, NaNKind::kNone, "28", "0.25", "0.0625"},
    {FormatId::kFloat4E2M1FN, 4, 2, 1, 1, true, false, true, NaNKind::kNone, "6", "1", "0.5"},
    {FormatId::kFloat8E8M0FNU, 8, 8, 0, 127, false, false, false, NaNKind::kAllOnes,
     "2^127", "2^-127", ""},
};

// kLoneNaN is a NaN in a format that does not tell quiet from signalling. Its class name is plain
// "nan", and converting it upwards must not raise invalid.
enum class Kind { kFinite, kInfinity, kQuietNaN, kSignallingNaN, kLoneNaN };

// One pattern as the model reads it.
struct Decoded {
  Kind kind = Kind::kFinite;
  bool negative = false;
  // Holds the leading one for normal values and just the fraction for subnormals. The sign stays
  // in negative. It keeps its default of zero for infinities and NaNs.
  int64_t significand = 0;  // value = significand * 2^exponent
  int exponent = 0;
  bool subnormal = false;
};

// Special patterns are sorted out first, so what reaches the end is finite. Example: kFloat8E5M2
// 0x7B has e = 30 and m = 3, so the significand is 4 + 3 = 7, the exponent 30 - 15 - 2 = 13, and
// the value 7 * 8192 = 57344.
Decoded Decode(const ModelFormat& f, uint32_t p) {
  Decoded d;
  // Zero for an unsigned format, which makes negative false and leaves the whole pattern as the
  // magnitude below.
  const uint32_t signBit = f.sign ? 1u << (f.width - 1) : 0;
  d.negative = (p & signBit) != 0;
  const uint32_t e = (p >> f.mantissaBits) & ((1u << f.exponentBits) - 1);
  const uint32_t m = p & ((1u << f.mantissaBits) - 1);
  const uint32_t magnitude = p & ~signBit;
  const uint32_t allOnes = (1u << (f.exponentBits + f.mantissaBits)) - 1;
  const uint32_t topE = (1u << f.exponentBits) - 1;
  if (f.nan == NaNKind::kIeee && e == topE) {
    d.kind = m == 0 ? Kind::kInfinity : (m >> (f.mantissaBits - 1)) != 0 ? Kind::kQuietNaN : Kind::kSignallingNaN;
    return d;
  }
  // The all-ones test uses the magnitude and so catches both signs, 0x7F and 0xFF in
  // kFloat8E4M3FN. The other test uses the whole pattern, because there only 0x80 is the NaN and
  // 0x00 is still zero.
  if ((f.nan == NaNKind::kAllOnes && magnitude == allOnes) || (f.nan == NaNKind::kNegativeZero && p == signBit)) {
    d.kind = Kind::kLoneNaN;
    return d;
  }
  // Field 0 uses the exponent of field 1 without the leading one, so the subnormals continue the
  // spacing of the smallest normals down to zero. Zero itself is finite and is not marked
  // subnormal.
  if (f.subnormals && e == 0) {
    d.subnormal = m != 0;
    d.significand = m;
    d.exponent = 1 - f.bias - f.mantissaBits;
  } else {
    // With no mantissa bits m is 0 and the significand is always 1, so in kFloat8E8M0FNU the
    // pattern 0x00 is 2^(0 - 127) and not zero.
    d.significand = (int64_t{1} << f.mantissaBits) + m;
    d.exponent = static_cast<int>(e) - f.bias - f.mantissaBits;
  }
  return d;
}

// Starting from 1 and shifting only one side keeps the fraction in lowest terms, which GMP's
// rational comparison and arithmetic require.
mpq_class Power2(int k) {
  mpq_class q(1);
  if (k >= 0) {
    mpz_mul_2exp(q.get_num_mpz_t(), q.get_num_mpz_t(), static_cast<mp_bitcnt_t>(k));
  } else {
    mpz_mul_2exp(q.get_den_mpz_t(), q.get_den_mpz_t(), static_cast<mp_bitcnt_t>(-k));
  }
  return q;
}

// The sign is left out, so a pattern and its negation give the same value and can share one entry
// of the model's list.
mpq_class Magnitude(const Decoded& d) { return mpq_class(mpz_class(static_cast<long>(d.significand))) * Power2(d.exponent); }

// A decimal text's exact value: "[-]digits[.digits][e[+-]digits]", or a
// power of two "2^k".
mpq_class Rational(const std::string& text) {
  // The power-of-two form serves the extremes of kFloat8E8M0FNU, whose decimals would be very
  // long.
  if (text.compare(0, 2, "2^") == 0) return Power2(std::stoi(text.substr(2)));
  std::string digits;
  int64_t exponent = 0;
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  // Digits are collected without the point, and each one after it lowers the exponent by one.
  // "0.015625" becomes digits 0015625 with exponent -6, which is 15625 / 10^6 = 1/64.
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
    } else {
      digits += text[i];
      if (point) --exponent;
    }
  }
  if (i < text.size()) exponent += std::stoll(text.substr(i + 1));
  // The base has to be given: by default GMP takes it from the prefix, and a leading zero would
  // mean octal. "0.25" arrives here as "025", which would then be read as 21.
  mpq_class q{mpz_class(digits, 10)};
  mpz_class ten = 10;
  mpz_class power;
  // The power function takes an unsigned exponent, so the magnitude goes in here and the sign
  // decides below between dividing and multiplying.
  mpz_pow_ui(power.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
  if (exponent < 0) {
    q /= mpq_class(power);
  } else {
    q *= mpq_class(power);
  }
  return negative ? -q : q;
}

// The exact decimal of a dyadic rational, in scientific form, no trailing zeros.
inspect::Decimal ExactDecimal(bool negative, const mpq_class& q) {
  inspect::Decimal d;
  d.negative = negative;
  if (q == 0) {
    d.digits = "0";
    return d;
  }
  // q = n / 2^k = n * 5^k / 10^k.
  const size_t k = mpz_sizeinbase(q.get_den_mpz_t(), 2) - 1;
  // The denominator must be a power of two, so that its bit length less one is k. For 1/8, k is 3,
  // scaled is 5^3 * 1 = 125 and last is -3, so the result is digits 125 with exponent -3 + 3 - 1 =
  // -1, that is 1.25e-1.
  mpz_class five = 5, scaled;
  mpz_pow_ui(scaled.get_mpz_t(), five.get_mpz_t(), k);
  scaled *= q.get_num();
  d.digits = scaled.get_str();
  int64_t last = -static_cast<int64_t>(k);
  // Whole numbers can end in zeros: 240 becomes digits 24 with last = 1, and the exponent is 1 + 2
  // - 1 = 2. The last digit left is kept even when it is a zero.
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
    ++last;
  }
  d.exponent = last + static_cast<int64_t>(d.digits.size()) - 1;
  return d;
}

// ---------------------------------------------------------------- the model's value list

// The non-negative finite values in ascending order with their patterns
// and significands (for the even rule). For a format with no zero the list
// starts at its smallest value.
struct Entry {
  mpq_class value;
  double approx;  // exact: every value here has at most 5 significant bits within double's range
  uint32_t pattern;
  int64_t significand;
  int exponent;
};

// Decodes every pattern and keeps the finite ones without a sign. The sort is needed because Model
// searches the list by bisection and takes the entries beside an index as the neighbouring values.
std::vector<Entry> PositiveValues(const ModelFormat& f) {
  std::vector<Entry> list;
  const uint32_t signBit = f.sign ? 1u << (f.width - 1) : 0;
  for (uint32_t p = 0; p < (1u << f.width); ++p) {
    // Negative patterns only mirror the positive ones. In the kNegativeZero formats this also
    // drops the NaN. An unsigned format has a zero sign bit, so nothing is skipped there.
    if ((p & signBit) != 0) continue;
    const Decoded d = Decode(f, p);
    if (d.kind != Kind::kFinite) continue;
    const mpq_class v = Magnitude(d);
    list.push_back({v, v.get_d(), p, d.significand, d.exponent});
  }
  std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });
  return list;
}

// Ties go to the even significand; with one significant bit both are odd
// and the larger wins (what carrying into the next power of two does).
bool TieGoesUp(int64_t lowerSignificand, int64_t upperSignificand) {
  // Only an even lower and an odd upper significand keep the lower value. In kFloat8E8M0FNU every
  // significand is 1, so 1.5, halfway between 1 and 2, goes to 2. A lower neighbour of zero counts
  // as even, so a tie with the smallest value goes down.
  if (lowerSignificand % 2 == 0 && upperSignificand % 2 != 0) return false;
  return true;
}

// Whether a value a strictly between two neighbours goes to the upper one
// (in magnitude; mid is halfway, tieUp what the even rule says at a tie).
bool GoesUp(Rounding r, bool negative, double a, double mid, bool tieUp) {
  // The three directed modes need not look at a, since callers pass only values strictly between
  // the neighbours. Rounding up in value grows the magnitude of positive numbers only, rounding
  // down that of negative ones only. The comparisons with mid rely on both being exact doubles, so
  // that equality is a real tie.
  switch (r) {
    case Rounding::kTowardZero: return false;
    case Rounding::kUp: return !negative;
    case Rounding::kDown: return negative;
    case Rounding::kNearestAway: return a >= mid;
    case Rounding::kNearestEven: return a > mid || (a == mid && tieUp);
  }
  return false;
}

// Decides where an overflow ends: true for the infinity side, whose pattern then comes from
// Infinity(), false for the largest finite value of that sign.
bool TowardInfinity(Rounding r, bool negative) {
  switch (r) {
    case Rounding::kNearestEven:
    case Rounding::kNearestAway: return true;
    case Rounding::kTowardZero: return false;
    case Rounding::kUp: return !negative;
    case Rounding::kDown: return negative;
  }
  return true;
}

struct Outcome {
  // False when the format has no pattern for the result, as for a NaN in a kNone format. The
  // pattern is then not compared, but the flags still are.
  bool encoded = true;
  uint32_t pattern = 0;
  bool inexact = false, underflow = false, overflow = false, invalid = false;
};

// The model's rounding of one format, with its list made once.
class Model {
 public:
  explicit Model(const ModelFormat& f) : f_(f), list_(PositiveValues(f)) {
    signBit_ = f.sign ? 1u << (f.width - 1) : 0;
    // The list is sorted, so its last entry is the largest finite value.
    const Entry& top = list_.back();
    // The value one unit above the largest: where the rounding with an
    // unbounded range goes past it.
    beyondSignificand_ = top.significand + 1;
    // For kFloat8E4M3FN the top is 14 * 2^5 = 448 and this is 15 * 2^5 = 480, so the halfway point
    // for overflow is 464. For kFloat8E5M2 the significand carries to 8, and 8 * 2^13 = 65536 is
    // the next power of two.
    beyond_ = std::ldexp(static_cast<double>(beyondSignificand_), top.exponent);
    // The exponent of the smallest normal value. Field 1 is the first normal one where field 0
    // holds subnormals, otherwise field 0 is: -6 for kFloat8E4M3FN, -127 for kFloat8E8M0FNU.
    emin_ = 1 - f.bias - (f.subnormals ? 0 : 1);
  }

  const ModelFormat& format() const { return f_; }
  const std::vector<Entry>& list() const { return list_; }
  uint32_t signBit() const { return signBit_; }

  uint32_t NaNPattern(bool negative) const {
    const uint32_t sign = negative ? signBit_ : 0;
    const uint32_t allOnes = (1u << (f_.exponentBits + f_.mantissaBits)) - 1;
    switch (f_.nan) {
      // All exponent bits and the top fraction bit, a quiet NaN with an empty payload: (31 << 2) |
      // 2 = 0x7E in kFloat8E5M2.
      case NaNKind::kIeee: return sign | (((1u << f_.exponentBits) - 1) << f_.mantissaBits) | (1u << (f_.mantissaBits - 1));
      case NaNKind::kAllOnes: return sign | allOnes;
      // The sign asked for is ignored, because this format has a single NaN.
      case NaNKind::kNegativeZero: return signBit_;
      case NaNKind::kNone: return 0;
    }
    return 0;
  }
  uint32_t Largest(bool negative) const { return (negative ? signBit_ : 0) | list_.back().pattern; }

  // An infinity of the given sign converted.
  Outcome Infinity(bool negative, bool saturate) const {
    Outcome o;
    // Saturation turns an infinity into the largest value of its sign. That counts as invalid only
    // where the format has no infinity it could have used. A negative infinity going to an
    // unsigned format has no such value and falls through to the NaN below.
    if (saturate && (f_.sign || !negative)) {
      o.invalid = !f_.infinity;
      o.pattern = Largest(negative);
      return o;
    }
    if (f_.infinity) {
      o.pattern = (negative ? signBit_ : 0) | (((1u << f_.exponentBits) - 1) << f_.mantissaBits);
      return o;
    }
    o.invalid = true;
    // Formats without a NaN clamp even when saturation was not asked for, there being nothing else
    // to give: -inf into kFloat6E2M3FN becomes 0x3F, which is -7.5, with invalid raised.
    const bool saturates = (saturate || f_.nan == NaNKind::kNone) && (f_.sign || !negative);
    o.pattern = saturates ? Largest(negative) : NaNPattern(negative);
    return o;
  }

  // A NaN converted (quiet; payload bits of the target given).
  Outcome NaN(bool negative, uint32_t payload, bool signalling) const {
    Outcome o;
    o.invalid = signalling;
    // Invalid is raised here for a quiet NaN too, since the result is lost altogether.
    if (f_.nan == NaNKind::kNone) {
      o.encoded = false;
      o.invalid = true;
      return o;
    }
    // NaNPattern already sets the quiet bit, so a signalling NaN comes out quiet. The payload goes
    // into the bits under it, which only the kIeee formats leave free.
    o.pattern = NaNPattern(negative) | (f_.nan == NaNKind::kIeee ? payload : 0);
    return o;
  }

  // A finite value, a = |x| exactly in a double, x's sign apart.
  Outcome Round(bool negative, double a, Rounding r, bool saturate) const {
    Outcome o;
    // Tested before anything else, so the direction and saturation make no difference: -4 into
    // kFloat8E8M0FNU is the NaN 0xFF with only invalid raised, and so is -0.
    if (negative && !f_.sign) {
      o.invalid = true;
      o.pattern = NaNPattern(false);
      return o;
    }
    const bool hasZero = f_.subnormals;
    // The sign of a zero result. In the kNegativeZero formats the sign bit alone is the NaN, so a
    // negative value that rounds to zero has to give +0.
    const uint32_t sign = negative && f_.nan != NaNKind::kNegativeZero ? signBit_ : 0;
    if (a == 0) {
      if (!hasZero) {
        o.invalid = true;
        o.pattern = NaNPattern(negative);
        return o;
      }
      o.pattern = sign;
      return o;
    }
    // Neighbours: lower <= a <= upper, index -1 for "zero, which the format
    // lacks", list size for "one unit beyond the largest".
    const int n = static_cast<int>(list_.size());
    // Index of the first value not below a. The comparison is made on approx, which is exact, so
    // it agrees with the order of the rationals the list was sorted by.
    int upper = static_cast<int>(std::lower_bound(list_.begin(), list_.end(), a,
                                                  [](const Entry& e, double v) { return e.approx < v; }) -
                                 list_.begin());
    const double upperValue = upper < n ? list_[upper].approx : beyond_;
    // An exact value keeps inexact false, which also keeps the underflow test below from applying.
    bool exact = upper < n && list_[upper].approx == a;
    int chosen;
    if (exact) {
      chosen = upper;
    } else if (upper == n && a >= beyond_) {
      // A value equal to the unit beyond comes here too: it is above the largest value in
      // whichever direction it is rounded, so overflow is raised even when the result is the
      // largest value.
      chosen = n;  // past the unit beyond: overflow in every direction that goes up
      o.overflow = true;
      o.inexact = true;
      if (!TowardInfinity(r, negative)) {
        o.pattern = Largest(negative);
        return o;
      }
      // Only the pattern is taken. Infinity() may raise invalid for a format without infinities,
      // but a finite value that is too large reports overflow and inexact: 500 into kFloat8E4M3FN
      // gives 0x7F with just those two.
      const Outcome inf = Infinity(negative, saturate);
      o.pattern = inf.pattern;
      return o;
    } else {
      // This is -1 when a lies below the smallest value of a format without zero, and the last
      // index when a lies between the largest value and the unit beyond.
      const int lower = upper - 1;
      const double lowerValue = lower >= 0 ? list_[lower].approx : 0.0;
      const int64_t lowerSignificand = lower >= 0 ? list_[lower].significand : 0;
      const int64_t upperSignificand = upper < n ? list_[upper].significand : beyondSignificand_;
      // Take 464 in kFloat8E4M3FN: the neighbours are 448 (significand 14) and 480 (15), and mid
      // is 464. The tie goes to the even 14, so nearest-even gives 448 with no overflow, while
      // nearest-away goes to the unit beyond and overflows.
      const double mid = (lowerValue + upperValue) / 2;  // exact: two neighbours of a few bits
      const bool up = GoesUp(r, negative, a, mid, TieGoesUp(lowerSignificand, upperSignificand));
      chosen = up ? upper : lower;
      o.inexact = true;
    }
    // Tininess after rounding with an unbounded exponent range.
    const double smallestNormal = std::ldexp(1.0, emin_);
    // Underflow needs both an inexact result and tininess, so a subnormal reached exactly raises
    // nothing.
    if (o.inexact && a < smallestNormal) {
      bool tiny = true;
      // Below half the smallest normal value, rounding at full precision can at most reach the
      // next power of two, which is still below the smallest normal. Only the binade just under it
      // needs the second rounding.
      if (a >= smallestNormal / 2) {
        // Full precision in that binade has half the spacing of the subnormals. In kFloat8E5M2 it
        // is 2^-17, and the smallest normal 2^-14 is 8 units. 7.75 units round to 8 and are not
        // tiny. 7.25 units round to 7 and are tiny, although the delivered result, 3.625 subnormal
        // steps rounded to 4, is the smallest normal.
        const double spacing = std::ldexp(1.0, emin_ - 1 - f_.mantissaBits);
        const double floorUnits = std::floor(a / spacing);
        const double units = a / spacing;
        // On the grid of that precision there is nothing to round.
        const bool up = units != floorUnits &&
                        GoesUp(r, negative, units, floorUnits + 0.5, TieGoesUp(static_cast<int64_t>(floorUnits), static_cast<int64_t>(floorUnits) + 1));
        tiny = (up ? floorUnits + 1 : floorUnits) * spacing < smallestNormal;
      }
      o.underflow = tiny;
    }
    // The value lay under the unit beyond but rounded up to it, as 470 does in kFloat8E4M3FN to
    // nearest, being above 464.
    if (chosen == n) {
      o.overflow = true;
      if (!TowardInfinity(r, negative)) {
        o.pattern = Largest(negative);
      } else {
        // With saturation this is the largest value, otherwise an infinity, a NaN or, in the kNone
        // formats, again the largest value. As above, the invalid flag of Infinity() is not
        // carried over.
        o.pattern = Infinity(negative, saturate).pattern;
      }
      return o;
    }
    // Inexact and underflow stay set beside invalid: 1e-40 into kFloat8E8M0FNU raises all three.
    if (chosen < 0) {  // rounded to the zero the format does not have
      o.invalid = true;
      o.pattern = NaNPattern(negative);
      return o;
    }
    // Pattern 0 is zero in the signed formats, where the sign has to follow the rule for -0. In
    // kFloat8E8M0FNU it is 2^-127, and the test does no harm because sign is 0 there.
    o.pattern = list_[chosen].pattern == 0 ? sign : ((negative ? signBit_ : 0) | list_[chosen].pattern);
    return o;
  }

 private:
  ModelFormat f_;
  std::vector<Entry> list_;
  uint32_t signBit_ = 0;
  int64_t beyondSignificand_ = 0;
  double beyond_ = 0;
  int emin_ = 0;
};

// ---------------------------------------------------------------- every pattern of every narrow format

std::string ClassName(const Decoded& d, const mpq_class& v) {
  // These strings must match what inspect::NumberClassName returns. Zero is tested before
  // subnormal, and v matters only for finite patterns.
  switch (d.kind) {
    case Kind::kInfinity: return "infinity";
    case Kind::kQuietNaN: return "quiet-nan";
    case Kind::kSignallingNaN: return "signalling-nan";
    case Kind::kLoneNaN: return "nan";
    case Kind::kFinite: break;
  }
  return v == 0 ? "zero" : d.subnormal ? "subnormal" : "normal";
}

std::string Text(const inspect::Decimal& d) { return inspect::ToScientific(d); }

// The shortest decimal in the interval of values that read back to the
// pattern (half a gap either way, a midpoint inside when its tie goes to
// the pattern; the range taken as unbounded), nearest to the value, the
// even last digit on a tie.
inspect::Decimal ModelShortest(const Model& model, size_t index, bool negative) {
  // Tries one digit, then two, and so on, until a decimal falls inside the interval. For 448 in
  // kFloat8E4M3FN the interval is 432 to 464. With one digit, 400 and 500 are both outside; with
  // two, 440 and 450 are inside, and 450 is nearer, so the answer is 4.5e2.
  const std::vector<Entry>& list = model.list();
  const Entry& e = list[index];
  // The smallest value of a format without zero uses 0 as its lower neighbour, just as
  // Model::Round does.
  const mpq_class lowerValue = index > 0 ? list[index - 1].value : mpq_class(0);
  const int64_t lowerSignificand = index > 0 ? list[index - 1].significand : 0;
  const mpq_class upperValue = index + 1 < list.size()
                                   ? list[index + 1].value
                                   : mpq_class(mpz_class(static_cast<long>(e.significand + 1))) * Power2(e.exponent);
  const int64_t upperSignificand = index + 1 < list.size() ? list[index + 1].significand : e.significand + 1;
  const mpq_class low = (lowerValue + e.value) / 2, high = (e.value + upperValue) / 2;
  // At the low midpoint this value is the upper of the pair, at the high one the lower, hence the
  // negation below. For 448 the significands are 13, 14 and 15: both ties go to the even 14, so
  // both ends belong to the interval.
  const bool lowIn = TieGoesUp(lowerSignificand, e.significand);
  const bool highIn = !TieGoesUp(e.significand, upperSignificand);
  auto inside = [&](const mpq_class& q) { return (q > low || (lowIn && q == low)) && (q < high || (highIn && q == high)); };
  const inspect::Decimal exact = ExactDecimal(false, e.value);
  // The loop ends at the latest when n reaches the digit count of the exact value, because below
  // is then the value itself.
  for (int n = 1;; ++n) {
    // The n-digit decimals just below and just above the value.
    const int64_t scale = exact.exponent - n + 1;
    mpz_class ten = 10, power;
    mpz_pow_ui(power.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(scale < 0 ? -scale : scale));
    const mpq_class unit = scale < 0 ? mpq_class(1) / mpq_class(power) : mpq_class(power);
    mpq_class units = e.value / unit;
    mpz_class below;
    // The quotient is rounded down, so below and below + 1 enclose the value. If a decimal of this
    // length is inside the interval, one of these two is as well.
    mpz_fdiv_q(below.get_mpz_t(), units.get_num_mpz_t(), units.get_den_mpz_t());
    struct Candidate {
      mpz_class digits;
      mpq_class value;
    };
    std::vector<Candidate> candidates;
    // The sum is converted explicitly because GMP's + yields an expression object, and both
    // elements of the braced list need the same type.
    for (const mpz_class& c : {below, mpz_class(below + 1)}) {
      const mpq_class value = mpq_class(c) * unit;
      if (c > 0 && inside(value)) candidates.push_back({c, value});
    }
    if (candidates.empty()) continue;
    const Candidate* best = &candidates[0];
    // With both inside, the nearer one wins, and at equal distance the one whose last digit is
    // even.
    if (candidates.size() == 2) {
      const mpq_class d0 = abs(candidates[0].value - e.value), d1 = abs(candidates[1].value - e.value);
      if (d1 < d0 || (d1 == d0 && mpz_even_p(candidates[1].digits.get_mpz_t()))) best = &candidates[1];
    }
    inspect::Decimal d{negative, best->digits.get_str(), 0};
    int64_t last = scale;
    // below + 1 can carry into a new digit. Digits 10 at scale 2 become 1 with last = 3, and the
    // exponent is 3 + 1 - 1 = 3, still 1000.
    while (d.digits.size() > 1 && d.digits.back() == '0') {
      d.digits.pop_back();
      ++last;
    }
    d.exponent = last + static_cast<int64_t>(d.digits.size()) - 1;
    return d;
  }
}

// Checks the model first against the extremes in its table, then the library against the model on
// every pattern. The results for a pattern are gathered in ok, so that one failure message can
// show them side by side.
TEST(NarrowFormatTest, EveryPatternAgainstTheModel) {
  for (const ModelFormat& f : kModels) {
    const inspect::Format& format = inspect::GetFormat(f.id);
    SCOPED_TRACE(format.name);
    const Model model(f);
    // The published extremes.
    EXPECT_EQ(model.list().back().value, Rational(f.largest));
    const std::vector<Entry>& list = model.list();
    // Where there is a zero it is entry 0, and the smallest positive value follows it.
    const size_t firstPositive = f.subnormals ? 1 : 0;
    if (f.smallestSubnormal[0] != '\0') {
      EXPECT_EQ(list[firstPositive].value, Rational(f.smallestSubnormal));
    }
    const auto normal = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
      const Decoded d = Decode(f, e.pattern);
      return e.value != 0 && !d.subnormal;
    });
    // An assertion and not an expectation, because the iterator is dereferenced next.
    ASSERT_NE(normal, list.end());
    EXPECT_EQ(normal->value, Rational(f.smallestNormal));

    int mismatches = 0;
    for (uint32_t p = 0; p < (1u << f.width); ++p) {
      const inspect::Pattern pattern{0, p};
      const Decoded d = Decode(f, p);
      const mpq_class v = d.kind == Kind::kFinite ? Magnitude(d) : mpq_class(0);
      const inspect::Fields fields = inspect::DescribeFields(format, pattern);
      bool ok = ClassName(d, v) == inspect::NumberClassName(fields.numberClass);
      const inspect::Decimal exact = inspect::ExactValue(format, pattern);
      // Both start as the pattern itself, which is the answer for a NaN, for an infinity moving
      // outwards and for the largest value of a format without infinity.
      inspect::Pattern up{0, p}, down{0, p};
      std::string modelText;
      if (d.kind == Kind::kFinite) {
        ok = ok && Text(exact) == Text(ExactDecimal(d.negative, v));
        // Found by value and not by pattern, since negative patterns are not in the list. For a
        // negative number this is the entry of its magnitude.
        const size_t index = static_cast<size_t>(
            std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.value == v; }) - list.begin());
        const inspect::Decimal shortest = inspect::ShortestValue(format, pattern);
        const inspect::Decimal modelShortest = v == 0 ? ExactDecimal(d.negative, v) : ModelShortest(model, index, d.negative);
        ok = ok && Text(shortest) == Text(modelShortest);
        modelText = Text(ExactDecimal(d.negative, v)) + " shortest " + Text(modelShortest);
        // The round trip must restore the very pattern, so the sign of a -0 has to survive the
        // text as well.
        const inspect::ReadResult back = inspect::ReadNumber(Text(shortest), format, Rounding::kNearestEven);
        // Reading gives the canonical zero: +0 where there is no -0.
        ok = ok && back.pattern.low == p;
        modelText += " reads back 0x" + std::to_string(back.pattern.low);
        // Neighbours by value: the next value up and down in the list, a
        // zero keeping the sign it is reached from where -0 exists.
        const uint32_t sb = model.signBit();
        // Stepping up from the smallest negative value, 0x81, gives 0x80 in kFloat8E4M3FN but 0x00
        // in kFloat8E4M3FNUZ, where 0x80 is the NaN.
        const uint32_t negZero = f.nan == NaNKind::kNegativeZero ? 0 : sb;
        auto signed_ = [&](size_t i, bool neg) {
          if (list[i].value == 0) return neg ? negZero : 0u;
          return (neg ? sb : 0u) | list[i].pattern;
        };
        const uint32_t inf = ((1u << f.exponentBits) - 1) << f.mantissaBits;
        // One step away from zero. Past the largest value comes infinity if there is one;
        // otherwise the pattern stays where it is.
        auto away = [&](bool neg) -> uint32_t {
          if (index + 1 < list.size()) return signed_(index + 1, neg);
          return f.infinity ? ((neg ? sb : 0u) | inf) : p;
        };
        // One step toward zero. At index 0 there is nothing lower, so the smallest value of
        // kFloat8E8M0FNU stays put.
        auto toward = [&](bool neg) -> uint32_t { return index > 0 ? signed_(index - 1, neg) : p; };
        // Both zeros step to the smallest value of either sign, so -0 going up gives the smallest
        // positive value and not +0.
        if (v == 0) {
          up.low = signed_(1, false);
          down.low = f.sign ? signed_(1, true) : p;
        } else {
          // For a negative number, up in value means toward zero in magnitude, so the two helpers
          // change places.
          up.low = d.negative ? toward(true) : away(false);
          down.low = d.negative ? away(true) : toward(false);
        }
      } else {
        ok = ok && exact.digits.empty();
        // Moving inwards from an infinity gives the largest finite value of the same sign.
        if (d.kind == Kind::kInfinity) {
          const uint32_t largest = list.back().pattern | (d.negative ? model.signBit() : 0);
          up.low = d.negative ? largest : p;
          down.low = d.negative ? p : largest;
        }
      }
      ok = ok && inspect::NextUp(format, pattern) == up && inspect::NextDown(format, pattern) == down;
      // Back up into binary32, which holds every value of these exactly: the
      // same value and no flag; a NaN a quiet NaN of its sign, an infinity one.
      inspect::Flags upFlags;
      const inspect::Format& single = inspect::GetFormat(FormatId::kBinary32);
      const inspect::Pattern wide = inspect::ConvertPattern(format, pattern, single, Rounding::kNearestEven, &upFlags);
      const std::string wideClass = inspect::NumberClassName(inspect::DescribeFields(single, wide).numberClass);
      // Covers quiet, signalling and lone NaNs; each must become a quiet binary32 NaN. The sign
      // compared below is the raw sign bit, so the 0x80 NaN of the kNegativeZero formats is
      // expected to come out negative.
      const bool nan = d.kind != Kind::kFinite && d.kind != Kind::kInfinity;
      ok = ok && !upFlags.inexact && !upFlags.underflow && !upFlags.overflow && !upFlags.noEncoding &&
           upFlags.invalid == (d.kind == Kind::kSignallingNaN) &&
           (wide.low >> 31 != 0) == d.negative &&
           (d.kind == Kind::kFinite ? Text(inspect::ExactValue(single, wide)) == Text(ExactDecimal(d.negative, v))
                                    : wideClass == (nan ? "quiet-nan" : "infinity"));
      // Every mismatch is counted, but only the first five of a format are printed.
      if (!ok && ++mismatches <= 5) {
        ADD_FAILURE() << std::hex << "pattern 0x" << p << ": class " << inspect::NumberClassName(fields.numberClass)
                      << " model " << ClassName(d, v) << " " << modelText << ", exact " << Text(exact) << ", shortest "
                      << Text(inspect::ShortestValue(format, pattern)) << ", up 0x"
                      << inspect::NextUp(format, pattern).low << " model 0x" << up.low << ", down 0x"
                      << inspect::NextDown(format, pattern).low << " model 0x" << down.low;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// ---------------------------------------------------------------- conversions into them

// Sources: IEEE formats up to binary32 taken apart by the model too.
struct Source {
  FormatId id;
  // The bias is not stored, since ModelConvert derives it from exponentBits: 15 for five bits, 127
  // for eight.
  int width, exponentBits, mantissaBits;
};
constexpr Source kHalf{FormatId::kBinary16, 16, 5, 10};
constexpr Source kBrain{FormatId::kBfloat16, 16, 8, 7};
constexpr Source kSingle{FormatId::kBinary32, 32, 8, 23};

// Takes the source pattern apart and hands it to the matching rule of the model: Infinity, NaN or
// Round.
Outcome ModelConvert(const Model& model, const Source& s, uint32_t p, Rounding r, bool saturate) {
  const bool negative = (p >> (s.width - 1)) != 0;
  const uint32_t e = (p >> s.mantissaBits) & ((1u << s.exponentBits) - 1);
  const uint32_t m = p & ((1u << s.mantissaBits) - 1);
  const int bias = (1 << (s.exponentBits - 1)) - 1;
  if (e == (1u << s.exponentBits) - 1) {
    if (m == 0) return model.Infinity(negative, saturate);
    const bool signalling = (m >> (s.mantissaBits - 1)) == 0;
    // The quiet bit takes one mantissa bit, so this is 0 with one mantissa bit and -1 with none.
    // The test on kept avoids shifting by a wrong amount in those cases.
    const int targetPayloadBits = model.format().mantissaBits - 1;
    const uint32_t payload = m & ((1u << (s.mantissaBits - 1)) - 1);
    // The top payload bits are kept and the low ones dropped. The binary32 NaN 0x7FA00000 has
    // payload 0x200000; shifted right by 22 - 1 = 21 that is 1, so kFloat8E5M2 gets 0x7E | 1 =
    // 0x7F, with invalid because the source was signalling.
    const uint32_t kept = targetPayloadBits > 0 ? payload >> (s.mantissaBits - 1 - targetPayloadBits) : 0;
    return model.NaN(negative, kept, signalling);
  }
  // A double holds every binary32 value exactly, subnormals included, so the only rounding is the
  // one in Model::Round.
  const double a = e == 0 ? std::ldexp(static_cast<double>(m), 1 - bias - s.mantissaBits)
                          : std::ldexp(static_cast<double>(m + (1u << s.mantissaBits)), static_cast<int>(e) - bias - s.mantissaBits);
  return model.Round(negative, a, r, saturate);
}

// Binary32 patterns weighted to where the narrow formats have their edges:
// exponents near 1, at the ends of the range, and fractions near a tie.
uint32_t EdgeWeighted(std::mt19937_64& random) {
  // Separate bit ranges of one draw choose the kind of exponent, the tie position, the nudge and
  // the sign; the fraction comes from a second draw. The callers use fixed seeds, so a failing
  // pattern comes back on the next run.
  const uint64_t r = random();
  uint32_t exponent;
  switch (r % 5) {
    case 0: exponent = static_cast<uint32_t>((r >> 8) % 256); break;
    case 1: {
      constexpr uint32_t kEnds[] = {0, 1, 2, 253, 254, 255};
      exponent = kEnds[(r >> 8) % 6];
      break;
    }
    // Three draws in five: biased exponents 95 to 146, that is 2^-32 to 2^19, which spans the
    // range of the narrow formats other than kFloat8E8M0FNU. That one relies on the two cases
    // above for its far ends.
    default: exponent = static_cast<uint32_t>(127 - 32 + static_cast<int>((r >> 8) % 52)); break;
  }
  uint32_t fraction = static_cast<uint32_t>(random()) & 0x7FFFFF;
  if ((r >> 20) % 2 == 0) {
    // A tie, or one unit either side of it, at some bit.
    const int k = static_cast<int>((r >> 24) % 23);
    // Clears bit k and everything below it, so that setting bit k alone makes an exact tie for a
    // format that keeps the bits above. With k = 20 two fraction bits remain, a tie for
    // kFloat8E5M2.
    const uint32_t high = fraction & ~((2u << k) - 1) & 0x7FFFFF;
    constexpr int kNudge[] = {0, 1, -1};
    // The -1 becomes 2^32 - 1 as an unsigned number, and adding it wraps round to a subtraction of
    // one.
    fraction = (high | (1u << k)) + static_cast<uint32_t>(kNudge[(r >> 32) % 3]);
    // A fraction of all ones plus one reaches 0x800000; without the mask it would spill into the
    // exponent field.
    fraction &= 0x7FFFFF;
  }
  return (static_cast<uint32_t>((r >> 40) & 1) << 31) | (exponent << 23) | fraction;
}

struct SweepResult {
  // Compared with the expected total at the end, so a sweep that covered less than it should
  // cannot pass unnoticed.
  long checked = 0;
  long mismatches = 0;
  std::string first;
};

// Compares one source pattern in ten ways, five directions with and without saturation. Only
// result is written, so threads may call this together as long as each passes its own.
void CheckOne(const Model& model, const inspect::Format& to, const Source& s, uint32_t p, SweepResult* result) {
  const inspect::Format& from = inspect::GetFormat(s.id);
  for (Rounding r : kDirections) {
    for (bool saturate : {false, true}) {
      const Outcome want = ModelConvert(model, s, p, r, saturate);
      inspect::Flags flags;
      const inspect::Pattern got = inspect::ConvertPattern(from, inspect::Pattern{0, p}, to, r, &flags, saturate);
      ++result->checked;
      // Without an encoding the low word is not compared, but the high word and the flags still
      // are.
      const bool same = want.encoded == !flags.noEncoding && (!want.encoded || got.low == want.pattern) &&
                        got.high == 0 && flags.inexact == want.inexact && flags.underflow == want.underflow &&
                        flags.overflow == want.overflow && flags.invalid == want.invalid;
      // The count is raised after the test, so only the first mismatch is written out as text.
      if (!same && result->mismatches++ == 0) {
        char text[256];
        std::snprintf(text, sizeof text, "%s 0x%x -> %s %s%s: got 0x%llx x%d u%d o%d i%d n%d, model 0x%x x%d u%d o%d i%d e%d",
                      from.name, p, to.name, inspect::RoundingName(r), saturate ? " saturating" : "",
                      static_cast<unsigned long long>(got.low), flags.inexact, flags.underflow, flags.overflow,
                      flags.invalid, flags.noEncoding, want.pattern, want.inexact, want.underflow, want.overflow,
                      want.invalid, want.encoded);
        result->first = text;
      }
    }
  }
}

TEST(NarrowFormatTest, ConversionsIntoEveryFormatAgainstTheModel) {
  // One thread a format; each thread's model is its own.
  std::vector<SweepResult> results(std::size(kModels));
  // The results vector has its full size before the first thread starts and does not grow
  // afterwards, so each thread can write to its own element without a lock.
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(kModels); ++i) {
    // i is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([i, &results] {
      const Model model(kModels[i]);
      const inspect::Format& to = inspect::GetFormat(kModels[i].id);
      // Both 16-bit formats are covered completely; binary32 is sampled instead.
      for (uint32_t p = 0; p < 0x10000; ++p) {
        CheckOne(model, to, kHalf, p, &results[i]);
        CheckOne(model, to, kBrain, p, &results[i]);
      }
      // The seed depends on the format, so each one gets its own run of binary32 patterns.
      std::mt19937_64 random(2026 + i);
      for (int n = 0; n < 1000000; ++n) CheckOne(model, to, kSingle, EdgeWeighted(random), &results[i]);
    });
  }
  // The results may be read only after every thread has finished; the expectations are therefore
  // made here and not in the threads.
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < std::size(kModels); ++i) {
    EXPECT_EQ(results[i].mismatches, 0) << inspect::GetFormat(kModels[i].id).name << ", first: " << results[i].first;
    // Two sources of 65536 patterns and a million more, ten checks each: 11310720 for every
    // format.
    EXPECT_EQ(results[i].checked, (2 * 0x10000 + 1000000) * 10);
  }
}

// ---------------------------------------------------------------- the published tables, as named rows

// Flags as letters: x inexact, u underflow, o overflow, i invalid, n no encoding.
std::string Letters(const inspect::Flags& f) {
  // The order is fixed, so the rows below must write their flags in this same order, "xui" and not
  // "uxi".
  std::string s;
  if (f.inexact) s += 'x';
  if (f.underflow) s += 'u';
  if (f.overflow) s += 'o';
  if (f.invalid) s += 'i';
  if (f.noEncoding) s += 'n';
  return s;
}

TEST(NarrowFormatTest, PublishedTableRows) {
  // These rows go through ReadNumber and so test the reading of text, always to nearest-even,
  // while the sweep above tests ConvertPattern. Hexadecimal texts state exact values: 0x0.ep-6 is
  // 14/16 * 2^-6, the 0.875 * 2^-6 of its row.
  const struct {
    const char* row;
    FormatId id;
    const char* text;
    bool saturate;
    uint32_t pattern;
    const char* flags;
    const char* numberClass;
  } kRows[] = {
      {"E4M3 largest normal S.1111.110 = 448", FormatId::kFloat8E4M3FN, "448", false, 0x7E, "", "normal"},
      {"E4M3 smallest normal S.0001.000 = 2^-6", FormatId::kFloat8E4M3FN, "0x1p-6", false, 0x08, "", "normal"},
      {"E4M3 largest subnormal S.0000.111 = 0.875 * 2^-6", FormatId::kFloat8E4M3FN, "0x0.ep-6", false, 0x07, "", "subnormal"},
      {"E4M3 smallest subnormal S.0000.001 = 2^-9", FormatId::kFloat8E4M3FN, "-0x1p-9", false, 0x81, "", "subnormal"},
      {"E4M3 NaN S.1111.111", FormatId::kFloat8E4M3FN, "nan", false, 0x7F, "", "nan"},
      {"E4M3 no infinity: inf is NaN", FormatId::kFloat8E4M3FN, "-inf", false, 0xFF, "i", "nan"},
      {"E4M3 no infinity: inf saturates to the largest", FormatId::kFloat8E4M3FN, "-inf", true, 0xFE, "i", "normal"},
      {"E4M3 overflow is NaN", FormatId::kFloat8E4M3FN, "500", false, 0x7F, "xo", "nan"},
      {"E4M3 overflow saturating", FormatId::kFloat8E4M3FN, "500", true, 0x7E, "xo", "normal"},
      {"E4M3 464 ties to 448", FormatId::kFloat8E4M3FN, "464", false, 0x7E, "x", "normal"},
      {"E4M3 -0 exists", FormatId::kFloat8E4M3FN, "-0", false, 0x80, "", "zero"},
      {"E5M2 largest normal S.11110.11 = 57344", FormatId::kFloat8E5M2, "57344", false, 0x7B, "", "normal"},
      {"E5M2 smallest normal S.00001.00 = 2^-14", FormatId::kFloat8E5M2, "0x1p-14", false, 0x04, "", "normal"},
      {"E5M2 smallest subnormal S.00000.01 = 2^-16", FormatId::kFloat8E5M2, "0x1p-16", false, 0x01, "", "subnormal"},
      {"E5M2 infinity S.11111.00", FormatId::kFloat8E5M2, "-inf", false, 0xFC, "", "infinity"},
      {"E5M2 NaN S.11111.{01,10,11}", FormatId::kFloat8E5M2, "nan", false, 0x7E, "", "quiet-nan"},
      {"E5M2 overflow is infinity", FormatId::kFloat8E5M2, "1e6", false, 0x7C, "xo", "infinity"},
      {"E5M2 overflow saturating", FormatId::kFloat8E5M2, "1e6", true, 0x7B, "xo", "normal"},
      {"E5M2 infinity saturating is the largest", FormatId::kFloat8E5M2, "-inf", true, 0xFB, "", "normal"},
      {"fnuz: NaN is 0x80", FormatId::kFloat8E4M3FNUZ, "nan", false, 0x80, "", "nan"},
      {"fnuz: -0 is +0", FormatId::kFloat8E4M3FNUZ, "-0", false, 0x00, "", "zero"},
      {"fnuz: a negative underflow to zero is +0", FormatId::kFloat8E5M2FNUZ, "-1e-30", false, 0x00, "xu", "zero"},
      {"e4m3fnuz largest 240", FormatId::kFloat8E4M3FNUZ, "240", false, 0x7F, "", "normal"},
      {"e4m3b11fnuz largest 30", FormatId::kFloat8E4M3B11FNUZ, "30", false, 0x7F, "", "normal"},
      {"e4m3 (IEEE) largest 240, infinity above", FormatId::kFloat8E4M3, "256", false, 0x78, "xo", "infinity"},
      {"e3m4 largest 15.5", FormatId::kFloat8E3M4, "15.5", false, 0x6F, "", "normal"},
      {"MX FP6 E2M3 largest S.11.111 = 7.5", FormatId::kFloat6E2M3FN, "7.5", false, 0x1F, "", "normal"},
      {"MX FP6 E2M3 smallest normal S.01.000 = 1", FormatId::kFloat6E2M3FN, "1", false, 0x08, "", "normal"},
      {"MX FP6 E2M3 smallest subnormal S.00.001 = 0.125", FormatId::kFloat6E2M3FN, "-0.125", false, 0x21, "", "subnormal"},
      {"MX FP6 E2M3 always saturates", FormatId::kFloat6E2M3FN, "100", false, 0x1F, "xo", "normal"},
      {"MX FP6 E2M3 infinity saturates, invalid", FormatId::kFloat6E2M3FN, "-inf", false, 0x3F, "i", "normal"},
      {"MX FP6 E2M3 NaN has no encoding", FormatId::kFloat6E2M3FN, "nan", false, 0, "in", ""},
      {"MX FP6 E3M2 largest S.111.11 = 28", FormatId::kFloat6E3M2FN, "28", false, 0x1F, "", "normal"},
      {"MX FP6 E3M2 smallest normal S.001.00 = 0.25", FormatId::kFloat6E3M2FN, "0.25", false, 0x04, "", "normal"},
      {"MX FP6 E3M2 smallest subnormal S.000.01 = 0.0625", FormatId::kFloat6E3M2FN, "0.0625", false, 0x01, "", "subnormal"},
      {"MX FP4 E2M1 largest S.11.1 = 6", FormatId::kFloat4E2M1FN, "6", false, 0x7, "", "normal"},
      {"MX FP4 E2M1 smallest normal S.01.0 = 1", FormatId::kFloat4E2M1FN, "-1", false, 0xA, "", "normal"},
      {"MX FP4 E2M1 smallest subnormal S.00.1 = 0.5", FormatId::kFloat4E2M1FN, "0.5", false, 0x1, "", "subnormal"},
      {"MX FP4 E2M1 5 ties to 4", FormatId::kFloat4E2M1FN, "5", false, 0x6, "x", "normal"},
      {"MX E8M0 NaN 0xFF", FormatId::kFloat8E8M0FNU, "nan", false, 0xFF, "", "nan"},
      {"MX E8M0 smallest 2^-127 = 0x00", FormatId::kFloat8E8M0FNU, "0x1p-127", false, 0x00, "", "normal"},
      {"MX E8M0 largest 2^127 = 0xFE", FormatId::kFloat8E8M0FNU, "0x1p127", false, 0xFE, "", "normal"},
      {"MX E8M0 1 = 0x7F", FormatId::kFloat8E8M0FNU, "1", false, 0x7F, "", "normal"},
      {"E8M0: 1.5 ties up to 2", FormatId::kFloat8E8M0FNU, "1.5", false, 0x80, "x", "normal"},
      {"E8M0: zero has no encoding, NaN", FormatId::kFloat8E8M0FNU, "0", false, 0xFF, "i", "nan"},
      {"E8M0: a negative value is NaN", FormatId::kFloat8E8M0FNU, "-4", true, 0xFF, "i", "nan"},
      {"E8M0: overflow is NaN", FormatId::kFloat8E8M0FNU, "0x1p128", false, 0xFF, "xo", "nan"},
      {"E8M0: overflow saturating", FormatId::kFloat8E8M0FNU, "0x1p128", true, 0xFE, "xo", "normal"},
      {"E8M0: below 2^-128 rounds to no zero: NaN", FormatId::kFloat8E8M0FNU, "1e-40", false, 0xFF, "xui", "nan"},
      {"tf32 1/3 keeps 10 fraction bits", FormatId::kTf32, "0.3333333333", false, 0x3EAAA000, "x", "normal"},
      {"tf32 largest finite", FormatId::kTf32, "0x1.ffcp127", false, 0x7F7FE000, "", "normal"},
      {"tf32 infinity", FormatId::kTf32, "1e39", false, 0x7F800000, "xo", "infinity"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.row);
    const inspect::Format& format = inspect::GetFormat(row.id);
    const inspect::ReadResult r = inspect::ReadNumber(row.text, format, Rounding::kNearestEven, row.saturate);
    // Even texts whose result is a NaN or has no encoding must read without an error; what
    // happened to the value is told by the flags.
    ASSERT_EQ(r.error, inspect::ReadError::kNone);
    EXPECT_EQ(Letters(r.flags), row.flags);
    // There is no pattern to look at, so the 0 and the empty class in such a row are only fillers.
    if (r.flags.noEncoding) continue;
    EXPECT_EQ(r.pattern.low, row.pattern);
    EXPECT_STREQ(inspect::NumberClassName(inspect::DescribeFields(format, r.pattern).numberClass), row.numberClass);
  }
}

TEST(NarrowFormatTest, NamesPatternsAndUnusedBits) {
  // The short name means the variant without infinities, kFloat8E4M3FN, and not kFloat8E4M3.
  EXPECT_EQ(inspect::FindFormat("E4M3")->id, FormatId::kFloat8E4M3FN);
  EXPECT_EQ(inspect::FindFormat("fp8-e5m2")->id, FormatId::kFloat8E5M2);
  EXPECT_EQ(inspect::FindFormat("TF32")->id, FormatId::kTf32);
  // The addresses are compared, so a lookup has to return the table's own entry and not an equal
  // one elsewhere.
  for (const inspect::Format& f : inspect::MachineLearningFormats()) EXPECT_EQ(inspect::FindFormat(f.name), &f);
  // The digit count follows the width, two for a 6-bit format and one for a 4-bit one, and bits
  // above the width must be zero: 0x40 sets bit 6 of a 6-bit format. In tf32 the unused bits are
  // the low 13, so 3F802000 (bit 13) is accepted and 3F801000 (bit 12) refused.
  const struct {
    FormatId id;
    const char* text;
    inspect::ReadError error;
    uint32_t pattern;
    const char* hex;
  } kCases[] = {
      {FormatId::kFloat6E2M3FN, "3F", inspect::ReadError::kNone, 0x3F, "3F"},
      {FormatId::kFloat6E2M3FN, "0x40", inspect::ReadError::kUnusedBits, 0, ""},
      {FormatId::kFloat6E2M3FN, "123", inspect::ReadError::kWrongLength, 0, ""},
      {FormatId::kFloat4E2M1FN, "7", inspect::ReadError::kNone, 0x7, "7"},
      {FormatId::kFloat4E2M1FN, "10", inspect::ReadError::kWrongLength, 0, ""},
      {FormatId::kFloat8E4M3FN, "7e", inspect::ReadError::kNone, 0x7E, "7E"},
      {FormatId::kTf32, "3F80_2000", inspect::ReadError::kNone, 0x3F802000, "3F802000"},
      {FormatId::kTf32, "3F801000", inspect::ReadError::kUnusedBits, 0, ""},
  };
  for (const auto& c : kCases) {
    const inspect::Format& format = inspect::GetFormat(c.id);
    SCOPED_TRACE(std::string(format.name) + " " + c.text);
    const inspect::PatternResult r = inspect::ReadPatternHex(c.text, format);
    EXPECT_EQ(r.error, c.error);
    if (c.error != inspect::ReadError::kNone) continue;
    EXPECT_EQ(r.pattern.low, c.pattern);
    EXPECT_EQ(inspect::PatternHex(format, r.pattern), c.hex);
  }
  // The bytes are given lowest first, so 00 60 80 3F is the word 3F806000. The second text makes
  // 3F801000, which sets an unused bit.
  const inspect::PatternResult bytes = inspect::ReadPatternBytes("00 60 80 3F", inspect::GetFormat(FormatId::kTf32), true);
  EXPECT_EQ(bytes.error, inspect::ReadError::kNone);
  EXPECT_EQ(bytes.pattern.low, 0x3F806000u);
  EXPECT_EQ(inspect::ReadPatternBytes("00 10 80 3F", inspect::GetFormat(FormatId::kTf32), true).error,
            inspect::ReadError::kUnusedBits);
}

// ---------------------------------------------------------------- tf32

// binary32 rounded to 10 fraction bits on the word itself: the low 13 bits
// decide, a carry runs into the exponent (to infinity at the top). Tininess
// after rounding: below 2^-126, unless a value just below rounds up to it at
// 11 bits with an unbounded range (decided on the low 12 bits there).
Outcome Tf32FromSingle(uint32_t w, Rounding r) {
  Outcome o;
  const bool negative = (w >> 31) != 0;
  const uint32_t u = w & 0x7FFFFFFF;
  if (u >= 0x7F800000) {
    // The quiet bit is set before the low bits are cut off. A NaN with its payload only in the low
    // 13 bits, such as 0x7F801FFF, would otherwise turn into the infinity 0x7F800000; this way it
    // becomes 0x7FC00000.
    o.pattern = u == 0x7F800000 ? w : ((w | 0x00400000) & 0xFFFFE000);
    o.invalid = u > 0x7F800000 && (u & 0x00400000) == 0;
    return o;
  }
  // Returns 1 when the magnitude has to go up by one unit. kept is the truncated word and low the
  // part dropped, with half its midpoint. It serves both the result, with 13 bits dropped, and the
  // tininess test, with 12.
  auto increment = [&](uint32_t kept, uint32_t low, uint32_t half) -> uint32_t {
    switch (r) {
      case Rounding::kNearestEven: return low > half || (low == half && (kept & 1)) ? 1 : 0;
      case Rounding::kNearestAway: return low >= half ? 1 : 0;
      case Rounding::kTowardZero: return 0;
      case Rounding::kUp: return !negative && low != 0 ? 1 : 0;
      case Rounding::kDown: return negative && low != 0 ? 1 : 0;
    }
    return 0;
  };
  const uint32_t low = u & 0x1FFF;
  // Adding to the whole word lets a full fraction carry into the exponent. 0x3FFFF000 gives
  // 0x1FFFF with low = 0x1000, a tie with an odd kept part, so nearest-even goes to 0x20000 << 13
  // = 0x40000000, which is 2.
  const uint32_t rounded = ((u >> 13) + increment(u >> 13, low, 0x1000)) << 13;
  o.inexact = low != 0;
  // Set only when the rounding carried past the largest value. 0x7F7FFFFF toward zero becomes
  // 0x7F7FE000, inexact without overflow.
  o.overflow = rounded >= 0x7F800000;
  o.pattern = (w & 0x80000000) | rounded;
  if (o.overflow) {
    const bool toInfinity = r == Rounding::kNearestEven || r == Rounding::kNearestAway ||
                            (r == Rounding::kUp && !negative) || (r == Rounding::kDown && negative);
    o.pattern = (w & 0x80000000) | (toInfinity ? 0x7F800000u : 0x7F7FE000u);
  }
  bool tiny = u < 0x00800000;
  // From 2^-127 up to 2^-126, full precision has one bit more than the subnormal grid, hence 12
  // bits dropped and not 13. To nearest-even, 0x007FF800 rounds up to 2^-126 and is not tiny.
  // 0x007FF400 stays at 0x007FF000 and is tiny, although the delivered pattern is the smallest
  // normal, 0x00800000.
  if (u >= 0x00400000 && u < 0x00800000) {
    tiny = (((u >> 12) + increment(u >> 12, u & 0xFFF, 0x800)) << 12) < 0x00800000;
  }
  o.underflow = tiny && o.inexact;
  return o;
}

// Both pointers belong to the caller, one pair for each thread in the full sweep, so nothing is
// shared here.
void CheckTf32(uint32_t w, Rounding r, long* mismatches, std::string* first) {
  const Outcome want = Tf32FromSingle(w, r);
  inspect::Flags flags;
  const inspect::Pattern got = inspect::ConvertPattern(inspect::GetFormat(FormatId::kBinary32), inspect::Pattern{0, w},
                                                       inspect::GetFormat(FormatId::kTf32), r, &flags);
  const bool same = got.low == want.pattern && got.high == 0 && flags.inexact == want.inexact &&
                    flags.underflow == want.underflow && flags.overflow == want.overflow &&
                    flags.invalid == want.invalid && !flags.noEncoding;
  // As in CheckOne, only the first mismatch is kept as text and the others are counted.
  if (!same && (*mismatches)++ == 0) {
    char text[160];
    std::snprintf(text, sizeof text, "0x%08x %s: got 0x%08llx %s, want 0x%08x", w, inspect::RoundingName(r),
                  static_cast<unsigned long long>(got.low), Letters(flags).c_str(), want.pattern);
    *first = text;
  }
}

TEST(NarrowFormatTest, Tf32AgreesWithSingleRoundedToTenFractionBits) {
  std::mt19937_64 random(32);
  long mismatches = 0;
  std::string first;
  for (int n = 0; n < 1000000; ++n) {
    const uint32_t w = EdgeWeighted(random);
    for (Rounding r : kDirections) CheckTf32(w, r, &mismatches, &first);
  }
  EXPECT_EQ(mismatches, 0) << first;
}

// Every binary32 pattern once, the direction going round with the pattern.
TEST(SweepNarrowFormatTest, Tf32EveryBinary32Pattern) {
  // hardware_concurrency may return 0 when the number is not known, so the count is held between 1
  // and 12.
  const unsigned threads = std::max(1u, std::min(12u, std::thread::hardware_concurrency()));
  std::vector<long> mismatches(threads);
  std::vector<std::string> first(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([t, threads, &mismatches, &first] {
      // Thread t takes every pattern that leaves remainder t when divided by threads, so each is
      // visited once. The counter has 64 bits because a 32-bit one would wrap to 0 before reaching
      // the limit and the loop would not end.
      for (uint64_t w = t; w < (uint64_t{1} << 32); w += threads) {
        CheckTf32(static_cast<uint32_t>(w), kDirections[w % 5], &mismatches[t], &first[t]);
      }
    });
  }
  for (std::thread& th : pool) th.join();
  // Read only after the joins above, which make the threads' writes visible here.
  for (unsigned t = 0; t < threads; ++t) EXPECT_EQ(mismatches[t], 0) << first[t];
}

}  // namespace
