// Reading text: the big integers under the exact path, the grammar with its
// stop offsets, and the rounding of every format in every direction.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "inspect.h"
#include "inspect_internal.h"

namespace inspect {
namespace {

// ---------------------------------------------------------------- big integers

TEST(BigIntTest, DecimalRoundTrip) {
  const char* const kTexts[] = {
      "0", "1", "999999999", "1000000000", "4294967295", "4294967296", "18446744073709551616",
      "340282366920938463463374607431768211457", "123456789012345678901234567890123456789012345678901234567890",
  };
  for (const char* text : kTexts) EXPECT_EQ(BigInt::FromDecimal(text).ToDecimal(), text);
  // Lengths around the chunks the reader takes at once (19 digits, 9 on
  // i686), and long ones whose text the writer splits, against the plain
  // digit-by-digit value.
  std::mt19937_64 random(7);
  for (size_t length : {18, 19, 20, 35, 36, 37, 75, 76, 77, 1000, 12000}) {
    std::string text(1, static_cast<char>('1' + random() % 9));
    while (text.size() < length) text += static_cast<char>('0' + random() % 10);
    BigInt plain;
    for (char c : text) plain.MultiplyAdd(10, static_cast<uint32_t>(c - '0'));
    const BigInt read = BigInt::FromDecimal(text);
    EXPECT_EQ(BigInt::Compare(read, plain), 0) << length;
    EXPECT_EQ(read.ToDecimal(), text);
  }
}

TEST(BigIntTest, Scalings) {
  BigInt x(uint64_t{3});
  x.MultiplyPow10(20);
  EXPECT_EQ(x.ToDecimal(), "300000000000000000000");
  x.MultiplyPow5(3);
  EXPECT_EQ(x.ToDecimal(), "37500000000000000000000");
  x.ShiftLeft(70);
  x.ShiftRight(69);
  EXPECT_EQ(x.ToDecimal(), "75000000000000000000000");
  EXPECT_EQ(x.DivideSmall(1000), 0u);
  EXPECT_EQ(x.DivideSmall(7), 5u);  // 75000000000000000000 = 7 * 10714285714285714285 + 5
  // Powers of five in big steps against the same powers one factor at a time,
  // across the step sizes (13 and 52 factors on i686, 27 and 108 elsewhere),
  // their remainders, and the table of squares (from 16 steps; its largest
  // entry taken twice from 1,024 steps).
  for (uint64_t k : {0, 1, 12, 13, 14, 26, 27, 28, 51, 52, 53, 104, 107, 108, 109, 117, 500, 6000, 30000}) {
    BigInt fast(uint64_t{0xFFFFFFFFFFFFFFFFu});
    fast.MultiplyPow5(k);
    BigInt slow(uint64_t{0xFFFFFFFFFFFFFFFFu});
    for (uint64_t i = 0; i < k; ++i) slow.MultiplyAdd(5);
    EXPECT_EQ(BigInt::Compare(fast, slow), 0) << k;
  }
  BigInt p(uint64_t{1});
  p.MultiplyPow5(1074);
  EXPECT_EQ(p.ToDecimal().size(), 751u);  // 2^-1074 = 5^1074 / 10^1074: 751 digits
  EXPECT_EQ(p.ToDecimal().substr(0, 12), "494065645841");
}

TEST(BigIntTest, ArithmeticAndTopBits) {
  const BigInt a = BigInt::FromDecimal("123456789012345678901234567890123456789");
  const BigInt b = BigInt::FromDecimal("98765432109876543210");
  BigInt q, r;
  BigInt::Divide(a, b, &q, &r);
  EXPECT_EQ(q.ToDecimal(), "1249999988609375000");
  EXPECT_EQ(r.ToDecimal(), "15297067891529706789");
  BigInt back = BigInt::Multiply(q, b);
  back.Add(r);
  EXPECT_EQ(BigInt::Compare(back, a), 0);
  back.Subtract(b);
  EXPECT_EQ(BigInt::Compare(back, a), -1);
  // Divisors whose estimate needs the add-back: 2^96 - 1 into 2^192.
  BigInt big(uint64_t{1});
  big.ShiftLeft(192);
  BigInt d(uint64_t{1});
  d.ShiftLeft(96);
  d.Subtract(BigInt(uint64_t{1}));
  BigInt::Divide(big, d, &q, &r);
  back = BigInt::Multiply(q, d);
  back.Add(r);
  EXPECT_EQ(BigInt::Compare(back, big), 0);
  EXPECT_EQ(BigInt::Compare(r, d), -1);

  // The add-back again in limbs of this build's width: u = {0, 0, 2^(B-1),
  // 2^(B-1) - 1} over v = {1, 0, 2^(B-1)}, lowest first. The top two limbs
  // of u over v's top limb estimate 2^B - 1; the true first quotient limb is
  // 2^B - 2.
  {
    constexpr numeric::Limb kHalf = numeric::Limb{1} << (numeric::kLimbBits - 1);
    const std::vector<numeric::Limb> u = {0, 0, kHalf, kHalf - 1};
    const std::vector<numeric::Limb> v = {1, 0, kHalf};
    std::vector<numeric::Limb> quotient, remainder;
    numeric::Divide(u, v, &quotient, &remainder);
    EXPECT_EQ(quotient, (std::vector<numeric::Limb>{~numeric::Limb{0} - 1}));
    EXPECT_EQ(remainder, (std::vector<numeric::Limb>{2, ~numeric::Limb{0}, kHalf - 1}));
  }

  bool sticky = false;
  int64_t shift = 0;
  const BigInt small(uint64_t{0x2D});  // 0b101101
  EXPECT_EQ(small.TopBits(3, &sticky, &shift), (UInt128{0, 5}));
  EXPECT_TRUE(sticky);
  EXPECT_EQ(shift, 3);
  BigInt wide(UInt128{0x8000000000000000u, 1});
  wide.ShiftLeft(37);
  EXPECT_EQ(wide.TopBits(128, &sticky, &shift), (UInt128{0x8000000000000000u, 1}));
  EXPECT_FALSE(sticky);
  EXPECT_EQ(shift, 37);
  EXPECT_EQ(wide.TopBits(64, &sticky, &shift), (UInt128{0, 0x8000000000000000u}));
  EXPECT_TRUE(sticky);
}

// Limbs of the shapes that reach the division's corner cases (estimates too
// large by one or two, a top limb equal to the divisor's, all ones, all
// zeros) mixed with random ones.
template <class Limbs>
void RandomLimbs(std::mt19937_64* random, size_t count, Limbs* x) {
  constexpr numeric::Limb kHalf = numeric::Limb{1} << (numeric::kLimbBits - 1);
  const numeric::Limb kShapes[] = {0, 1, kHalf - 1, kHalf, ~numeric::Limb{0}, ~numeric::Limb{0} - 1};
  x->resize(0);
  x->resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint64_t pick = (*random)() % 10;
    x->data()[i] = pick < 6 ? kShapes[pick] : static_cast<numeric::Limb>((*random)());
  }
  numeric::Trim(x);
}

// q * b + r == a and r < b for many a and b, on the fixed storage of the
// window and the growable one of the library.
template <class Limbs>
void CheckDivisions(uint64_t seed) {
  std::mt19937_64 random(seed);
  for (int trial = 0; trial < 3000; ++trial) {
    Limbs a, b, q, r, back;
    RandomLimbs(&random, 1 + random() % 12, &a);
    RandomLimbs(&random, 1 + random() % 8, &b);
    if (b.size() == 0) continue;
    numeric::Divide(a, b, &q, &r);
    ASSERT_LT(numeric::Compare(r, b), 0) << trial;
    numeric::Multiply(&back, q, b);
    numeric::Add(&back, r);
    ASSERT_EQ(numeric::Compare(back, a), 0) << trial;
    // The one-limb divisor through its reciprocal: a = q' * d + r', r' < d.
    const numeric::Limb d = b.data()[0] == 0 ? 1 : b.data()[0];
    Limbs small = a;
    const numeric::Limb rest = numeric::DivideSmall(&small, d);
    ASSERT_LT(rest, d) << trial;
    numeric::MultiplyAdd(&small, d, rest);
    ASSERT_EQ(numeric::Compare(small, a), 0) << trial;
  }
}

// Products long enough to split (Karatsuba's halves and the uneven split)
// against the long division: (a * b) / b is a with nothing left.
TEST(BigIntTest, LongProductsDivideBack) {
  std::mt19937_64 random(13);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<numeric::Limb> a, b, product, quotient, remainder;
    RandomLimbs(&random, 1 + random() % 260, &a);
    RandomLimbs(&random, 1 + random() % 260, &b);
    if (b.empty()) continue;
    numeric::Multiply(&product, a, b);
    numeric::Divide(product, b, &quotient, &remainder);
    ASSERT_EQ(quotient, a) << trial;
    ASSERT_TRUE(remainder.empty()) << trial;
  }
}

