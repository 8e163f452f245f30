// The decimal side of a pattern: exact values, roundings to N digits in the
// five directions, shortest texts, the two text forms and the error of a
// reading. Expected digits were worked out in exact rational arithmetic
// (value = significand * 2^exponent written as significand * 5^-exponent).
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "inspect.h"
#include "inspect_internal.h"
#include "shortest_reference.h"

namespace inspect {
namespace {

Pattern Bits(uint64_t low) { return Pattern{0, low}; }
Pattern Bits(uint64_t high, uint64_t low) { return Pattern{high, low}; }

const Format& F(FormatId id) { return GetFormat(id); }

// ---------------------------------------------------------------- exact values

struct ExactCase {
  FormatId format;
  Pattern pattern;
  const char* scientific;  // ToScientific of the exact value
};

const ExactCase kExactCases[] = {
    {FormatId::kBinary32, Bits(0x3FA3D70A), "1.2799999713897705078125e+00"},  // 1.28f
    {FormatId::kBinary32, Bits(0x3DCCCCCD), "1.00000001490116119384765625e-01"},
    {FormatId::kBinary64, Bits(0x3FB999999999999A), "1.000000000000000055511151231257827021181583404541015625e-01"},
    {FormatId::kBinary64, Bits(0xC000000000000000), "-2e+00"},
    {FormatId::kBinary32, Bits(0x80000000), "-0e+00"},
    {FormatId::kBinary32, Bits(0x00000000), "0e+00"},
    {FormatId::kBinary16, Bits(0x7BFF), "6.5504e+04"},
    {FormatId::kBinary16, Bits(0x0001), "5.9604644775390625e-08"},  // 2^-24
    {FormatId::kBfloat16, Bits(0x0001),                              // 2^-133
     "9.18354961579912115600575419704879435795832466228193376178712270530013483949005603790283203125e-41"},
    {FormatId::kX87, Bits(0x3FFF, 0x8000000000000000), "1e+00"},
    // x87 0.1: 64 significant bits.
    {FormatId::kX87, Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD), "1.000000000000000000013552527156068805425093160010874271392822265625e-01"},
    // An unnormal (integer bit clear at exponent 0): 0x4000... * 2^-63 = 0.5.
    {FormatId::kX87, Bits(0x3FFF, 0x4000000000000000), "5e-01"},
    {FormatId::kBinary128, Bits(0x3FFB999999999999, 0x999999999999999A),
     "1.000000000000000000000000000000000048148248609680896326399448564623182963452541205384704880998469889163970947265625e-01"},
};

TEST(ExactValueTest, Table) {
  for (const ExactCase& c : kExactCases) {
    EXPECT_EQ(ToScientific(ExactValue(F(c.format), c.pattern)), c.scientific) << GetFormat(c.format).name;
  }
}

// The long ones: digit count, first and last digits, exponent.
struct LongExactCase {
  FormatId format;
  Pattern pattern;
  size_t digits;
  const char* first;
  const char* last;
  int64_t exponent;
};

const LongExactCase kLongExactCases[] = {
    {FormatId::kBinary64, Bits(1), 751, "4940656458412465441765687928682213723650", "19718265533447265625", -324},
    {FormatId::kBinary128, Bits(0, 1), 11529, "6475175119438025110924438958227646552499", "41301822662353515625",
     -4966},
    {FormatId::kX87, Bits(0, 1), 11495, "36451995318824746025", "79953479766845703125", -4951},
    // A pseudo-denormal spells 2^-16382, the smallest normal's value.
    {FormatId::kX87, Bits(0, 0x8000000000000000), 11451, "33621031431120935062", "39440250396728515625", -4932},
    {FormatId::kX87, Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF), 4932, "118973149535723176502126385303", "1198977024", 4932},
    {FormatId::kBinary128, Bits(0x7FFEFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF), 4933, "118973149535723176508575932662",
     "3137363968", 4932},
};

