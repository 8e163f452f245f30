// The shortest decimal that reads back to a pattern, for every format, by
// one algorithm over the format description (docs/shortest.md derives it):
//   Step 1: decode the value m * 2^e, canonical, and the interval that
//           reads back to it.
//   Step 2: divide the interval by 10^s, where 10^s <= 2^e < 10^(s+1),
//           with a truncated power of five.
//   Step 3: a multiple of 10^(s+1) in the interval is the answer (at most
//           one fits); else the integer nearest the value at 10^s.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "big_int.h"
#include "binary_value.h"
#include "decimal_digits.h"
#include "decimal_wide.h"
#include "inspect.h"
#include "logarithms.h"
#include "pow5_table.h"
#include "shortest.h"

namespace inspect {

// The one-word path's steps are inlined into one body for each format; the
// page's module keeps them apart, for its size.
#if defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
#define QUENVAR_STEP inline
#else
#define QUENVAR_STEP __attribute__((always_inline)) inline
#endif

namespace {

// The few operations the steps below need, for UInt128 and (on the
// one-word path) for a word alike.
UInt128 Plus(UInt128 x, uint64_t k) { return Add(x, UInt128{0, k}); }
UInt128 Minus(UInt128 x, uint64_t k) { return Subtract(x, UInt128{0, k}); }
bool IsNought(UInt128 x) { return IsZero(x); }
bool IsOdd(UInt128 x) { return (x.low & 1) != 0; }
#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
UInt128 Plus(UInt128 x, UInt128 y) { return Add(x, y); }
UInt128 Minus(UInt128 x, UInt128 y) { return Subtract(x, y); }
uint64_t Plus(uint64_t x, uint64_t k) { return x + k; }
uint64_t Minus(uint64_t x, uint64_t k) { return x - k; }
bool IsNought(uint64_t x) { return x == 0; }
bool IsOdd(uint64_t x) { return (x & 1) != 0; }
uint32_t Plus(uint32_t x, uint64_t k) { return static_cast<uint32_t>(x + k); }
uint32_t Minus(uint32_t x, uint64_t k) { return static_cast<uint32_t>(x - k); }
bool IsNought(uint32_t x) { return x == 0; }
bool IsOdd(uint32_t x) { return (x & 1) != 0; }
#endif

#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
// ---------------------------------------------------------------- powers of five

// 5^q ~ word * 2^exponent: three words, lowest first, the top bit set, cut
// toward zero (never above 5^q, less than 2^-181 of it below).
struct WidePower {
  uint64_t word[3];
  int64_t exponent;
};

// The top three words of an n-word product (lowest first) times 2^exponent,
// from its highest set bit down, cut toward zero.
// Example: {0, 0, 0, 1}, exponent 0 -> word {0, 0, 2^63}, exponent 1.
WidePower TopWords(const uint64_t* product, int n, int64_t exponent) {
  int top = n - 1;
  while (product[top] == 0) --top;
  const int zeros = CountLeadingZeros(product[top]);
  WidePower power;
  for (int i = 0; i < 3; ++i) {
    const int at = top - 2 + i;  // the word that lands in word[i]
    const uint64_t high = at >= 0 ? product[at] : 0;
    const uint64_t low = at >= 1 ? product[at - 1] : 0;
    power.word[i] = zeros == 0 ? high : (high << zeros) | (low >> (64 - zeros));
  }
  power.exponent = exponent + 64 * (top - 2) - zeros;
  return power;
}

WidePower TimesWord(const WidePower& a, uint64_t b) {
  uint64_t product[4];
  uint64_t carry = 0;
  for (int i = 0; i < 3; ++i) {
    const UInt128 part = Add(Multiply64x64(a.word[i], b), UInt128{0, carry});
    product[i] = part.low;
    carry = part.high;
  }
  product[3] = carry;
  return TopWords(product, 4, a.exponent);
}

// 5^q from the wide reader's powers, which lie within 2^-186 of it either
// way, lowered where they are not exact by 64 units of the last of their
// 192 bits (at least 2^-186 of them): never above 5^q, and below it by less
// than 2^-184 of it (docs/shortest.md).
WidePower PowerAtMost(int q) {
  const Pow5Wide wide = PowerOfFiveWide(q);
  uint64_t words[3] = {wide.words[2], wide.words[1], wide.words[0]};  // the lowest first
  if (q < 0 || q > kPow5WideLastExact) {
    const uint64_t low = words[0];
    words[0] = low - 64;
    if (low < 64 && words[1]-- == 0) --words[2];
  }
  return TopWords(words, 3, wide.exponent);
}

// 5^q for |q| <= kPowerStep * kPowerSteps, which covers every format's
// scales: 5^(27 i) taken once from the wide reader's powers (27 is the
// largest step whose power fits a word), then one product by 5^r,
// 0 <= r < 27, whose cut loses under 2^-191 more: under 2^-183 in all,
// within the 2^-181 the callers rely on.
constexpr int kPowerStep = 27;
constexpr int kPowerSteps = 186;
static_assert(kPowerStep * kPowerSteps < (1 << kPow5WideCount), "the wide reader's powers reach every step");

class PowersOfFive {
 public:
  PowersOfFive() {
    small_[0] = 1;
    for (int r = 1; r < kPowerStep; ++r) small_[r] = small_[r - 1] * 5;
    for (int i = -kPowerSteps; i <= kPowerSteps; ++i) steps_[kPowerSteps + i] = PowerAtMost(kPowerStep * i);
    for (int q = -kNearPowers; q <= kNearPowers; ++q) {
      const WidePower power = Get(q);
      near_[q + kNearPowers] = NearPower{power.word[2], power.word[1], power.exponent + 64};
    }
  }

  // 5^q ~ (high * 2^64 + low) * 2^exponent for |q| <= kNearPowers: the top
  // two words of Get(q), ready for the formats up to binary64.
  struct NearPower {
    uint64_t high, low;
    int64_t exponent;
  };
  static constexpr int kNearPowers = 400;
  const NearPower& Near(int64_t q) const { return near_[q + kNearPowers]; }

  WidePower Get(int64_t q) const {
    const int64_t i = q >= 0 ? q / kPowerStep : -((-q + kPowerStep - 1) / kPowerStep);
    const int r = static_cast<int>(q - i * kPowerStep);
    const WidePower& base = steps_[kPowerSteps + i];
    return r == 0 ? base : TimesWord(base, small_[r]);
  }