TEST(BigIntTest, DivisionOnBothStorages) {
  CheckDivisions<std::vector<numeric::Limb>>(11);
  CheckDivisions<numeric::FixedLimbs<24>>(12);
}

// ---------------------------------------------------------------- the grammar

struct AcceptedCase {
  const char* text;
  NumberText::Kind kind;
  bool negative;
  bool hex;
  const char* digits;
  int64_t exponent;
  bool signalling;
  bool hasPayload;
  uint64_t payload;
};

constexpr NumberText::Kind kFinite = NumberText::Kind::kFinite;
constexpr NumberText::Kind kInfinity = NumberText::Kind::kInfinity;
constexpr NumberText::Kind kNaN = NumberText::Kind::kNaN;

TEST(ParseNumberTextTest, Accepted) {
  const AcceptedCase kCases[] = {
      // text                    kind       neg    hex    digits   exponent sNaN   payload
      {" -1.5e3 ",               kFinite,   true,  false, "15",    2,       false, false, 0},
      {"+0.00125",               kFinite,   false, false, "125",   -5,      false, false, 0},
      {"1500",                   kFinite,   false, false, "15",    2,       false, false, 0},
      {"5.",                     kFinite,   false, false, "5",     0,       false, false, 0},
      {".5",                     kFinite,   false, false, "5",     -1,      false, false, 0},
      {"007.0700",               kFinite,   false, false, "707",   -2,      false, false, 0},
      {"-0.000",                 kFinite,   true,  false, "",      0,       false, false, 0},
      {"2d-3",                   kFinite,   false, false, "2",     -3,      false, false, 0},
      {"2D+3",                   kFinite,   false, false, "2",     3,       false, false, 0},
      {"\t\n\v\f\r 9 \r\n",     kFinite,   false, false, "9",     0,       false, false, 0},
      // Past 19 digits the exponent is read where the digits end.
      {" +00.000000000000000000000012300e+4 ", kFinite, false, false, "123", -21, false, false, 0},
      {"12345678901234567890123e-3", kFinite, false, false, "12345678901234567890123", -3, false, false, 0},
      {"0x1.8p3",                kFinite,   false, true,  "18",    -1,      false, false, 0},
      {"-0X.Ap-2",               kFinite,   true,  true,  "a",     -6,      false, false, 0},
      {"0x100",                  kFinite,   false, true,  "1",     8,       false, false, 0},
      {"0x1e5",                  kFinite,   false, true,  "1e5",   0,       false, false, 0},
      {"inf",                    kInfinity, false, false, "",      0,       false, false, 0},
      {"-Infinity",              kInfinity, true,  false, "",      0,       false, false, 0},
      {"NaN",                    kNaN,      false, false, "",      0,       false, false, 0},
      {"nan()",                  kNaN,      false, false, "",      0,       false, false, 0},
      {"nan(0x1F)",              kNaN,      false, false, "",      0,       false, true,  0x1F},
      {"-nan(123)",              kNaN,      true,  false, "",      0,       false, true,  123},
      {"nan(ind)",               kNaN,      false, false, "",      0,       false, false, 0},
      {"-nan(ind)",              kNaN,      true,  false, "",      0,       false, false, 0},
      {"nan(snan)",              kNaN,      false, false, "",      0,       true,  false, 0},
      // The runtime's spellings, with and without their digits.
      {"1.#INF",                 kInfinity, false, false, "",      0,       false, false, 0},
      {"-1.#INF00",              kInfinity, true,  false, "",      0,       false, false, 0},
      {"1.#INF00e+000",          kInfinity, false, false, "",      0,       false, false, 0},
      {"1.#QNAN",                kNaN,      false, false, "",      0,       false, false, 0},
      {"-1.#QNAN0",              kNaN,      true,  false, "",      0,       false, false, 0},
      {"1.#SNAN",                kNaN,      false, false, "",      0,       true,  false, 0},
      {"1.#SNAN0",               kNaN,      false, false, "",      0,       true,  false, 0},
      {"-1.#IND",                kNaN,      true,  false, "",      0,       false, false, 0},
      {"-1.#IND00",              kNaN,      true,  false, "",      0,       false, false, 0},
  };
  for (const AcceptedCase& c : kCases) {
    SCOPED_TRACE(c.text);
    const ParsedText parsed = ParseNumberText(c.text);
    ASSERT_EQ(parsed.error, ReadError::kNone);
    EXPECT_EQ(parsed.number.kind, c.kind);
    EXPECT_EQ(parsed.number.negative, c.negative);
    EXPECT_EQ(parsed.number.hex, c.hex);
    EXPECT_EQ(parsed.number.digits, c.digits);
    EXPECT_EQ(parsed.number.exponent, c.exponent);
    EXPECT_EQ(parsed.number.signalling, c.signalling);
    EXPECT_EQ(parsed.number.hasPayload, c.hasPayload);
    EXPECT_EQ(parsed.number.payload.low, c.payload);
  }
}