TEST(ExactValueTest, LongValues) {
  for (const LongExactCase& c : kLongExactCases) {
    const Decimal d = ExactValue(F(c.format), c.pattern);
    EXPECT_EQ(d.digits.size(), c.digits);
    EXPECT_EQ(d.digits.substr(0, std::strlen(c.first)), c.first);
    EXPECT_EQ(d.digits.substr(d.digits.size() - std::strlen(c.last)), c.last);
    EXPECT_EQ(d.exponent, c.exponent);
  }
}

TEST(ExactValueTest, SpecialsHaveNoDigits) {
  const Pattern kSpecials[] = {Bits(0x7F800000), Bits(0xFFC00000), Bits(0x7F800001)};
  for (const Pattern p : kSpecials) {
    EXPECT_EQ(ExactValue(F(FormatId::kBinary32), p).digits, "");
    EXPECT_EQ(RoundedValue(F(FormatId::kBinary32), p, 3, Rounding::kNearestEven).digits, "");
    EXPECT_EQ(ShortestValue(F(FormatId::kBinary32), p).digits, "");
    EXPECT_EQ(ToScientific(ExactValue(F(FormatId::kBinary32), p)), "");
    char text[inspect::kShortestScientificCapacity];
    EXPECT_EQ(inspect::ShortestScientific(F(FormatId::kBinary32), p, text), 0u);
  }
  EXPECT_EQ(ShortestValue(F(FormatId::kX87), Bits(0x7FFF, 0x8000000000000000)).digits, "");  // infinity
  EXPECT_EQ(ExactValue(F(FormatId::kX87), Bits(0x7FFF, 0)).digits, "");                      // pseudo-infinity
}

// ---------------------------------------------------------------- rounded values

struct RoundedCase {
  FormatId format;
  Pattern pattern;
  int digits;
  // ToScientific in nearest-even, nearest-away, toward-zero, up, down.
  const char* expected[5];
};

const RoundedCase kRoundedCases[] = {
    // Exact ties: 1.5, 2.5, -2.5 and 9.5 to one digit.
    {FormatId::kBinary32, Bits(0x3FC00000), 1, {"2e+00", "2e+00", "1e+00", "2e+00", "1e+00"}},
    {FormatId::kBinary32, Bits(0x40200000), 1, {"2e+00", "3e+00", "2e+00", "3e+00", "2e+00"}},
    {FormatId::kBinary32, Bits(0xC0200000), 1, {"-2e+00", "-3e+00", "-2e+00", "-2e+00", "-3e+00"}},
    {FormatId::kBinary32, Bits(0x41180000), 1, {"1e+01", "1e+01", "9e+00", "1e+01", "9e+00"}},
    // 0.1 = 0.1000000000000000055511...: just above a 17-digit boundary.
    {FormatId::kBinary64, Bits(0x3FB999999999999A), 5, {"1.0000e-01", "1.0000e-01", "1.0000e-01", "1.0001e-01", "1.0000e-01"}},
    {FormatId::kBinary64, Bits(0x3FB999999999999A), 17,
     {"1.0000000000000001e-01", "1.0000000000000001e-01", "1.0000000000000000e-01", "1.0000000000000001e-01",
      "1.0000000000000000e-01"}},
    // 1.28f = 1.27999997138...: the carry runs through the nines.
    {FormatId::kBinary32, Bits(0xBFA3D70A), 3, {"-1.28e+00", "-1.28e+00", "-1.27e+00", "-1.27e+00", "-1.28e+00"}},
    // More digits than the value has: zeros pad; a zero stays zero.
    {FormatId::kBinary32, Bits(0x3FC00000), 4, {"1.500e+00", "1.500e+00", "1.500e+00", "1.500e+00", "1.500e+00"}},
    {FormatId::kBinary32, Bits(0x80000000), 3, {"-0.00e+00", "-0.00e+00", "-0.00e+00", "-0.00e+00", "-0.00e+00"}},
    // 2^-1074 to two digits: 4.94... goes to 4.9 or 5.0.
    {FormatId::kBinary64, Bits(1), 2, {"4.9e-324", "4.9e-324", "4.9e-324", "5.0e-324", "4.9e-324"}},
};