 private:
  uint64_t small_[kPowerStep];
  WidePower steps_[2 * kPowerSteps + 1];
  NearPower near_[2 * kNearPowers + 1];
};

// Built once when the program starts (from the wide reader's constant
// tables, ready before any code runs), so that each use is a plain load,
// with no check of a first call on the way.
const PowersOfFive kPowers;

const PowersOfFive& Powers() { return kPowers; }

// ---------------------------------------------------------------- exactness

// Whether 5^k divides c (k >= 0): c * 5^-1 modulo 2^128 is c / 5 when 5
// divides c, and lands above (2^128 - 1) / 5 when it does not.
bool DividesByPowerOfFive(UInt128 c, int64_t k) {
  constexpr uint64_t kInverseLow = 0xCCCCCCCCCCCCCCCDull, kInverseHigh = 0xCCCCCCCCCCCCCCCCull;
  constexpr uint64_t kFifth = 0x3333333333333333ull;  // both words of (2^128 - 1) / 5
  if (k > 56) return false;  // 5^56 > 2^128
  for (; k > 0; --k) {
    const UInt128 low = Multiply64x64(c.low, kInverseLow);
    const UInt128 q{low.high + c.low * kInverseHigh + c.high * kInverseLow, low.low};
    if (UInt128{kFifth, kFifth} < q) return false;
    c = q;
  }
  return true;
}

// The same for a c of one word.
bool DividesByPowerOfFive(uint64_t c, int64_t k) {
  constexpr uint64_t kInverse = 0xCCCCCCCCCCCCCCCDull, kFifth = 0x3333333333333333ull;
  if (k > 27) return false;  // 5^28 > 2^64
  for (; k > 0; --k) {
    c *= kInverse;
    if (c > kFifth) return false;
  }
  return true;
}

bool ScaledIsInteger(uint64_t c, int64_t e, int64_t scale, int twice) {
  const int64_t twos = scale - (e - 2) - twice;
  if (twos > 0 && (twos >= 64 || (c & ((uint64_t{1} << twos) - 1)) != 0)) return false;
  return scale <= 0 || DividesByPowerOfFive(c, scale);
}

// Whether c * 2^(e - 2) / 10^scale is an integer (twice: whether twice it
// is), from the twos and fives of c alone.
bool ScaledIsInteger(UInt128 c, int64_t e, int64_t scale, int twice) {
  const int64_t twos = scale - (e - 2) - twice;
  if (twos > 0 && numeric::CountTrailingZeros(c) < twos) return false;
  return scale <= 0 || DividesByPowerOfFive(c, scale);
}

// ---------------------------------------------------------------- scaling

// Words of the product of the significand and the power: the top one kept
// free for the factor four.
template <int kSignificandWords, int kPowerWords>
struct Product {
  static constexpr int kWords = kSignificandWords + kPowerWords + 1;
  uint64_t word[kWords];
};

// The 64 bits of x starting at bit `from` (from >= 0).
template <int kWords>
uint64_t BitsAt(const uint64_t (&x)[kWords], int from) {
  const int index = from / 64, offset = from % 64;
  const uint64_t low = index < kWords ? x[index] : 0;
  const uint64_t high = index + 1 < kWords ? x[index + 1] : 0;
  return offset == 0 ? low : (low >> offset) | (high << (64 - offset));
}

// One point of the interval: its integer part and the fraction word below
// it as computed (64 bits, or 32 on the one-word path's shortest powers),
// and whether it is exactly an integer or a half (decided from c's twos and
// fives). The error of the power puts the true value within
// [computed, computed + slack units of the fraction word); where that range
// holds a decision point the point is undecided: false.
template <typename Int, typename Fraction>
QUENVAR_STEP bool CutPoint(Fraction fraction, Fraction slack, bool isInteger, bool isHalf, bool wantCut, Int* integer,
                           bool* exact, Cut* cut) {
  *exact = isInteger;
  *cut = Cut::kNone;
  if (isInteger) {
    if (fraction != 0) *integer = Plus(*integer, 1);
    return true;
  }
  if (fraction > static_cast<Fraction>(~Fraction{0} - slack)) return false;  // the floor itself is open
  if (!wantCut) return true;
  constexpr Fraction kHalfWord = Fraction{1} << (8 * sizeof(Fraction) - 1);
  if (isHalf) {
    *cut = Cut::kHalf;
    return true;
  }
  // Open only within the slack below the half (one range test, seldom
  // true); else below or above it as often as not, told by the fraction's
  // top bit with no branch.
  if (static_cast<Fraction>(fraction - (kHalfWord - slack + 1)) < static_cast<Fraction>(slack - 1)) return false;
  static_assert(static_cast<int>(Cut::kAboveHalf) - static_cast<int>(Cut::kBelowHalf) == 2, "two apart");
  const int above = static_cast<int>(fraction >> (8 * sizeof(Fraction) - 1));
  *cut = static_cast<Cut>(static_cast<int>(Cut::kBelowHalf) + 2 * above);
  return true;
}

// The integer part of x shifted down by `shift`, the fraction word below
// it, and the slack of a power good to relativeBits.
template <int kWords>
uint64_t SplitPoint(const uint64_t (&x)[kWords], int shift, int relativeBits, UInt128* integer, uint64_t* slack) {
  *integer = UInt128{BitsAt(x, shift + 64), BitsAt(x, shift)};
  const int excess = BitLength(*integer) + 1 + 64 - relativeBits;
  *slack = (excess > 0 ? uint64_t{1} << std::min(excess, 62) : 1) + 1;
  return BitsAt(x, shift - 64);
}

template <int kWords>
void ShiftLeftTwo(uint64_t (&x)[kWords]) {
  for (int i = kWords - 1; i > 0; --i) x[i] = (x[i] << 2) | (x[i - 1] >> 62);
  x[0] <<= 2;
}

// x += p * k (k = 1 or 2) or x -= p * k, p shorter than x.
template <int kWords, int kPowerWords>
void AddMultiple(uint64_t (&x)[kWords], const uint64_t (&p)[kPowerWords], int k, bool subtract) {
  uint64_t doubled[kPowerWords + 1];
  for (int i = 0; i <= kPowerWords; ++i) {
    const uint64_t word = i < kPowerWords ? p[i] : 0;
    const uint64_t below = i > 0 ? p[i - 1] : 0;
    doubled[i] = k == 1 ? word : (word << 1) | (i > 0 ? below >> 63 : 0);
  }
  uint64_t carry = 0;
  for (int i = 0; i < kWords; ++i) {
    const uint64_t d = i <= kPowerWords ? doubled[i] : 0;
    if (subtract) {
      const uint64_t r = x[i] - d - carry;
      carry = (x[i] < d || (x[i] == d && carry != 0)) ? 1 : 0;
      x[i] = r;
    } else {
      const uint64_t r = x[i] + d + carry;
      carry = (r < x[i] || (r == x[i] && (d != 0 || carry != 0))) ? 1 : 0;
      x[i] = r;
    }
  }
}

// 128-bit powers for significands of one word (every format up to x87),
// 192-bit ones for binary128: the error bound (relativeBits) then stays
// many bits below the 64 fraction bits kept, so undecided points are rare.
template <int kSignificandWords, int kPowerWords>
bool ScaleWith(UInt128 m, int64_t e, bool narrowBelow, int64_t scale, ScaledInterval* out) {
  constexpr int kWords = kSignificandWords + kPowerWords + 1;
  constexpr int kRelativeBits = kPowerWords == 2 ? 126 : 181;
  if (scale < -kPowerStep * (kPowerSteps - 1) || scale > kPowerStep * (kPowerSteps - 1)) return false;
  const WidePower power = Powers().Get(-scale);
  uint64_t p[kPowerWords];
  for (int i = 0; i < kPowerWords; ++i) p[i] = power.word[3 - kPowerWords + i];
  const int64_t powerExponent = power.exponent + 64 * (3 - kPowerWords);
  const uint64_t significand[2] = {m.low, m.high};
  // value = 4m * p * 2^(powerExponent + e - 2 - scale)
  uint64_t value[kWords] = {};  // the top word stays free for the shift by two
  MultiplyWords(significand, kSignificandWords, p, kPowerWords, value);
  ShiftLeftTwo(value);
  uint64_t low[kWords], high[kWords];
  std::memcpy(low, value, sizeof value);
  std::memcpy(high, value, sizeof value);
  AddMultiple(low, p, narrowBelow ? 1 : 2, true);
  AddMultiple(high, p, 2, false);
  const int shift = static_cast<int>(-(powerExponent + e - 2 - scale));
  if (shift < 64) return false;  // no fraction word: outside every format's reach
  const UInt128 four = ShiftLeft(m, 2);
  const UInt128 cLow = Subtract(four, UInt128{0, narrowBelow ? 1u : 2u}), cHigh = Add(four, UInt128{0, 2});
  Cut unused;
  bool valueExact;
  uint64_t slack;
  uint64_t fraction = SplitPoint(low, shift, kRelativeBits, &out->low, &slack);
  if (!CutPoint(fraction, slack, ScaledIsInteger(cLow, e, scale, 0), false, false, &out->low, &out->lowExact, &unused)) {
    return false;
  }
  fraction = SplitPoint(high, shift, kRelativeBits, &out->high, &slack);
  if (!CutPoint(fraction, slack, ScaledIsInteger(cHigh, e, scale, 0), false, false, &out->high, &out->highExact,
                &unused)) {
    return false;
  }
  fraction = SplitPoint(value, shift, kRelativeBits, &out->value, &slack);
  return CutPoint(fraction, slack, ScaledIsInteger(four, e, scale, 0), ScaledIsInteger(four, e, scale, 1), true,
                  &out->value, &valueExact, &out->valueCut);
}

// ---------------------------------------------------------------- one-word significands

// Significands below 2^53 (every format up to binary64): each point c of
// the interval fits a word, so does its integer part at 10^s and 10^(s-1),
// the two scales the writer asks for. Below 2^24 (binary32 and narrower) a
// power of 64 bits from the reader's table serves, else 128 bits from the
// cache above; docs/shortest.md bounds the slack of each.
constexpr int kOneWordBits = 53;
constexpr int kShortPowerBits = 24;

// 5^q ~ (g[1] * 2^64 + g[0]) * 2^exponent (kWords 2) or g[0] * 2^exponent,
// cut toward zero, the top bit set: false where q is out of reach.
template <int kWords>
bool WordPowerOfFive(int64_t q, uint64_t (&g)[kWords], int64_t* exponent);

template <>
QUENVAR_STEP bool WordPowerOfFive<1>(int64_t q, uint64_t (&g)[1], int64_t* exponent) {
  if (q < numeric::kPow5MinExponent || q > numeric::kPow5MaxExponent) return false;
  g[0] = numeric::kPow5Top64[q - numeric::kPow5MinExponent];
  *exponent = numeric::FloorLog2Pow5(static_cast<int>(q)) - 63;
  return true;
}

template <>
QUENVAR_STEP bool WordPowerOfFive<2>(int64_t q, uint64_t (&g)[2], int64_t* exponent) {
  if (q < -PowersOfFive::kNearPowers || q > PowersOfFive::kNearPowers) return false;
  const PowersOfFive::NearPower& power = Powers().Near(q);
  g[0] = power.low;
  g[1] = power.high;
  *exponent = power.exponent;
  return true;
}

// a * b for a below 2^32: where the machine has no 64x64 product, two
// 32x32 ones instead of four.
QUENVAR_STEP UInt128 MultiplyShort(uint32_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  return Multiply64x64(a, b);
#else
  const uint64_t low = uint64_t{a} * static_cast<uint32_t>(b);
  const uint64_t high = uint64_t{a} * (b >> 32) + (low >> 32);
  return UInt128{high >> 32, (high << 32) | static_cast<uint32_t>(low)};
#endif
}

// The slack of ScaleWord in units of its fraction word: the power (good to
// 63 bits in one word, 126 in two) is off by under 2^(64 words - 63 or 126)
// units of 2^-fixedFraction, the cuts by under 3 more. One word keeps all
// 32 fraction bits; two keep 64 of 67 and drop one unit more.
constexpr uint64_t WordSlack(int words, int fixedFraction) {
  return words == 1 ? (uint64_t{1} << (64 - 63)) + 3 + 1
                    : (((uint64_t{1} << (128 - 126)) + 3) >> (fixedFraction - 64)) + 2;
}

// The integers of the one-word path's intervals: below 2^(kPrecision + 8),
// so 32 bits do for binary32 and narrower (no 64-bit arithmetic then on
// 32-bit machines).
template <int kPrecision>
using WordInteger = typename std::conditional<kPrecision + 8 <= 32, uint32_t, uint64_t>::type;

// The interval of m * 2^e at 10^scale with a power of kWords words. The
// three points c * g share one product, 4m * g, and differ by multiples of
// g; each becomes a fixed-point number of kWords words, whatever e, whose
// top bits are its integer part and the rest its fraction.
template <int kWords, int kPrecision>
QUENVAR_STEP bool ScaleWord(WordInteger<kPrecision> m, int64_t e, bool narrowBelow, int64_t scale,
                            ScaledIntervalOf<WordInteger<kPrecision>>* out) {
  using Int = WordInteger<kPrecision>;
  static_assert(kPrecision <= (kWords == 1 ? kShortPowerBits : kOneWordBits), "the points must fit their words");
  uint64_t g[kWords];
  int64_t powerExponent;
  if (!WordPowerOfFive<kWords>(-scale, g, &powerExponent)) return false;
  // c * g * 2^(powerExponent + e - 2 - scale): the binary point at bit
  // `point` of c * g, within 7 bits below 64 * kWords + 1 at 10^s and 10^(s-1).
  // (Small numbers here: int, no pairs of registers on 32-bit machines.)
  const int point = -(static_cast<int>(powerExponent) + static_cast<int>(e) - 2 - static_cast<int>(scale));
  const int j = 64 * kWords + 1 - point;
  if (j < 0 || j > 7) return false;
  // The powers' errors and the cuts (docs/shortest.md): the true point lies
  // in [computed, computed + kSlack units of the fraction word), its
  // integer part below 2^(kPrecision + 8): with one word the high half
  // holds it, with two the top kPrecision + 8 bits.
  constexpr int kIntegerBits = kWords == 1 ? 32 : kPrecision + 8;
  static_assert(kPrecision + 8 <= kIntegerBits, "the integer part fits its bits");
  constexpr int kFixedFraction = 64 * kWords - kIntegerBits;
  constexpr uint64_t kSlack = WordSlack(kWords, kFixedFraction);
  // Each point as a fixed-point number of kWords words, kFixedFraction
  // bits below the point: the value 4m * g, and the multiples of g cut the
  // same way (one more taken off for the low point, so that no point lands
  // above its place).
  // (A word, or UInt128 for two: sums of two words carry, with no branch.)
  using Fixed = typename std::conditional<kWords == 1, uint64_t, UInt128>::type;
  Fixed value, stepUp, twice, twiceUp;
  if constexpr (kWords == 1) {
    // m * 2^j fits 31 bits, and its product with g has the point at bit 63
    // whatever e: shifts by constants then; 2g in units of c is g * 2^(j - 32).
    const UInt128 product = MultiplyShort(static_cast<uint32_t>(m << j), g[0]);
    value = (product.high << 33) | (product.low >> 31);
    twice = g[0] >> (32 - j);
    twiceUp = twice + 1;
    stepUp = (twice >> 1) + 1;
  } else {
    // 4m * g has three words; the shift that leaves kFixedFraction bits
    // below the point is 55 to 62 (j from 0 to 7), within a word either way.
    const int down = point - kFixedFraction;
    const uint64_t four = uint64_t{4} * m;
    const UInt128 lowProduct = Multiply64x64(four, g[0]);
    const UInt128 upper = Plus(Multiply64x64(four, g[1]), lowProduct.high);
    value = UInt128{(upper.high << (64 - down)) | (upper.low >> down), (upper.low << (64 - down)) | (lowProduct.low >> down)};
    const UInt128 step{g[1] >> down, (g[1] << (64 - down)) | (g[0] >> down)};
    stepUp = Plus(step, 1);
    twice = Plus(step, step);
    twiceUp = Plus(stepUp, stepUp);
  }
  const Fixed low = Minus(value, narrowBelow ? stepUp : twiceUp), high = Plus(value, twice);
  // The integer part is the top word's high bits, the fraction word the
  // bits below them: the low half of the word with one word, 64 bits with two.
  using Fraction = typename std::conditional<kWords == 1, uint32_t, uint64_t>::type;
  static_assert(kWords > 1 || kFixedFraction == 32, "one word: the fraction is its low half");
  constexpr int kIntegerShift = kFixedFraction - 64 * (kWords - 1);
  Int integer[3];
  Fraction fraction[3];
  auto split = [](const Fixed& point, Int* whole, Fraction* below) {
    if constexpr (kWords == 1) {
      *whole = static_cast<Int>(point >> kIntegerShift);
      *below = static_cast<Fraction>(point);
    } else {
      *whole = static_cast<Int>(point.high >> kIntegerShift);
      *below = (point.high << (64 - kIntegerShift)) | (point.low >> kIntegerShift);
    }
  };
  split(low, &integer[0], &fraction[0]);
  split(value, &integer[1], &fraction[1]);
  split(high, &integer[2], &fraction[2]);
  const Int four = static_cast<Int>(4 * m);
  const Int c[3] = {static_cast<Int>(four - (narrowBelow ? 1 : 2)), four, static_cast<Int>(four + 2)};
  out->low = integer[0];
  out->value = integer[1];
  out->high = integer[2];
  // An integer shows a fraction word of 0 or within the slack below its
  // top, a half one within the slack at or below its half. Elsewhere the
  // twos and fives need no look.
  constexpr Fraction kSlackUnits = static_cast<Fraction>(kSlack);
  constexpr Fraction kHalfWord = Fraction{1} << (8 * sizeof(Fraction) - 1);
  // (Each range test is one sum and one comparison, the sum wrapping.)
  auto isInteger = [&](int i) {
    return static_cast<Fraction>(fraction[i] + kSlackUnits) <= kSlackUnits && ScaledIsInteger(c[i], e, scale, 0);
  };
  const bool isHalf = static_cast<Fraction>(fraction[1] - (kHalfWord - kSlackUnits + 1)) < kSlackUnits &&
                      ScaledIsInteger(c[1], e, scale, 1);
  Cut unused;
  bool valueExact;
  return CutPoint(fraction[0], kSlackUnits, isInteger(0), false, false, &out->low, &out->lowExact, &unused) &&
         CutPoint(fraction[2], kSlackUnits, isInteger(2), false, false, &out->high, &out->highExact, &unused) &&
         CutPoint(fraction[1], kSlackUnits, isInteger(1), isHalf, true, &out->value, &valueExact, &out->valueCut);
}

#endif  // !QUENVAR_SHORTEST_BY_EXACT_INTEGERS

}  // namespace

bool ScaleByPowersOfFive(UInt128 m, int64_t e, bool narrowBelow, int64_t scale, ScaledInterval* out) {
#if defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
  // The page's module, whose byte budget the powers' code would overrun:
  // every interval by exact integers instead.
  (void)m, (void)e, (void)narrowBelow, (void)scale, (void)out;
  return false;
#else
  if (m.high == 0 && (m.low >> kOneWordBits) == 0) {
    ScaledIntervalOf<WordInteger<kShortPowerBits>> narrow;
    ScaledIntervalOf<WordInteger<kOneWordBits>> word;
    if ((m.low >> kShortPowerBits) == 0 &&
        ScaleWord<1, kShortPowerBits>(static_cast<uint32_t>(m.low), e, narrowBelow, scale, &narrow)) {
      *out = ScaledInterval{UInt128{0, narrow.low}, UInt128{0, narrow.value}, UInt128{0, narrow.high},
                            narrow.lowExact, narrow.highExact, narrow.valueCut};
      return true;
    }
    if ((m.low >> kShortPowerBits) != 0 && ScaleWord<2, kOneWordBits>(m.low, e, narrowBelow, scale, &word)) {
      *out = ScaledInterval{UInt128{0, word.low}, UInt128{0, word.value}, UInt128{0, word.high},
                            word.lowExact, word.highExact, word.valueCut};
      return true;
    }
    // Out of the word path's reach (10^(s+1), or the exponents of wider
    // formats) or undecided there: the general way may still decide.
  }
  return m.high == 0 ? ScaleWith<1, 2>(m, e, narrowBelow, scale, out) : ScaleWith<2, 3>(m, e, narrowBelow, scale, out);
#endif
}

ScaledInterval ScaleExactly(UInt128 m, int64_t e, bool narrowBelow, int64_t scale) {
  const UInt128 four = ShiftLeft(m, 2);
  // c * 2^(e - 2) / 10^scale = numerator / denominator.
  auto divide = [&](UInt128 c, bool* exact, Cut* cut) {
    BigInt numerator(c), denominator(uint64_t{1});
    const int64_t twos = e - 2 - scale;
    if (twos >= 0) {
      numerator.ShiftLeft(static_cast<uint64_t>(twos));
    } else {
      denominator.ShiftLeft(static_cast<uint64_t>(-twos));
    }
    if (scale <= 0) {
      numerator.MultiplyPow5(static_cast<uint64_t>(-scale));
    } else {
      denominator.MultiplyPow5(static_cast<uint64_t>(scale));
    }
    BigInt quotient, remainder;
    BigInt::Divide(numerator, denominator, &quotient, &remainder);
    *exact = remainder.IsZero();
    remainder.ShiftLeft(1);
    const int half = BigInt::Compare(remainder, denominator);
    *cut = *exact ? Cut::kNone : half < 0 ? Cut::kBelowHalf : half == 0 ? Cut::kHalf : Cut::kAboveHalf;
    return quotient.TopBits(128, nullptr, nullptr);
  };
  ScaledInterval out;
  Cut unused;
  bool valueExact;
  out.low = divide(Subtract(four, UInt128{0, narrowBelow ? 1u : 2u}), &out.lowExact, &unused);
  out.value = divide(four, &valueExact, &out.valueCut);
  out.high = divide(Add(four, UInt128{0, 2}), &out.highExact, &unused);
  return out;
}

namespace {

// ---------------------------------------------------------------- choosing the digits

ScaledInterval Scale(UInt128 m, int64_t e, bool narrowBelow, int64_t scale) {
  ScaledInterval out;
  if (ScaleByPowersOfFive(m, e, narrowBelow, scale, &out)) return out;
  return ScaleExactly(m, e, narrowBelow, scale);
}

#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
// The same on the one-word path: every integer of its intervals fits a word.
template <int kWords, int kPrecision>
QUENVAR_STEP ScaledIntervalOf<WordInteger<kPrecision>> ScaleInWord(WordInteger<kPrecision> m, int64_t e, bool narrowBelow,
                                                                    int64_t scale) {
  using Int = WordInteger<kPrecision>;
  ScaledIntervalOf<Int> out;
  if (ScaleWord<kWords, kPrecision>(m, e, narrowBelow, scale, &out)) return out;
  const ScaledInterval exact = ScaleExactly(UInt128{0, m}, e, narrowBelow, scale);
  return {static_cast<Int>(exact.low.low), static_cast<Int>(exact.value.low), static_cast<Int>(exact.high.low),
          exact.lowExact, exact.highExact, exact.valueCut};
}
#endif

// Whether the integer n lies in the scaled interval: both bounds belong to
// it when it is closed (the significand even: ties-to-even reads them back).
template <typename Int>
QUENVAR_STEP bool Holds(const ScaledIntervalOf<Int>& x, Int n, bool closed) {
  // (Each test evaluated, in integers: n on a bound is common enough that
  // branches on it miss.)
  const int aboveLow = int{x.low < n} | (int{closed} & int{x.lowExact} & int{n == x.low});
  const int belowHigh = int{n < x.high} | (int{n == x.high} & (int{closed} | int{!x.highExact}));
  return (aboveLow & belowHigh) != 0;
}

// The integer nearest the value that lies in the interval (the even one of
// two equally near), else the other of the two around the value: false
// when neither lies in it.
template <typename Int>
QUENVAR_STEP bool NearestInside(const ScaledIntervalOf<Int>& x, bool closed, Int* n) {
  // Up as often as not: a sum, not a choice.
  const uint64_t upward = int{x.valueCut == Cut::kAboveHalf} | (int{x.valueCut == Cut::kHalf} & int{IsOdd(x.value)});
  const Int first = Plus(x.value, upward), second = Plus(x.value, 1 - upward);
  if (Holds(x, first, closed)) {
    *n = first;
    return true;
  }
  if (x.valueCut != Cut::kNone && Holds(x, second, closed)) {
    *n = second;
    return true;
  }
  return false;
}

#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
// floor(n / 10) as floor(n * ceil(2^67 / 10) / 2^67), exact for every
// word; a product, not a division, on 32-bit machines too.
QUENVAR_STEP uint64_t DivideByTen(uint64_t n, int* digit) {
  const uint64_t quotient = Multiply64x64(n, 0xCCCCCCCCCCCCCCCDull).high >> 3;
  *digit = static_cast<int>(n - 10 * quotient);
  return quotient;
}

// The same in 32 bits: floor(n * ceil(2^35 / 10) / 2^35).
QUENVAR_STEP uint32_t DivideByTen(uint32_t n, int* digit) {
  const uint32_t quotient = static_cast<uint32_t>((uint64_t{n} * 0xCCCCCCCDu) >> 35);
  *digit = static_cast<int>(n - 10 * quotient);
  return quotient;
}
#endif

// floor(n / 10) and n mod 10, by long division in 64- and 32-bit steps
// (each remainder below 10 keeps the next dividend within a word).
UInt128 DivideByTen(UInt128 n, int* digit) {
#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
  // One word, one division (the page's module keeps the smaller code).
  if (n.high == 0) return UInt128{0, DivideByTen(n.low, digit)};
#endif
  const uint64_t high = n.high / 10;
  const uint64_t middle = ((n.high % 10) << 32) | (n.low >> 32);
  const uint64_t low = ((middle % 10) << 32) | (n.low & 0xFFFFFFFFu);
  *digit = static_cast<int>(low % 10);
  return UInt128{high, ((middle / 10) << 32) | (low / 10)};
}

// Step 3 at 10^s: a multiple of 10^(s+1) in the interval, if there is one
// (only when it is 10^(s+1) itself can a one-digit integer at 10^s rival it,
// as 9 * 10^s lies in the same interval; the nearer wins), else the integer
// nearest the value. Returns the digits as an integer, *scale their unit.
// scaleAt(t) gives the interval at 10^t; Exponent is int on the one-word
// path (one register on 32-bit machines), else int64_t.
template <typename Int, typename Exponent, typename ScaleAt>
QUENVAR_STEP Int Choose(const ScaleAt& scaleAt, bool closed, Exponent s, Exponent* scale) {
  const ScaledIntervalOf<Int> fine = scaleAt(s);
  const Int one = Plus(Int{}, 1), ten = Plus(Int{}, 10);
  int digit;
  const Int lowCoarse = DivideByTen(fine.low, &digit);
  const bool lowCoarseExact = fine.lowExact && digit == 0;
  Int coarse = DivideByTen(fine.high, &digit);
  if (fine.highExact && digit == 0 && !closed) coarse = Minus(coarse, 1);  // seldom exact: tested first
  const bool coarseFits = !IsNought(coarse) && (lowCoarse < coarse || (closed && lowCoarseExact && coarse == lowCoarse));
  Int n{};
  *scale = s;
  if (coarseFits) {
    if (!(coarse == one && NearestInside(fine, closed, &n) && n < ten)) {
      n = coarse;
      *scale = s + 1;
    }
  } else if (!NearestInside(fine, closed, &n)) {
    // No multiple of 10^(s+1): every integer of the interval at 10^s has
    // the same length, and the nearest wins. Only below a power of two is
    // the interval (3/4 of 2^e) too narrow to hold one; at 10^(s-1) it is
    // at least 7.5 units wide.
    *scale = s - 1;
    const ScaledIntervalOf<Int> finer = scaleAt(*scale);
    n = finer.value;
    NearestInside(finer, closed, &n);
  }
  return n;
}

// Writes n (> 0) in decimal ending just before end; returns where it starts.
#if defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
char* WriteDecimal(UInt128 n, char* end) {
  // The page's module: a digit a division, the smallest code.
  while (!IsZero(n)) {
    int digit;
    n = DivideByTen(n, &digit);
    *--end = static_cast<char>('0' + digit);
  }
  return end;
}
#else

// floor(n / 10^8) as floor(n * ceil(2^90 / 10^8) / 2^90), exact for every
// word: a product, not a division, on 32-bit machines too.
QUENVAR_STEP uint64_t DivideByTenToTheEight(uint64_t n) { return Multiply64x64(n, 0xABCC77118461CEFDull).high >> 26; }

QUENVAR_STEP char* WriteDecimal(uint32_t low, char* end) {
  // Four digits at a time, then two.
  while (low >= 10000) {
    const uint32_t four = low % 10000;
    low /= 10000;
    end -= 4;
    numeric::WriteFourDigits(four, end);
  }
  if (low >= 100) {
    end -= 2;
    std::memcpy(end, numeric::kDigitPairs + 2 * (low % 100), 2);
    low /= 100;
  }
  if (low >= 10) {
    end -= 2;
    std::memcpy(end, numeric::kDigitPairs + 2 * low, 2);
  } else {
    *--end = static_cast<char>('0' + low);
  }
  return end;
}

QUENVAR_STEP char* WriteDecimal(uint64_t n, char* end) {
  // Eight digits at a time while n needs more than 32 bits, then in 32 bits.
  while (n > 0xFFFFFFFFu) {
    const uint64_t quotient = DivideByTenToTheEight(n);
    const uint32_t block = static_cast<uint32_t>(n - quotient * 100000000);
    n = quotient;
    end -= 8;
    numeric::WriteEightDigits(block, end);
  }
  return WriteDecimal(static_cast<uint32_t>(n), end);
}

char* WriteDecimal(UInt128 n, char* end) {
  // Eight digits at a time, n divided by 10^8 in three steps of long
  // division (each remainder below 10^8 keeps the next dividend below 2^59).
  while (n.high != 0) {
    const uint64_t high = DivideByTenToTheEight(n.high);
    const uint64_t middle = ((n.high - high * 100000000) << 32) | (n.low >> 32);
    const uint64_t middleQuotient = DivideByTenToTheEight(middle);
    const uint64_t low = ((middle - middleQuotient * 100000000) << 32) | (n.low & 0xFFFFFFFFu);
    const uint64_t lowQuotient = DivideByTenToTheEight(low);
    const uint32_t block = static_cast<uint32_t>(low - lowQuotient * 100000000);
    n = UInt128{high, (middleQuotient << 32) | lowQuotient};
    end -= 8;
    numeric::WriteEightDigits(block, end);
  }
  return WriteDecimal(n.low, end);
}
#endif

}  // namespace

namespace {

// ---------------------------------------------------------------- presenting the digits

// Where FindShortest writes the digits: after a byte for the sign of a
// negative value and a free one.
struct Placed {
  char* digits;
  bool negative;
};

QUENVAR_STEP Placed Place(char* text, bool negative) { return Placed{text + (negative ? 2 : 1), negative}; }

#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
// The number of decimal digits of n (> 0): the estimate from its bit length
// is the exact count or one short.
QUENVAR_STEP int DecimalLength(uint64_t n) {
  static constexpr uint64_t kPowersOfTen[20] = {1u,
                                                10u,
                                                100u,
                                                1000u,
                                                10000u,
                                                100000u,
                                                1000000u,
                                                10000000u,
                                                100000000u,
                                                1000000000u,
                                                10000000000u,
                                                100000000000u,
                                                1000000000000u,
                                                10000000000000u,
                                                100000000000000u,
                                                1000000000000000u,
                                                10000000000000000u,
                                                100000000000000000u,
                                                1000000000000000000u,
                                                10000000000000000000u};
  const int estimate = ((64 - CountLeadingZeros(n)) * 1233) >> 12;  // 1233 / 2^12 just below log10(2)
  return estimate + (n >= kPowersOfTen[estimate] ? 1 : 0);
}

// The same in 32 bits.
QUENVAR_STEP int DecimalLength(uint32_t n) {
  static constexpr uint32_t kPowersOfTen[10] = {1u,      10u,      100u,      1000u,      10000u,
                                                100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
  const int estimate = ((32 - numeric::CountLeadingZeros32(n)) * 1233) >> 12;
  return estimate + (n >= kPowersOfTen[estimate] ? 1 : 0);
}

// The length digits of n (> 0) at digits. Most binary64 answers have the
// most digits its interval allows, 16 or 17: those are written as one digit
// and eight-digit groups at fixed places from their end, the one digit first
// and overwritten where the answer is a digit shorter, with no branch on the
// length; the others one group after another.
QUENVAR_STEP void WriteLongDecimal(uint64_t n, int length, char* digits) {
  if (length < 16 || length > 17) {  // (x87's one-word answers reach 20 digits)
    WriteDecimal(n, digits + length);
    return;
  }
  char* const end = digits + length;
  const uint64_t high = DivideByTenToTheEight(n);  // below 10^9
  const uint32_t top = static_cast<uint32_t>(high) / 100000000;
  digits[0] = static_cast<char>('0' + top);
  numeric::WriteEightDigits(static_cast<uint32_t>(high) - top * 100000000, end - 16);
  numeric::WriteEightDigits(static_cast<uint32_t>(n - high * 100000000), end - 8);
}

// In 32 bits the same fixed places measured no faster than the groups one
// after another, and less steady.
QUENVAR_STEP void WriteLongDecimal(uint32_t n, int length, char* digits) { WriteDecimal(n, digits + length); }

// The digits of n times 10^scale written at digits, trailing zeros
// dropped: the tail of FindShortest. Word is uint32_t or uint64_t,
// Exponent int or int64_t. Only a multiple of 10^(s+1) can end in a zero
// (Choose takes no other multiple of ten), and most end in another digit:
// the loop, seldom entered, is better than a branch on which n this is.
template <typename Word, typename Exponent>
QUENVAR_STEP void PresentDigits(Word n, Exponent scale, char* digits, ShortestDigits* out) {
  const int length = DecimalLength(n);
  WriteLongDecimal(n, length, digits);
  int kept = length;
  while (digits[kept - 1] == '0') --kept;  // n > 0: the first digit is not 0
  out->count = static_cast<size_t>(kept);
  out->exponent = scale + length - 1;
}
#endif

void PresentDigits(UInt128 n, int64_t scale, char* digits, ShortestDigits* out) {
#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
  if (n.high == 0) return PresentDigits(n.low, scale, digits, out);
#endif
  char buffer[kShortestDigitsCapacity];
  char* const end = buffer + kShortestDigitsCapacity;
  const char* begin = WriteDecimal(n, end);
  const char* last = end;
  while (last[-1] == '0') --last;
  std::memcpy(digits, begin, static_cast<size_t>(last - begin));
  out->count = static_cast<size_t>(last - begin);
  out->exponent = scale + (end - begin) - 1;
}

QUENVAR_STEP void PresentZero(char* digits, ShortestDigits* out) {
  digits[0] = '0';
  out->count = 1;
  out->exponent = 0;
}

#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
// The interval at 10^t of the one-word path, for Choose.
template <int kWords, int kPrecision>
struct WordScaler {
  WordInteger<kPrecision> m;
  int64_t e;
  bool narrowBelow;
  QUENVAR_STEP ScaledIntervalOf<WordInteger<kPrecision>> operator()(int t) const {
    return ScaleInWord<kWords, kPrecision>(m, e, narrowBelow, t);
  }
};

// The steps below for a format of IEEE's kind (an implicit leading bit,
// subnormals, the top exponent field for infinities and NaNs, a sign bit
// above it, no padding) whose significand fits a word: the same algorithm
// with the layout known when compiled, one code for each such format.
template <int kPrecision, int kExponentBits>
bool FindShortestInWord(uint64_t bits, char* text, ShortestDigits* out) {
  constexpr int kFractionBits = kPrecision - 1;
  constexpr WordInteger<kPrecision> kLeadingBit = WordInteger<kPrecision>{1} << kFractionBits;
  constexpr uint32_t kTopBiased = (uint32_t{1} << kExponentBits) - 1;
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kWords = kPrecision <= kShortPowerBits ? 1 : 2;
  // Step 1, as below.
  const uint32_t biased = static_cast<uint32_t>(bits >> kFractionBits) & kTopBiased;
  if (biased == kTopBiased) return false;
  const Placed placed = Place(text, ((bits >> (kFractionBits + kExponentBits)) & 1) != 0);
  out->negative = placed.negative;
  // (m and the points c below it fit the interval's integers' width.)
  WordInteger<kPrecision> m = static_cast<WordInteger<kPrecision>>(bits & (kLeadingBit - 1));
  if (biased == 0 && m == 0) {
    PresentZero(placed.digits, out);
    return true;
  }
  if (biased != 0) m |= kLeadingBit;
  const int e = static_cast<int>(biased == 0 ? 1 : biased) - kBias - kFractionBits;
  const bool narrowBelow = m == kLeadingBit && biased > 1;
  const bool closed = (m & 1) == 0;
  // Steps 2 and 3.
  const int s = numeric::FloorLog10Pow2Signed(e);  // exponents of either sign alike: no branch on it
  int scale = s;
  const WordInteger<kPrecision> n =
      Choose<WordInteger<kPrecision>>(WordScaler<kWords, kPrecision>{m, e, narrowBelow}, closed, s, &scale);
  PresentDigits(n, scale, placed.digits, out);
  return true;
}

// The formats that take the path above, by their widths.
using WordFinder = bool (*)(uint64_t bits, char* text, ShortestDigits* out);
struct WordFormat {
  int precision, exponentBits;
  WordFinder find;
};
constexpr WordFormat kWordFormats[] = {
    {24, 8, FindShortestInWord<24, 8>},   // binary32
    {53, 11, FindShortestInWord<53, 11>},  // binary64
    {11, 5, FindShortestInWord<11, 5>},   // binary16
    {8, 8, FindShortestInWord<8, 8>},     // bfloat16
};

WordFinder FindWordFormat(const Format& format) {
  for (const WordFormat& word : kWordFormats) {
    if (word.precision != format.precision || word.exponentBits != format.exponentBits) continue;
    const bool ieeeKind = !format.explicitIntegerBit && format.padBits == 0 && format.nan == NaNEncoding::kIeee &&
                          format.hasInfinity && format.hasSign && format.hasSubnormals &&
                          format.bias == (1 << (format.exponentBits - 1)) - 1;
    return ieeeKind ? word.find : nullptr;
  }
  return nullptr;
}

// FindWordFormat of each of kFormats, looked up once when the program
// starts (kFormats holds constants, ready before any code runs).
struct WordFinders {
  WordFinder finder[kFormatCount];
  WordFinders() {
    for (int i = 0; i < kFormatCount; ++i) finder[i] = FindWordFormat(kFormats[i]);
  }
};
const WordFinders kWordFinders;

// kWordFinders' entry for a format of kFormats, else nullptr with
// *listed false.
WordFinder ListedWordFinder(const Format& format, bool* listed) {
  const int id = static_cast<int>(format.id);
  *listed = &format == &kFormats[id];
  return *listed ? kWordFinders.finder[id] : nullptr;
}
#endif

// The interval at 10^t of the general path, for Choose.
struct Scaler {
  UInt128 m;
  int64_t e;
  bool narrowBelow;
  __attribute__((always_inline)) ScaledInterval operator()(int64_t t) const { return Scale(m, e, narrowBelow, t); }
};

// Every other format (and every format in the page's module).
#if defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
// The page's module calls it only from ShortestValue: inlined there, the
// module stays as small as it was.
__attribute__((always_inline)) inline
#else
__attribute__((noinline))
#endif
bool FindShortestOfAnyFormat(const Format& format, Pattern pattern, char* text, ShortestDigits* out) {
  // Step 1: the canonical value (x87 unnormals and pseudo-denormals spell
  // values whose canonical pattern has its leading bit at the top) and its
  // interval: half the gap to each neighbour, closed for an even significand.
  BinaryValue value;
  if (!DecodeFinite(format, pattern, &value)) return false;
  const Placed placed = Place(text, value.negative);
  out->negative = placed.negative;
  char* const digits = placed.digits;
  if (IsZero(value.significand)) {
    PresentZero(digits, out);
    return true;
  }
  UInt128 m = value.significand;
  int64_t e = value.exponent;
  const int64_t minimum = FormatEmin(format) - FormatFractionBits(format);
  const int shift = static_cast<int>(std::min<int64_t>(format.precision - BitLength(m), e - minimum));
  if (shift > 0) {
    m = ShiftLeft(m, shift);
    e -= shift;
  }
  const bool narrowBelow = m == PowerOfTwo(format.precision - 1) && e > minimum;
  const bool closed = (m.low & 1) == 0;

  // Step 2: the interval in units of 10^s; it is narrower than 10^(s+1), so
  // it holds at most one multiple of 10^(s+1). Step 3 picks the digits.
  const int64_t s = numeric::FloorLog10Pow2Signed(static_cast<int>(e));
  int64_t scale = s;
  const UInt128 n = Choose<UInt128>(Scaler{m, e, narrowBelow}, closed, s, &scale);
  PresentDigits(n, scale, digits, out);
  return true;
}

}  // namespace

#if defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
__attribute__((always_inline))
#endif
#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
namespace {

// A format built by hand, not one of kFormats: its widths looked up now.
__attribute__((noinline)) bool FindShortestOfUnlistedFormat(const Format& format, Pattern pattern, char* text,
                                                            ShortestDigits* out) {
  if (const WordFinder find = FindWordFormat(format)) return find(pattern.low, text, out);
  return FindShortestOfAnyFormat(format, pattern, text, out);
}

}  // namespace
#endif

bool FindShortest(const Format& format, Pattern pattern, char* text, ShortestDigits* out) {
#if !defined(QUENVAR_SHORTEST_BY_EXACT_INTEGERS)
  // Only jumps on the way to the format's code.
  bool listed;
  if (const WordFinder find = ListedWordFinder(format, &listed)) return find(pattern.low, text, out);
  if (!listed) return FindShortestOfUnlistedFormat(format, pattern, text, out);
#endif
  return FindShortestOfAnyFormat(format, pattern, text, out);
}

Decimal ShortestValue(const Format& format, Pattern pattern) {
  char text[kShortestTextCapacity];
  ShortestDigits shortest;
  Decimal decimal;  // no digits: an infinity or a NaN
  if (FindShortest(format, pattern, text, &shortest)) {
    decimal.negative = shortest.negative;
    decimal.digits.assign(text + 1 + (shortest.negative ? 1 : 0), shortest.count);
    decimal.exponent = shortest.exponent;
  }
  return decimal;
}

}  // namespace inspect