TEST(ParseNumberTextTest, RejectedWithStop) {
  const struct {
    std::string text;
    ReadError error;
    size_t stop;
  } kCases[] = {
      {"", ReadError::kEmpty, 0},
      {" \t ", ReadError::kEmpty, 3},
      {"12ab", ReadError::kTrailing, 2},
      {"1.5 x", ReadError::kTrailing, 4},
      {"1.2.3", ReadError::kTrailing, 3},
      {"1,5", ReadError::kTrailing, 1},
      {std::string("1\0", 2), ReadError::kTrailing, 1},
      {"\xA0" "1", ReadError::kNotANumber, 0},
      {"x", ReadError::kNotANumber, 0},
      {"-", ReadError::kNotANumber, 1},
      {"+-1", ReadError::kNotANumber, 1},
      {".", ReadError::kNotANumber, 1},
      {"-.e5", ReadError::kNotANumber, 2},
      {"5e", ReadError::kBadExponent, 2},
      {"5e+", ReadError::kBadExponent, 3},
      {"5e x", ReadError::kBadExponent, 2},
      {"123456789012345678901e", ReadError::kBadExponent, 22},
      {"1.00000000000000000000e+", ReadError::kBadExponent, 24},
      {"12345678901234567890.5e3x", ReadError::kTrailing, 24},
      {"0x", ReadError::kNotANumber, 2},
      {"0xg", ReadError::kNotANumber, 2},
      {"0x1p", ReadError::kBadExponent, 4},
      {"0x1.8e3", ReadError::kNone, 7},  // 'e' is a hex digit: 0x1.8e3 is 1.5556640625
      // A C suffix ends a number; a hex float's only after its exponent.
      {"0.1f ", ReadError::kNone, 4},
      {"1e5f128", ReadError::kNone, 7},
      {"0x1p-4L", ReadError::kNone, 7},
      {"0x1.8L", ReadError::kTrailing, 5},
      {"1fL", ReadError::kTrailing, 2},
      {"1f12", ReadError::kTrailing, 2},
      {"1 f", ReadError::kTrailing, 2},
      {"inff", ReadError::kTrailing, 3},
      {"in", ReadError::kNotANumber, 2},
      {"infin", ReadError::kTrailing, 3},
      {"nax", ReadError::kNotANumber, 2},
      {"nan(", ReadError::kBadPayload, 4},
      {"nan(12", ReadError::kBadPayload, 6},
      {"nan(1-2)", ReadError::kBadPayload, 5},
      {"nan(abc)", ReadError::kBadPayload, 4},
      {"nan(0x1g)", ReadError::kBadPayload, 4},
      {"nan(0x1000000000000000000000000000000000)", ReadError::kBadPayload, 4},  // 2^132
      {"1.#", ReadError::kNotANumber, 3},
      {"1.#INX", ReadError::kNotANumber, 5},
      {"1.#QNAN0e", ReadError::kBadExponent, 9},
      {"1.#INF ab", ReadError::kTrailing, 7},
  };
  ParsedText reused;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const ParsedText parsed = ParseNumberText(c.text);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.stop, c.stop);
    // Into a result that held an earlier number: nothing of it is left over.
    ParseNumberText("-0x1.8p3", &reused);
    ParseNumberText(c.text, &reused);
    EXPECT_EQ(reused.error, c.error);
    EXPECT_EQ(reused.stop, c.stop);
    EXPECT_EQ(reused.number.digits, parsed.number.digits);
    EXPECT_EQ(reused.number.negative, parsed.number.negative);
  }
}

TEST(ParseNumberTextTest, HugeTextsAndExponents) {
  // A million digits: all kept, no leading or trailing zeros.
  std::string text = "0." + std::string(1000, '0') + "3" + std::string(1000000, '7') + std::string(500, '0');
  ParsedText parsed = ParseNumberText(text);
  ASSERT_EQ(parsed.error, ReadError::kNone);
  EXPECT_EQ(parsed.number.digits.size(), 1000001u);
  EXPECT_EQ(parsed.number.exponent, -1000001 - 1000);
  // Exponents saturate instead of wrapping: still far beyond any format.
  parsed = ParseNumberText("1e999999999999999999999999999999");
  EXPECT_GT(parsed.number.exponent, int64_t{1} << 58);
  parsed = ParseNumberText("1e-999999999999999999999999999999");
  EXPECT_LT(parsed.number.exponent, -(int64_t{1} << 58));
}

// ---------------------------------------------------------------- reading

Pattern P(uint64_t high, uint64_t low) {
  Pattern pattern;
  pattern.high = high;
  pattern.low = low;
  return pattern;
}

// ---------------------------------------------------------------- integers

struct IntegerCase {
  const char* text;
  int width;
  ReadError error;
  size_t stop;
  uint64_t value;
};