TEST(RoundedValueTest, FiveDirections) {
  const Rounding kDirections[] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero, Rounding::kUp,
                                  Rounding::kDown};
  for (const RoundedCase& c : kRoundedCases) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(ToScientific(RoundedValue(F(c.format), c.pattern, c.digits, kDirections[i])), c.expected[i])
          << std::hex << c.pattern.low << " " << c.digits << " " << RoundingName(kDirections[i]);
    }
  }
}

// A decimal's own digits rounded: the carry that adds a digit moves the
// exponent; a tie goes to the even digit, or away from zero.
TEST(RoundDecimalDigitsTest, CarryTiesAndPadding) {
  struct Case {
    Decimal decimal;
    int digits;
    Rounding rounding;
    const char* expected;
  };
  const Case kCases[] = {
      {{false, "12345", 0}, 3, Rounding::kNearestEven, "1.23e+00"},
      {{false, "9996", 0}, 3, Rounding::kNearestEven, "1.00e+01"},
      {{false, "125", 0}, 2, Rounding::kNearestEven, "1.2e+00"},
      {{false, "125", 0}, 2, Rounding::kNearestAway, "1.3e+00"},
      {{true, "121", -3}, 2, Rounding::kDown, "-1.3e-03"},
      {{false, "5", 2}, 3, Rounding::kTowardZero, "5.00e+02"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ToScientific(inspect::RoundDecimalDigits(c.decimal, c.digits, c.rounding)), c.expected)
        << c.decimal.digits << " " << c.digits << " " << RoundingName(c.rounding);
  }
}

// ---------------------------------------------------------------- shortest values

struct ShortestCase {
  FormatId format;
  Pattern pattern;
  const char* scientific;
};

// Worked out by trying every decimal of 1, 2, ... digits around the exact
// value against the interval that reads back to the pattern.
const ShortestCase kShortestCases[] = {
    {FormatId::kBinary32, Bits(0x3DCCCCCD), "1e-01"},
    {FormatId::kBinary32, Bits(0x7F7FFFFF), "3.4028235e+38"},
    {FormatId::kBinary32, Bits(0x80000000), "-0e+00"},
    {FormatId::kBinary64, Bits(1), "5e-324"},
    {FormatId::kBinary64, Bits(0xBFB999999999999A), "-1e-01"},
    // 65504: the interval (65488, 65520) holds 65500.
    {FormatId::kBinary16, Bits(0x7BFF), "6.55e+04"},
    {FormatId::kBinary16, Bits(0x0001), "6e-08"},
    // 1024 is a power of two: the gap below is half the one above.
    {FormatId::kBinary16, Bits(0x6400), "1.024e+03"},
    {FormatId::kBfloat16, Bits(0x7F7F), "3.39e+38"},
    {FormatId::kBfloat16, Bits(0x0001), "9e-41"},
    {FormatId::kBfloat16, Bits(0x3F81), "1.01e+00"},
    {FormatId::kBfloat16, Bits(0x3DCD), "1e-01"},
    {FormatId::kX87, Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD), "1e-01"},
    {FormatId::kX87, Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF), "1.189731495357231765e+4932"},
    {FormatId::kX87, Bits(0, 1), "4e-4951"},
    {FormatId::kX87, Bits(0x3FFF, 0x8000000000000001), "1.0000000000000000001e+00"},
    // Non-canonical x87 encodings: the canonical pattern of the same value.
    {FormatId::kX87, Bits(0, 0x8000000000000000), "3.3621031431120935063e-4932"},  // pseudo-denormal
    {FormatId::kX87, Bits(0x3FFF, 0x4000000000000000), "5e-01"},                    // unnormal 0.5
    {FormatId::kBinary128, Bits(0x3FFB999999999999, 0x999999999999999A), "1e-01"},
    {FormatId::kBinary128, Bits(0x7FFEFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF), "1.189731495357231765085759326628007e+4932"},
    {FormatId::kBinary128, Bits(0, 1), "6e-4966"},
    {FormatId::kBinary128, Bits(0x3FFF000000000000, 1), "1.0000000000000000000000000000000002e+00"},
};

