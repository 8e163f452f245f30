// ConvertRealToHex, ConvertHexToReal and ParseHexPattern32 end to end.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "float_convert.h"

namespace {

struct RealToHexCase {
  const char* text;
  const char* single;
  const char* dbl;
};

const std::string kFortyOneNines(41, '9');

// The window's table, plus the double-rounding case where the double lies
// exactly halfway between two singles and the even one must win.
const RealToHexCase kRealToHexCases[] = {
    {"3.141", "40490625", "400920C49BA5E354"},
    {"100", "42C80000", "4059000000000000"},
    {"0.1", "3DCCCCCD", "3FB999999999999A"},
    {"1.5", "3FC00000", "3FF8000000000000"},
    {".15e1", "3FC00000", "3FF8000000000000"},
    {"1.5.3", "3FC00000", "3FF8000000000000"},
    {"12,5", "41400000", "4028000000000000"},
    {"", "00000000", "0000000000000000"},
    {".", "00000000", "0000000000000000"},
    {"-", "00000000", "0000000000000000"},
    {"e5", "00000000", "0000000000000000"},
    {"inf", "00000000", "0000000000000000"},
    {"-0", "80000000", "8000000000000000"},
    {"-2.5", "C0200000", "C004000000000000"},
    {"5d2", "43FA0000", "407F400000000000"},
    {"16777217", "4B800000", "4170000010000000"},
    {"1.#INF00", "3F800000", "3FF0000000000000"},
    {"-1.#IND00", "BF800000", "BFF0000000000000"},
    {"3.4028235e38", "7F7FFFFF", "47EFFFFFE54DAFF8"},
    {"3.4028236e38", "7F800000", "47EFFFFFF514A7BC"},
    {kFortyOneNines.c_str(), "7F800000", "48725DFA371A19E7"},
    {"1.8e308", "7F800000", "7FF0000000000000"},
    {"-1e400", "FF800000", "FFF0000000000000"},
    {"1e-45", "00000001", "3696D601AD376AB9"},
    {"7e-46", "00000000", "368FF868BF4D956A"},
    {"1e-400", "00000000", "0000000000000000"},
    {"1.00000005960464477550", "3F800000", "3FF0000010000000"},
    // Smallest normal single and the largest denormal below it.
    {"1.1754943508222875e-38", "00800000", "3810000000000000"},
    {"1.1754942106924411e-38", "007FFFFF", "380FFFFFC0000000"},
    // 2^-150 exactly is half the smallest denormal: ties to even gives zero;
    // a hair above it rounds up to the smallest denormal.
    {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46",
     "00000000", "3690000000000000"},
    {"-7.006492321624087e-46", "80000001", "B690000000000001"},
};

TEST(ConvertRealToHex, WindowTable) {
  for (const RealToHexCase& c : kRealToHexCases) {
    char single[kSingleHexSize];
    char dbl[kDoubleHexSize];
    ConvertRealToHex(c.text, single, dbl);
    EXPECT_STREQ(c.single, single) << "text: " << c.text;
    EXPECT_STREQ(c.dbl, dbl) << "text: " << c.text;
  }
}

uint64_t BitsOf(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

double FromBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// The single is the double rounded once more; the compiler's own conversion
// is a single IEEE rounding on both builds and serves as the reference. The
// doubles sit on and beside the midpoints between adjacent singles, at the
// bottom and top of the range, where double rounding would show.
TEST(ConvertRealToHex, SingleIsTheDoubleRounded) {
  std::mt19937_64 random(20261222);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const uint32_t singleBits = static_cast<uint32_t>(random()) & 0x7FFFFFFFu;
    if ((singleBits >> 23) == 0xFF) continue;
    float s;
    std::memcpy(&s, &singleBits, sizeof s);
    const double low = s;
    uint32_t nextBits = singleBits + 1;
    float next;
    std::memcpy(&next, &nextBits, sizeof next);
    const double high = (nextBits >> 23) == 0xFF ? 3.4028235677973366e38 : static_cast<double>(next);
    const uint64_t mid = BitsOf(low + (high - low) / 2);  // exact: both are narrow
    const int64_t offsets[] = {0, 1, -1, 2, -2};
    for (int64_t off : offsets) {
      const double d = FromBits(mid + static_cast<uint64_t>(off)) * ((i & 1) ? -1.0 : 1.0);
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", d);
      char single[kSingleHexSize];
      char dbl[kDoubleHexSize];
      ConvertRealToHex(text, single, dbl);
      const float expected = static_cast<float>(d);
      uint32_t expectedBits;
      std::memcpy(&expectedBits, &expected, sizeof expectedBits);
      char want[kSingleHexSize];
      std::snprintf(want, sizeof want, "%08" PRIX32, expectedBits);
      ASSERT_STREQ(want, single) << "text " << text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 900000);
}

struct HexToRealCase {
  const char* text;
  const char* real;
};

const HexToRealCase kHexToRealCases[] = {
    {"40490625", "3.141000"},
    {"3F800000", "1.000000"},
    {"BF000000", "-0.500000"},
    {"3E99999A", "0.300000"},
    {"3C000000", "0.007813"},
    {"3F7FFFFF", "1.000000"},
    {"4B189680", "10000000.000000"},
    {"5F0AC723", "9999999980506447900.000000"},
    {"7F7FFFFF", "340282346638528860000000000000000000000.000000"},
    {"FF7FFFFF", "-340282346638528860000000000000000000000.000000"},
    {"00000001", "0.000000"},
    {"80000000", "0.000000"},
    {"80000001", "-0.000000"},
    {"7F800000", "1.#INF00"},
    {"FF800000", "-1.#INF00"},
    {"7FC00000", "1.#QNAN0"},
    {"7F800001", "1.#QNAN0"},
    {"FF800001", "-1.#QNAN0"},
    {"FFC00000", "-1.#IND00"},
    {"FFC00001", "-1.#QNAN0"},
    {"FFFFFFFF", "-1.#QNAN0"},
    {"", "0.000000"},
    // Pasted forms: white space, sign, prefix, lower case, trailing rubbish.
    {" \t0x3f800000", "1.000000"},
    {"-0x40000000", "-2.000000"},  // negated modulo 2^32: C0000000
    {"3F80 0000", "0.000000"},     // reads 0x3F80, a denormal
    {"+3F800000xyz", "1.000000"},
};

TEST(ConvertHexToReal, WindowTable) {
  for (const HexToRealCase& c : kHexToRealCases) {
    char real[kFixed6Size];
    ConvertHexToReal(c.text, real);
    EXPECT_STREQ(c.real, real) << "pattern: " << c.text;
  }
}

// Round trips through the two fields: the infinity's text reads back as 1,
// and the single of 3.141 prints as 3.141000.
TEST(ConvertHexToReal, RoundTripsThroughTheFields) {
  char real[kFixed6Size];
  char single[kSingleHexSize];
  char dbl[kDoubleHexSize];
  ConvertHexToReal("7F800000", real);
  ConvertRealToHex(real, single, dbl);
  EXPECT_STREQ("3F800000", single);
  ConvertRealToHex("3.141", single, dbl);
  ConvertHexToReal(single, real);
  EXPECT_STREQ("3.141000", real);
}

struct HexPatternCase {
  const char* text;
  uint32_t value;
};

const HexPatternCase kHexPatternCases[] = {
    {"", 0},
    {"-", 0},
    {"+", 0},
    {"G", 0},
    {"0x", 0},
    {"-0X", 0},
    {"12G4", 0x12},
    {"ff", 0xFF},
    {"0x7fFfFfFf", 0x7FFFFFFF},
    {" \t\n\v\f\r1A", 0x1A},
    {"\xA0" "1A", 0},  // 0xA0 is not white space here
    {"1A\x80", 0x1A},
    {"-1", 0xFFFFFFFF},
    {"-0x7", 0xFFFFFFF9},
    {"-FFFFFFFF", 0x00000001},
    {"FFFFFFFF", 0xFFFFFFFF},
    {"100000000", 0xFFFFFFFF},  // past 32 bits: saturates
    {"123456789ABCDEF0123", 0xFFFFFFFF},
    {"-100000000", 0x00000001},
    {"00000000000000000000001", 1},  // leading zeros never overflow
    {"+-1", 0},
    {"0x0x1", 0},
    {"x1", 0},
};

TEST(ParseHexPattern32, Table) {
  for (const HexPatternCase& c : kHexPatternCases) {
    EXPECT_EQ(c.value, ParseHexPattern32(c.text)) << "text: " << c.text;
  }
}

}  // namespace