TEST(ReadIntegerTest, Table) {
  const IntegerCase kCases[] = {
      {"-2", 16, ReadError::kNone, 2, 0xFFFE},
      {" 0x1f ", 16, ReadError::kNone, 5, 31},
      {"+0XfF", 8, ReadError::kNone, 5, 255},
      {"255", 8, ReadError::kNone, 3, 255},
      {"-128", 8, ReadError::kNone, 4, 0x80},  // the most negative: 2^(width-1)
      {"-0", 8, ReadError::kNone, 2, 0},
      {"18446744073709551615", 64, ReadError::kNone, 20, ~uint64_t{0}},
      {"-9223372036854775808", 64, ReadError::kNone, 20, uint64_t{1} << 63},
      {"0x10000", 16, ReadError::kOutOfRange, 6, 0},  // the fifth hex digit passes 0xFFFF
      {"256", 8, ReadError::kOutOfRange, 2, 0},
      {"-129", 8, ReadError::kOutOfRange, 3, 0},
      {"18446744073709551616", 64, ReadError::kOutOfRange, 19, 0},
      {"  ", 32, ReadError::kEmpty, 2, 0},
      {"", 32, ReadError::kEmpty, 0, 0},
      {"-", 32, ReadError::kNotANumber, 1, 0},
      {"0x", 32, ReadError::kNotANumber, 2, 0},
      {"x1", 32, ReadError::kNotANumber, 0, 0},
      {"12 a", 32, ReadError::kTrailing, 2, 0},
      {"12ab", 32, ReadError::kTrailing, 2, 0},  // hex digits only after 0x
  };
  for (const IntegerCase& c : kCases) {
    const IntegerResult r = ReadInteger(c.text, c.width);
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.stop, c.stop) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;  // 0 on a failure
  }
  // A NUL ends the digits: what follows it is trailing.
  const IntegerResult nul = ReadInteger(std::string_view("7\0 8", 4), 32);
  EXPECT_EQ(nul.error, ReadError::kTrailing);
  EXPECT_EQ(nul.stop, 1u);
}

TEST(ReadNumberTest, FormatsAndSpellings) {
  const struct {
    const char* text;
    FormatId format;
    Rounding rounding;
    Pattern pattern;
    bool inexact;
  } kCases[] = {
      {"0.1", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x3DCCCCCD), true},
      {"0.1", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0x3FB999999999999A), true},
      {"0.1", FormatId::kBinary64, Rounding::kTowardZero, P(0, 0x3FB9999999999999), true},
      {"0.1", FormatId::kBinary16, Rounding::kNearestEven, P(0, 0x2E66), true},
      {"0.1", FormatId::kBfloat16, Rounding::kNearestEven, P(0, 0x3DCD), true},
      {"0.1", FormatId::kX87, Rounding::kNearestEven, P(0x3FFB, 0xCCCCCCCCCCCCCCCD), true},
      {"0.1", FormatId::kBinary128, Rounding::kNearestEven, P(0x3FFB999999999999, 0x999999999999999A), true},
      {"0.1", FormatId::kBinary128, Rounding::kDown, P(0x3FFB999999999999, 0x9999999999999999), true},
      {"-0.1", FormatId::kBinary128, Rounding::kDown, P(0xBFFB999999999999, 0x999999999999999A), true},
      {"1.28", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x3FA3D70A), true},
      {"1", FormatId::kX87, Rounding::kNearestEven, P(0x3FFF, 0x8000000000000000), false},
      {"-2.5", FormatId::kBinary16, Rounding::kNearestEven, P(0, 0xC100), false},
      {"0x1.8p3", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0x4028000000000000), false},
      // A suffix changes nothing: the digits are read into the format asked for.
      {"0.1f", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0x3FB999999999999A), true},
      {"0x1.999999999999999ap-4L", FormatId::kX87, Rounding::kNearestEven, P(0x3FFB, 0xCCCCCCCCCCCCCCCD), false},
      {"0x1.999999999999999999999999999ap-4f128", FormatId::kBinary128, Rounding::kNearestEven,
       P(0x3FFB999999999999, 0x999999999999999A), false},
      {"0.1Q", FormatId::kBinary128, Rounding::kNearestEven, P(0x3FFB999999999999, 0x999999999999999A), true},
      {"-0", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x80000000), false},
      {"-0x0p+99", FormatId::kX87, Rounding::kNearestEven, P(0x8000, 0), false},
      {"1e23", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0x44B52D02C7E14AF6), true},
      {"8.98846567431158e307", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0x7FE0000000000000), true},
      // The window's example: read directly, the single is one ulp above 1.
      {"1.00000005960464477550", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x3F800001), true},
      // Specials raise nothing; NaNs keep their sign and payload.
      {"-inf", FormatId::kBinary16, Rounding::kNearestEven, P(0, 0xFC00), false},
      {"1.#INF00", FormatId::kX87, Rounding::kNearestEven, P(0x7FFF, 0x8000000000000000), false},
      {"nan", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x7FC00000), false},
      {"-1.#IND", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0xFFC00000), false},
      {"-nan(ind)", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0xFFF8000000000000), false},
      {"1.#SNAN", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x7F800001), false},
      {"nan(snan)", FormatId::kBinary64, Rounding::kNearestEven, P(0, 0x7FF0000000000001), false},
      {"nan(0x123)", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x7FC00123), false},
      {"nan(0x3FFFFF)", FormatId::kBinary32, Rounding::kNearestEven, P(0, 0x7FFFFFFF), false},
      {"nan(7)", FormatId::kX87, Rounding::kNearestEven, P(0x7FFF, 0xC000000000000007), false},
      {"nan", FormatId::kBinary128, Rounding::kNearestEven, P(0x7FFF800000000000, 0), false},
      {"1.#QNAN", FormatId::kBfloat16, Rounding::kNearestEven, P(0, 0x7FC0), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " as " + GetFormat(c.format).name + " " + RoundingName(c.rounding));
    const ReadResult result = ReadNumber(c.text, GetFormat(c.format), c.rounding);
    ASSERT_EQ(result.error, ReadError::kNone);
    EXPECT_EQ(result.pattern, c.pattern) << std::hex << result.pattern.high << " " << result.pattern.low;
    EXPECT_EQ(result.flags.inexact, c.inexact);
    EXPECT_FALSE(result.flags.overflow);
    // The loop form, into a result an overflowing reading used before.
    ReadResult reused = ReadNumber("-1e999", GetFormat(c.format), Rounding::kNearestEven);
    ReadNumber(c.text, GetFormat(c.format), c.rounding, &reused);
    EXPECT_EQ(reused.pattern, c.pattern);
    EXPECT_EQ(reused.flags.inexact, c.inexact);
    EXPECT_FALSE(reused.flags.overflow);
  }
  // A payload wider than the format's is an error of the reading, not of the text.
  const ReadResult wide = ReadNumber("nan(0x400000)", GetFormat(FormatId::kBinary32), Rounding::kNearestEven);
  EXPECT_EQ(wide.error, ReadError::kBadPayload);
  EXPECT_EQ(wide.stop, 4u);
}