// The string and the caller's buffer give the same text.
TEST(ShortestValueTest, Table) {
  for (const ShortestCase& c : kShortestCases) {
    EXPECT_EQ(ToScientific(ShortestValue(F(c.format), c.pattern)), c.scientific)
        << GetFormat(c.format).name << " " << std::hex << c.pattern.high << " " << c.pattern.low;
    char text[inspect::kShortestScientificCapacity];
    const size_t length = inspect::ShortestScientific(F(c.format), c.pattern, text);
    EXPECT_EQ(std::string(text, length), c.scientific) << GetFormat(c.format).name;
  }
}

// The standard library's shortest writer, the independent answer for the two
// formats it knows.
template <typename Float, typename Word>
std::string StandardShortest(Word bits) {
  Float value;
  std::memcpy(&value, &bits, sizeof value);
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return std::string(buffer, result.ptr);
}

// The exact interval writer against the standard library: binary32 on a
// stride through every exponent, binary64 on random patterns plus the
// powers of two (where the gap below halves).
TEST(ShortestValueTest, IntervalsAgreeWithStandardLibrary) {
  for (uint64_t bits = 0; bits < 0x7F800000; bits += 0x10001) {
    ASSERT_EQ(ToScientific(shortest_reference::ShortestByIntervals(F(FormatId::kBinary32), Bits(bits))),
              StandardShortest<float>(static_cast<uint32_t>(bits)))
        << std::hex << bits;
  }
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random() & 0x7FFFFFFFFFFFFFFF;
    if (i % 4 == 0) bits &= 0xFFF0000000000000;  // powers of two
    if ((bits >> 52) == 0x7FF) continue;
    ASSERT_EQ(ToScientific(shortest_reference::ShortestByIntervals(F(FormatId::kBinary64), Bits(bits))),
              StandardShortest<double>(bits))
        << std::hex << bits;
  }
}

// In every format, on random patterns: the shortest text reads back; no
// text of one digit less does (the value cut to that length toward zero
// and away from it, the only two that could); and of that length it is the
// nearest decimal whenever the nearest reads back, else the other one.
TEST(ShortestValueTest, ShortestNearestAndReadsBack) {
  std::mt19937_64 random(8);
  for (const Format& format : IeeeFormats()) {
    for (int i = 0; i < 120; ++i) {
      Pattern p{random(), random()};
      const int width = FormatWidthBits(format);
      if (width <= 64) p.high = 0;
      if (width < 64) p.low &= (uint64_t{1} << width) - 1;
      if (width > 64 && width < 128) p.high &= (uint64_t{1} << (width - 64)) - 1;
      if (format.explicitIntegerBit && (p.high & 0x7FFF) != 0) p.low |= uint64_t{1} << 63;  // canonical
      const Decimal d = ShortestValue(format, p);
      if (d.digits.empty() || d.digits == "0") continue;
      auto readsBack = [&](const Decimal& text) {
        return ReadNumber(ToScientific(text), format, Rounding::kNearestEven).pattern == p;
      };
      const Rounding away = d.negative ? Rounding::kDown : Rounding::kUp;
      const int n = static_cast<int>(d.digits.size());
      EXPECT_TRUE(readsBack(d)) << format.name << " " << ToScientific(d);
      if (n > 1) {
        EXPECT_FALSE(readsBack(RoundedValue(format, p, n - 1, Rounding::kTowardZero))) << ToScientific(d);
        EXPECT_FALSE(readsBack(RoundedValue(format, p, n - 1, away))) << ToScientific(d);
      }
      const Decimal nearest = RoundedValue(format, p, n, Rounding::kNearestEven);
      const Decimal down = RoundedValue(format, p, n, Rounding::kTowardZero);
      const Decimal other = ToScientific(nearest) == ToScientific(down) ? RoundedValue(format, p, n, away) : down;
      const Decimal& expected = readsBack(nearest) ? nearest : other;
      EXPECT_EQ(ToScientific(d), ToScientific(expected)) << format.name;
    }
  }
}

// ---------------------------------------------------------------- text forms

struct TextCase {
  bool negative;
  const char* digits;
  int64_t exponent;
  const char* scientific;
  const char* plain;
};