// The rounding boundaries of every format, each spelt exactly as a hex float
// and as a decimal. Writing S for the smallest subnormal 2^(emin - p + 1), N
// for the smallest normal 2^emin, M for the largest finite value
// (2 - 2^(1 - p)) 2^emax and u for the ulp of 1, 2^(1 - p):
enum class Outcome { kZero, kMinSubnormal, kTwoMinSubnormals, kLargestSubnormal, kMinNormal,
                     kLargest, kInfinity, kOne, kOnePlusUlp, kOnePlusTwoUlps };

struct BoundaryCase {
  const char* what;
  Outcome outcome[5];   // in the order of Rounding, for the positive value
  bool underflow[5];
  bool overflow[5];
};

// m * 2^k of each case, m and k from the format's p, emin and emax.
void CaseValue(int index, const Format& format, BigInt* m, int64_t* k) {
  const int64_t p = format.precision;
  const int64_t emax = (int64_t{1} << (format.exponentBits - 1)) - 1;
  const int64_t emin = 1 - emax;
  auto power = [](int64_t e) {
    BigInt x(uint64_t{1});
    x.ShiftLeft(static_cast<uint64_t>(e));
    return x;
  };
  auto plus = [](BigInt x, int64_t add) {
    if (add >= 0) x.Add(BigInt(static_cast<uint64_t>(add)));
    else x.Subtract(BigInt(static_cast<uint64_t>(-add)));
    return x;
  };
  switch (index) {
    case 0: *m = BigInt(uint64_t{1}); *k = emin - p; break;                            // S/2
    case 1: *m = plus(power(60), 1); *k = emin - p - 60; break;                        // S/2, a hair above
    case 2: *m = BigInt(uint64_t{3}); *k = emin - p; break;                            // 3S/2
    case 3: *m = plus(power(p), -1); *k = emin - p; break;                             // N - S/2
    case 4: *m = plus(power(p + 1), -1); *k = emin - p - 1; break;                     // N - S/4
    case 5: *m = plus(power(p), -1); *k = emax - p + 1; break;                         // M
    case 6: *m = plus(power(p + 1), -1); *k = emax - p; break;                         // M + ulp/2
    case 7: *m = plus(power(p + 41), -(int64_t{1} << 40) - 1); *k = emax - p - 40; break;  // a hair below
    case 8: *m = BigInt(uint64_t{1}); *k = emax + 1; break;                            // 2^(emax + 1)
    case 9: *m = plus(power(p), 1); *k = -p; break;                                    // 1 + u/2
    case 10: *m = plus(power(p), 3); *k = -p; break;                                   // 1 + 3u/2
    default: break;
  }
}

using O = Outcome;
const BoundaryCase kBoundaries[] = {
    //                       nearest-even   nearest-away   toward-zero    up             down
    {"S/2",                 {O::kZero, O::kMinSubnormal, O::kZero, O::kMinSubnormal, O::kZero},
     {true, true, true, true, true}, {false, false, false, false, false}},
    {"S/2 + a hair",        {O::kMinSubnormal, O::kMinSubnormal, O::kZero, O::kMinSubnormal, O::kZero},
     {true, true, true, true, true}, {false, false, false, false, false}},
    {"3S/2: ties to even",  {O::kTwoMinSubnormals, O::kTwoMinSubnormals, O::kMinSubnormal, O::kTwoMinSubnormals,
                             O::kMinSubnormal},
     {true, true, true, true, true}, {false, false, false, false, false}},
    // Exact with an unbounded exponent, so tiny whichever way it rounds.
    {"N - S/2",             {O::kMinNormal, O::kMinNormal, O::kLargestSubnormal, O::kMinNormal, O::kLargestSubnormal},
     {true, true, true, true, true}, {false, false, false, false, false}},
    // Rounds to N with an unbounded exponent where it rounds up: not tiny then.
    {"N - S/4",             {O::kMinNormal, O::kMinNormal, O::kLargestSubnormal, O::kMinNormal, O::kLargestSubnormal},
     {false, false, true, false, true}, {false, false, false, false, false}},
    {"M",                   {O::kLargest, O::kLargest, O::kLargest, O::kLargest, O::kLargest},
     {false, false, false, false, false}, {false, false, false, false, false}},
    {"M + ulp/2",           {O::kInfinity, O::kInfinity, O::kLargest, O::kInfinity, O::kLargest},
     {false, false, false, false, false}, {true, true, false, true, false}},
    {"M + ulp/2 - a hair",  {O::kLargest, O::kLargest, O::kLargest, O::kInfinity, O::kLargest},
     {false, false, false, false, false}, {false, false, false, true, false}},
    {"2^(emax+1)",          {O::kInfinity, O::kInfinity, O::kLargest, O::kInfinity, O::kLargest},
     {false, false, false, false, false}, {true, true, true, true, true}},
    {"1 + u/2",             {O::kOne, O::kOnePlusUlp, O::kOne, O::kOnePlusUlp, O::kOne},
     {false, false, false, false, false}, {false, false, false, false, false}},
    {"1 + 3u/2",            {O::kOnePlusTwoUlps, O::kOnePlusTwoUlps, O::kOnePlusUlp, O::kOnePlusTwoUlps,
                             O::kOnePlusUlp},
     {false, false, false, false, false}, {false, false, false, false, false}},
};