const TextCase kTextCases[] = {
    {false, "15", 2, "1.5e+02", "150"},
    {false, "1", -1, "1e-01", "0.1"},
    {true, "12345", 1, "-1.2345e+01", "-12.345"},
    {false, "0", 0, "0e+00", "0"},
    {true, "0", 0, "-0e+00", "-0"},
    {false, "1", 10, "1e+10", "10000000000"},
    {false, "5", -9, "5e-09", "0.000000005"},
    {false, "123", 2, "1.23e+02", "123"},
    {false, "10000", -1, "1.0000e-01", "0.10000"},
    {false, "25", -3, "2.5e-03", "0.0025"},
    {false, "5", -324, "5e-324", nullptr},
    {false, "1", 100, "1e+100", nullptr},
    {false, "", 0, "", ""},
};

TEST(TextFormTest, ScientificAndPlain) {
  for (const TextCase& c : kTextCases) {
    const Decimal d{c.negative, c.digits, c.exponent};
    EXPECT_EQ(ToScientific(d), c.scientific);
    if (c.plain != nullptr) {
      EXPECT_EQ(ToPlain(d), c.plain);
    }
  }
  EXPECT_EQ(ToPlain(Decimal{false, "5", -324}), "0." + std::string(323, '0') + "5");
  EXPECT_EQ(ToPlain(Decimal{false, "1", 100}), "1" + std::string(100, '0'));
}

// ---------------------------------------------------------------- the error of a reading

NumberText Typed(bool negative, bool hex, const char* digits, int64_t exponent) {
  NumberText n;
  n.negative = negative;
  n.hex = hex;
  n.digits = digits;
  n.exponent = exponent;
  return n;
}

struct ErrorCase {
  NumberText typed;
  FormatId format;
  Pattern stored;
  bool exact;
  const char* absolute;  // ToScientific
  const char* ulps;
};

const ErrorCase kErrorCases[] = {
    // 0.1 -> 0x3DCCCCCD = 13421773 * 2^-27; 0.1 * 2^27 = 13421772.8.
    {Typed(false, false, "1", -1), FormatId::kBinary32, Bits(0x3DCCCCCD), true, "1.490116119384765625e-09", "2e-01"},
    {Typed(true, false, "1", -1), FormatId::kBinary32, Bits(0xBDCCCCCD), true, "-1.490116119384765625e-09", "-2e-01"},
    // 1.28 * 2^23 = 10737418.24, stored 10737418.
    {Typed(false, false, "128", -2), FormatId::kBinary32, Bits(0x3FA3D70A), true, "-2.86102294921875e-08", "-2.4e-01"},
    {Typed(false, false, "15", -1), FormatId::kBinary32, Bits(0x3FC00000), true, "0e+00", "0e+00"},
    // 0.100000001490116119384765625 - 0.099999991: the stored digits from
    // the typed text's last place down are kept as they are, and above it
    // 100000001 - 99999991 = 10 leaves a zero between the two.
    {Typed(false, false, "99999991", -9), FormatId::kBinary32, Bits(0x3DCCCCCD), true, "1.0490116119384765625e-08",
     "1.407959552e+00"},
    // 0x1.000001p0 = 1 + 2^-24, a tie read to 1.0: half an ulp below.
    {Typed(false, true, "1000001", -24), FormatId::kBinary32, Bits(0x3F800000), true, "-5.9604644775390625e-08",
     "-5e-01"},
    // 1e-99999999999 read as +0: the difference is the typed value itself,
    // and in ulps of the smallest subnormal 2^-149 that times 2^149.
    {Typed(false, false, "1", -99999999999), FormatId::kBinary32, Bits(0), true, "-1e-99999999999",
     "-7.13623846352979940529142984724747568191373312e-99999999955"},
    // Read toward +infinity to 2^-149: the exact difference would have 10^11
    // digits; rounded, it is 2^-149 less a trifle.
    {Typed(false, false, "1", -99999999999), FormatId::kBinary32, Bits(1), false,
     "1.40129846432481707092372958328991613128e-45", "1e+00"},
    // 0x1p-99999999999 read as +0 (binary64): -2^-99999999999, and that times 2^1074.
    {Typed(false, true, "1", -99999999999), FormatId::kBinary64, Bits(0), false,
     "-7.996693937146190867191668861304030001223e-30102999567", "-1.618548871887298380487664034079918345351e-30102999243"},
    // 0x1p99999999999 read toward zero as FLT_MAX: minus the typed value, nearly.
    {Typed(false, true, "1", 99999999999), FormatId::kBinary32, Bits(0x7F7FFFFF), false,
     "-1.250516785886735615680407855548444290832e+30102999566", "-6.16552377317925286142423861119721945313e+30102999534"},
};