// The expected pattern, built here from the fields without the library.
Pattern Expected(const Format& format, Outcome outcome, bool negative) {
  const int fractionBits = format.precision - 1;
  const int storedBits = fractionBits + (format.explicitIntegerBit ? 1 : 0);
  const uint64_t maxBiased = (uint64_t{1} << format.exponentBits) - 1;
  const uint64_t bias = maxBiased / 2;
  uint64_t biased = 0;
  UInt128 stored;
  const UInt128 integerBit = format.explicitIntegerBit ? PowerOfTwo(fractionBits) : UInt128{};
  switch (outcome) {
    case O::kZero: break;
    case O::kMinSubnormal: stored = UInt128{0, 1}; break;
    case O::kTwoMinSubnormals: stored = UInt128{0, 2}; break;
    case O::kLargestSubnormal: stored = Subtract(PowerOfTwo(fractionBits), UInt128{0, 1}); break;
    case O::kMinNormal: biased = 1; stored = integerBit; break;
    case O::kLargest: biased = maxBiased - 1; stored = Subtract(PowerOfTwo(storedBits), UInt128{0, 1}); break;
    case O::kInfinity: biased = maxBiased; stored = integerBit; break;
    case O::kOne: biased = bias; stored = integerBit; break;
    case O::kOnePlusUlp: biased = bias; stored = Add(integerBit, UInt128{0, 1}); break;
    case O::kOnePlusTwoUlps: biased = bias; stored = Add(integerBit, UInt128{0, 2}); break;
  }
  UInt128 bits = Add(ShiftLeft(UInt128{0, biased}, storedBits), stored);
  if (negative) bits = Add(bits, PowerOfTwo(storedBits + format.exponentBits));
  return P(bits.high, bits.low);
}

std::string HexText(const BigInt& m, int64_t k) {
  std::string digits;
  const std::vector<numeric::Limb>& limbs = m.Limbs();
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = limbs.size(); i-- > 0;) {
    for (int shift = numeric::kLimbBits - 4; shift >= 0; shift -= 4) digits += kHex[(limbs[i] >> shift) & 15];
  }
  return "0x" + digits + "p" + std::to_string(k);
}

std::string DecimalText(BigInt m, int64_t k) {
  if (k >= 0) {
    m.ShiftLeft(static_cast<uint64_t>(k));
    return m.ToDecimal();
  }
  m.MultiplyPow5(static_cast<uint64_t>(-k));  // m * 2^k = m * 5^-k * 10^k
  return m.ToDecimal() + "e" + std::to_string(k);
}

TEST(ReadNumberTest, BoundariesOfEveryFormatInEveryDirection) {
  constexpr Rounding kDirections[5] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                       Rounding::kUp, Rounding::kDown};
  for (const Format& format : IeeeFormats()) {
    for (int index = 0; index < static_cast<int>(std::size(kBoundaries)); ++index) {
      const BoundaryCase& c = kBoundaries[index];
      BigInt m;
      int64_t k = 0;
      CaseValue(index, format, &m, &k);
      const std::string texts[2] = {HexText(m, k), DecimalText(m, k)};
      for (const std::string& text : texts) {
        for (bool negative : {false, true}) {
          for (int d = 0; d < 5; ++d) {
            // A negative value rounds up where its magnitude rounds down.
            const int mirrored = negative && d >= 3 ? 7 - d : d;
            SCOPED_TRACE(std::string(format.name) + " " + c.what + (negative ? " negative " : " ") +
                         RoundingName(kDirections[d]) + (text[1] == 'x' ? " hex" : " decimal"));
            const ReadResult result = ReadNumber((negative ? "-" : "") + text, format, kDirections[d]);
            ASSERT_EQ(result.error, ReadError::kNone);
            EXPECT_EQ(result.pattern, Expected(format, c.outcome[mirrored], negative))
                << std::hex << result.pattern.high << " " << result.pattern.low;
            EXPECT_EQ(result.flags.inexact, index != 5);
            EXPECT_EQ(result.flags.underflow, c.underflow[mirrored]);
            EXPECT_EQ(result.flags.overflow, c.overflow[mirrored]);
          }
        }
      }
    }
  }
}

TEST(ReadNumberTest, FarDigitsAndFarExponents) {
  const Format& dbl = GetFormat(FormatId::kBinary64);
  // The midpoint between 1 and its successor, 1 + 2^-53, exactly; then
  // nudged by one unit in its 1000th digit either way.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(ReadNumber(half, dbl, Rounding::kNearestEven).pattern, P(0, 0x3FF0000000000000));
  EXPECT_EQ(ReadNumber(half, dbl, Rounding::kNearestAway).pattern, P(0, 0x3FF0000000000001));
  const std::string above = half + std::string(1000 - half.size(), '0') + "1";
  EXPECT_EQ(ReadNumber(above, dbl, Rounding::kNearestEven).pattern, P(0, 0x3FF0000000000001));
  std::string below = half.substr(0, half.size() - 1) + "4" + std::string(1000 - half.size(), '9');
  EXPECT_EQ(ReadNumber(below, dbl, Rounding::kNearestAway).pattern, P(0, 0x3FF0000000000000));
  // Huge exponents answer at once, in every direction.
  const struct {
    const char* text;
    Rounding rounding;
    Pattern pattern;
    bool underflow, overflow;
  } kCases[] = {
      {"1e-99999999999", Rounding::kNearestEven, P(0, 0), true, false},
      {"1e-99999999999", Rounding::kUp, P(0, 1), true, false},
      {"-1e-99999999999", Rounding::kUp, P(0, 0x8000000000000000), true, false},
      {"1e99999999999", Rounding::kNearestEven, P(0, 0x7FF0000000000000), false, true},
      {"1e99999999999", Rounding::kTowardZero, P(0, 0x7FEFFFFFFFFFFFFF), false, true},
      {"-1e99999999999", Rounding::kUp, P(0, 0xFFEFFFFFFFFFFFFF), false, true},
      {"0x1p-99999999999", Rounding::kUp, P(0, 1), true, false},
      {"0x1p99999999999", Rounding::kDown, P(0, 0x7FEFFFFFFFFFFFFF), false, true},
      {"0.0000000000000000000000000000000001e-99999999999999999999", Rounding::kNearestEven, P(0, 0), true, false},
      {"100000000000000000000000000000000000e99999999999999999999", Rounding::kNearestEven, P(0, 0x7FF0000000000000),
       false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " " + RoundingName(c.rounding));
    const ReadResult result = ReadNumber(c.text, dbl, c.rounding);
    EXPECT_EQ(result.pattern, c.pattern);
    EXPECT_TRUE(result.flags.inexact);
    EXPECT_EQ(result.flags.underflow, c.underflow);
    EXPECT_EQ(result.flags.overflow, c.overflow);
  }
  // A long run of zeros inside a hex float still counts its places.
  EXPECT_EQ(ReadNumber("0x1" + std::string(300, '0') + "1p-1204", dbl, Rounding::kUp).pattern, P(0, 0x3FF0000000000001));
}

// ---------------------------------------------------------------- the lean entry point

// ReadValue answers as ReadNumber does, error, stop and flags included, on
// the texts where its own path ends: at long texts (128 bytes), at a NUL
// inside the text, a suffix, trailing white space, an exponent letter
// without digits, words and hex floats it leaves to ReadNumber, zeros, more
// than 19 digits, and values at the ends of the range.
TEST(ReadValueTest, SameAnswerAsReadNumber) {
  const std::string nines(127, '9');
  const std::string long25 = "1" + std::string(24, '0');
  const std::vector<std::string> kTexts = {
      "0.1", "-2.5", "2.5", "0.5", "1e10", "1e-10", "3.14159", " 7 ", "\t-1.5e+3f", "1.f", ".5", "5.", "+0",
      "-0.000", "0e999999999999", "1e23", "4.9e-324", "2e-324", "1.7976931348623157e308", "1.8e308", "3.4028235e38",
      "3.4028236e38", "1e39", "1e-46", "-1e40", "1e38", "1e308", "9999999999999999999e-64", "1e-64", "-1e-65", "1e400", "1e-400",
      "1e-343", "9999999999999999999e-343", "+.00005e-00300000000000000000000000000", "5e-99999999999999999999", "65504", "65520", "448", "1.00000005960464477550", "123456789012345678901",
      "0.000000000000000000000000123456789012345678901", "1" + std::string(25, '0'), "9007199254740993",
      nines.substr(0, 20) + "e-30", nines, nines + "9", "1.5L", "2f128", "1.5e", "5d", "5d2", "1.#INF", "0x1p3",
      "inf", "nan", "", " ", ".", "-", "e5", "+-1", "1..2", "12ab", "1e5 x", std::string("1\0" "2", 3),
      std::string("1\0", 2), "5e38", "-7.5e38", "1.2345678901234567e50", "2e308", "-1e309", "-1e-70", "1e-350",
      "1.4e-45", "-7e-46",
      // binary32's short paths: 2^23 + 1/2 and 2^24 + 1 are midpoints (ties
      // to even, down then up for 2^24 + 3), spelt as integers, sums and
      // quotients; beside them values just off a midpoint and the widest.
      "8388608.5", "-8388609.5", "16777215", "-16777216", "16777217", "16777219", "16777217.0", "16777217.25", "16777217.1",
      "83886085e-1", "167772170e-1", "1.6777217e7", "16777217e0", "33554435e-1", "999999999999999",
      "999999999999999e-21", "123456789012345e-21", "-1e-21", "0.000000000000000000001", "16777216.999999",
      "9999999.9999999", "-0.29802322387695312", "1.00000005960464478",
      // More than 19 digits in one run, an exponent far out: zero below
      // 10^(digits + q) <= 10^(19 - 344) (binary64) or 10^(19 - 65)
      // (binary32), overflow from 10^(digits - 1 + q) >= 10^309 or 10^39,
      // each beside a neighbour inside (25 nines e-348 is about 1e-323, two
      // subnormal steps); a leading zero, a point after the run, a fraction
      // after it, and 2^53 + 1, a midpoint, lifted by a digit far down.
      long25 + "e-350", nines.substr(0, 25) + "e-348", "-" + nines.substr(0, 25) + "e285", long25 + "e284", long25 + "e15",
      long25 + "e14", long25 + "e-71", "-" + nines.substr(0, 25) + "e-69", "0001" + long25 + "e-400", long25 + ".e-400",
      long25 + ".5e-400", "9007199254740993." + std::string(18, '0') + "1", "1" + std::string(35, '0'),
      // Subnormals by the product: deep ones, ones a few places below the
      // smallest normal (2^-126 is about 1.18e-38, 2^-128 about 2.9e-39),
      // ones past the last place (1e-47 is below 2^-149, about 1.4e-45),
      // and 2^-149 and the midpoint 3 * 2^-150 written out in full;
      // 1.17549433e-38 lies less than 2^-151 below 2^-126, so it is not
      // tiny (it rounds to 2^-126 at 24 bits, whatever the exponent range).
      "1e-40", "-1.5e-41", "1.17549433e-38", "1.1754942e-38", "2.9e-39", "3e-39", "5e-39", "5e-47", "-1e-60", "1e-320", "-2.4703282292062328e-324",
      "1.40129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212158203125e-45",
      "2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875e-45",
  };
  const FormatId kFormatsToTry[] = {FormatId::kBinary16, FormatId::kBfloat16, FormatId::kBinary32,
                                    FormatId::kBinary64, FormatId::kX87, FormatId::kFloat8E4M3FN};
  const Rounding kDirections[] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                  Rounding::kUp, Rounding::kDown};
  for (const std::string& text : kTexts) {
    for (FormatId id : kFormatsToTry) {
      for (Rounding rounding : kDirections) {
        for (bool saturate : {false, true}) {
          SCOPED_TRACE("\"" + text + "\" as " + GetFormat(id).name + " " + RoundingName(rounding) +
                       (saturate ? " saturating" : ""));
          const ReadResult full = ReadNumber(text, GetFormat(id), rounding, saturate);
          const ValueResult lean = ReadValue(text, GetFormat(id), rounding, saturate);
          EXPECT_EQ(lean.error, full.error);
          EXPECT_EQ(lean.stop, full.stop);
          EXPECT_EQ(lean.pattern, full.pattern);
          EXPECT_EQ(lean.flags.inexact, full.flags.inexact);
          EXPECT_EQ(lean.flags.underflow, full.flags.underflow);
          EXPECT_EQ(lean.flags.overflow, full.flags.overflow);
          EXPECT_EQ(lean.flags.invalid, full.flags.invalid);
          EXPECT_EQ(lean.flags.noEncoding, full.flags.noEncoding);
        }
      }
    }
  }
  // Its example, and exact quotients the product alone cannot tell from
  // inexact ones (0.5 and 2.5 hold exactly, 0.3 does not).
  const ValueResult tenth = ReadValue("0.1", GetFormat(FormatId::kBinary32), Rounding::kNearestEven);
  EXPECT_EQ(tenth.stop, 3u);
  EXPECT_EQ(tenth.pattern, P(0, 0x3DCCCCCD));
  EXPECT_TRUE(tenth.flags.inexact);
  const struct {
    const char* text;
    FormatId format;
    bool inexact;
  } kExactness[] = {{"2.5", FormatId::kBinary32, false},   {"0.375", FormatId::kBinary64, false},
                    {"0.3", FormatId::kBinary64, true},    {"0.5e-1", FormatId::kBinary64, true},
                    {"16777217", FormatId::kBinary32, true}, {"16777216e-24", FormatId::kBinary32, true},
                    {"1.6777216e7", FormatId::kBinary32, false}, {"123.375", FormatId::kBinary64, false},
                    {"123.37", FormatId::kBinary64, true},     {"0.0000152587890625", FormatId::kBinary64, false},
                    {"0.0000152587890625", FormatId::kBinary32, false}, {"33554432", FormatId::kBinary32, false},
                    {"33554433", FormatId::kBinary32, true},  {"7450580596923828125e-27", FormatId::kBinary64, false},
                    {"7450580596923828126e-27", FormatId::kBinary64, true}};
  for (const auto& c : kExactness) {
    EXPECT_EQ(ReadValue(c.text, GetFormat(c.format), Rounding::kNearestEven).flags.inexact, c.inexact) << c.text;
  }
}