TEST(ErrorOfReadingTest, Table) {
  for (const ErrorCase& c : kErrorCases) {
    const ReadingError e = ErrorOfReading(c.typed, F(c.format), c.stored);
    EXPECT_EQ(e.exact, c.exact) << c.absolute;
    EXPECT_EQ(ToScientific(e.absolute), c.absolute);
    EXPECT_EQ(ToScientific(e.ulps), c.ulps);
  }
}

// 1e400 read toward zero as DBL_MAX: an exact difference of 400 digits.
TEST(ErrorOfReadingTest, FarAboveTheLargestFinite) {
  const ReadingError e = ErrorOfReading(Typed(false, false, "1", 400), F(FormatId::kBinary64), Bits(0x7FEFFFFFFFFFFFFF));
  EXPECT_TRUE(e.exact);
  EXPECT_EQ(e.absolute.exponent, 399);
  EXPECT_EQ(e.absolute.digits.size(), 400u);
  EXPECT_EQ(e.absolute.digits.substr(e.absolute.digits.size() - 20), "49595973815875141632");
  EXPECT_EQ(e.ulps.exponent, 107);
  EXPECT_EQ(e.ulps.digits.substr(0, 20), "50104209000224319449");
  EXPECT_EQ(e.ulps.digits.substr(e.ulps.digits.size() - 20), "22495746612548828125");
}

// A typed text longer than the exact limit: 0.1 followed by zeros and a
// final 1 at the 50,001st decimal. Both answers are rounded, and the trifle
// below shows only in that the rounding went the right way.
TEST(ErrorOfReadingTest, LongTypedText) {
  const std::string digits = "1" + std::string(49999, '0') + "1";
  const NumberText typed = Typed(false, false, digits.c_str(), -50001);
  const ReadingError e = ErrorOfReading(typed, F(FormatId::kBinary32), Bits(0x3DCCCCCD));
  EXPECT_FALSE(e.exact);
  EXPECT_EQ(ToScientific(e.absolute), "1.490116119384765625e-09");
  EXPECT_EQ(ToScientific(e.ulps), "2e-01");
}

// A hex float of 30,001 digits, 0x1000...0001p-120000 = 1 + 2^-120000, read
// as binary64 1.0: its exponent is far out, but its digits bring it back, so
// every digit counts. The difference -2^-120000 has 83,886 digits: rounded.
TEST(ErrorOfReadingTest, LongHexNearTheStoredValue) {
  const std::string digits = "1" + std::string(29999, '0') + "1";
  const ReadingError e =
      ErrorOfReading(Typed(false, true, digits.c_str(), -120000), F(FormatId::kBinary64), Bits(0x3FF0000000000000));
  EXPECT_FALSE(e.exact);
  EXPECT_EQ(ToScientific(e.absolute), "-2.514897691673373720705337637622819866559e-36124");
  EXPECT_EQ(ToScientific(e.ulps), "-1.132609230709512642957437903173363749111e-36108");  // times 2^52
}

TEST(ErrorOfReadingTest, OnlyForFiniteValues) {
  NumberText infinity;
  infinity.kind = NumberText::Kind::kInfinity;
  const ReadingError e = ErrorOfReading(infinity, F(FormatId::kBinary32), Bits(0x7F800000));
  EXPECT_FALSE(e.exact);
  EXPECT_EQ(e.absolute.digits, "");
  const ReadingError f = ErrorOfReading(Typed(false, false, "1", 39), F(FormatId::kBinary32), Bits(0x7F800000));
  EXPECT_EQ(f.ulps.digits, "");
}

}  // namespace
}  // namespace inspect