// A text is its view and no more: the bytes after a view's end, digits
// here, are never read, whether the number ends in its integer part, its
// fraction (one digit at a time or eight at once) or its exponent.
TEST(ReadValueTest, ReadsNoByteBeyondTheView) {
  const struct {
    const char* buffer;
    size_t length;
  } kViews[] = {{"2.55", 3},  {"1234567", 3}, {"1.2345678901234567", 10}, {"1.2345678901234567", 9},
                {"0.12345678901234567890", 17}, {"12345678.1234567890", 17}, {"1e59", 3}, {"1.5e3", 3},
                {"-7.25e-1", 7}, {"12345678901234567890123", 21}, {"0.000000000000000000000012", 24}};
  const FormatId kFormatsToTry[] = {FormatId::kBinary64, FormatId::kBinary32, FormatId::kBinary16};
  for (const auto& c : kViews) {
    const std::string_view view(c.buffer, c.length);
    const std::string owned(view);
    for (FormatId id : kFormatsToTry) {
      for (Rounding rounding : {Rounding::kNearestEven, Rounding::kUp}) {
        SCOPED_TRACE("\"" + owned + "\" as " + GetFormat(id).name + " " + RoundingName(rounding));
        const ReadResult full = ReadNumber(owned, GetFormat(id), rounding);
        const ValueResult lean = ReadValue(view, GetFormat(id), rounding);
        EXPECT_EQ(lean.error, full.error);
        EXPECT_EQ(lean.stop, full.stop);
        EXPECT_EQ(lean.pattern, full.pattern);
        EXPECT_EQ(lean.flags.inexact, full.flags.inexact);
      }
    }
  }
}

// ---------------------------------------------------------------- the fast path

// The fast path must decide exactly as the exact path does, flags included,
// on texts of up to 19 digits and on longer ones cut after 19.
TEST(DecimalFastTest, AgreesWithTheExactPath) {
  std::mt19937_64 random(8);
  constexpr Rounding kDirections[5] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                       Rounding::kUp, Rounding::kDown};
  int decided[2] = {0, 0};
  for (int i = 0; i < 40000; ++i) {
    const Format& format = kFormats[random() % 4];  // the formats of 53 bits or fewer
    const bool longText = (i & 1) != 0;
    NumberText number;
    number.negative = (random() & 1) != 0;
    number.digits = std::to_string(random() % 10000000000000000000u + 1);
    if (longText) {
      number.digits = std::string(19 - std::min<size_t>(19, number.digits.size()), '1') + number.digits;
      // A tail that is mostly zeros now and then, to come near the cut.
      const int tail = 1 + static_cast<int>(random() % 40);
      for (int k = 0; k < tail; ++k) number.digits += static_cast<char>('0' + (random() % 4 == 0 ? random() % 10 : 0));
    }
    while (number.digits.back() == '0') number.digits.pop_back();
    // Exponents spread over the format's range and a little past it.
    const int64_t span = FormatBias(format) * 30103 / 100000 + 25;
    number.exponent = static_cast<int64_t>(random() % static_cast<uint64_t>(2 * span)) - span -
                      static_cast<int64_t>(number.digits.size());
    const Rounding rounding = kDirections[random() % 5];
    const size_t taken = std::min<size_t>(number.digits.size(), 19);
    uint64_t w = 0;
    for (size_t k = 0; k < taken; ++k) w = w * 10 + static_cast<uint64_t>(number.digits[k] - '0');
    const int64_t q = number.exponent + static_cast<int64_t>(number.digits.size() - taken);
    Pattern quick;
    Flags quickFlags;
    if (!RoundDecimalFast(w, q, taken < number.digits.size(), number.negative, format, rounding, &quick, &quickFlags)) {
      continue;
    }
    ++decided[longText];
    Flags slowFlags;
    const Pattern slow = RoundDecimalExact(number, format, rounding, &slowFlags);
    SCOPED_TRACE(number.digits + "e" + std::to_string(number.exponent) + " " + format.name + " " + RoundingName(rounding));
    EXPECT_EQ(quick, slow);
    EXPECT_EQ(quickFlags.inexact, slowFlags.inexact);
    EXPECT_EQ(quickFlags.underflow, slowFlags.underflow);
    EXPECT_EQ(quickFlags.overflow, slowFlags.overflow);
  }
  // The fast path decides almost all of them.
  EXPECT_GT(decided[0], 19000);
  EXPECT_GT(decided[1], 19000);
}

// A long text that is exactly a binary64 value (2^-30 has 21 digits) is no
// inexact reading, and one a hair above it is: the fast path must leave the
// first to the exact path.
TEST(DecimalFastTest, LongExactTexts) {
  const Format& dbl = GetFormat(FormatId::kBinary64);
  ReadResult exact = ReadNumber("9.31322574615478515625e-10", dbl, Rounding::kUp);
  EXPECT_EQ(exact.pattern, P(0, 0x3E10000000000000));
  EXPECT_FALSE(exact.flags.inexact);
  ReadResult above = ReadNumber("9.313225746154785156250000000000001e-10", dbl, Rounding::kUp);
  EXPECT_EQ(above.pattern, P(0, 0x3E10000000000001));
  EXPECT_TRUE(above.flags.inexact);
}

}  // namespace
}  // namespace inspect
