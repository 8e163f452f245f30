// ConvertRealToHex, ConvertHexToReal and ParseHexPattern32 end to end.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "bit_casts.h"
#include "float_convert.h"
#include "window_tables.h"

namespace {

const std::string kFortyOneNines(41, '9');

struct RealToHexCase {
  const char* text;
  const char* single;
  const char* dbl;
};

// Beside the window's examples: the edges of the single range, where
// rounding the double once more must still be a single IEEE rounding.
const RealToHexCase kRealToHexCases[] = {
    // Smallest normal single and the largest denormal below it.
    {"1.1754943508222875e-38", "00800000", "3810000000000000"},
    {"1.1754942106924411e-38", "007FFFFF", "380FFFFFC0000000"},
    // 2^-150 exactly is half the smallest denormal: ties to even gives zero;
    // a hair above it rounds up to the smallest denormal.
    {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46",
     "00000000", "3690000000000000"},
    {"-7.006492321624087e-46", "80000001", "B690000000000001"},
};

void ExpectRealToHex(const char* text, const char* wantSingle, const char* wantDouble) {
  char single[kSingleHexSize];
  char dbl[kDoubleHexSize];
  ConvertRealToHex(text, single, dbl);
  EXPECT_STREQ(wantSingle, single) << "text: " << text;
  EXPECT_STREQ(wantDouble, dbl) << "text: " << text;
}

TEST(ConvertRealToHex, WindowTable) {
  for (const RealToHexExample& c : kRealToHexExamples)
    ExpectRealToHex(c.text ? c.text : kFortyOneNines.c_str(), c.single, c.doubleHex);
  for (const RealToHexCase& c : kRealToHexCases) ExpectRealToHex(c.text, c.single, c.dbl);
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
    const double low = DoubleOfBits(WidenWithHardware(singleBits));
    const uint32_t nextBits = singleBits + 1;
    const double high = (nextBits >> 23) == 0xFF ? 3.4028235677973366e38 : DoubleOfBits(WidenWithHardware(nextBits));
    const uint64_t mid = BitsOfDouble(low + (high - low) / 2);  // exact: both are narrow
    const int64_t offsets[] = {0, 1, -1, 2, -2};
    for (int64_t off : offsets) {
      const double d = DoubleOfBits(mid + static_cast<uint64_t>(off)) * ((i & 1) ? -1.0 : 1.0);
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", d);
      char single[kSingleHexSize];
      char dbl[kDoubleHexSize];
      ConvertRealToHex(text, single, dbl);
      char want[kSingleHexSize];
      std::snprintf(want, sizeof want, "%08" PRIX32, NarrowWithHardware(BitsOfDouble(d)));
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

// Pasted forms: white space, sign, prefix, lower case, trailing rubbish.
const HexToRealCase kHexToRealCases[] = {
    {" \t0x3f800000", "1.000000"},
    {"-0x40000000", "-2.000000"},  // negated modulo 2^32: C0000000
    {"3F80 0000", "0.000000"},     // reads 0x3F80, a denormal
    {"+3F800000xyz", "1.000000"},
    {"FF800001", "-1.#QNAN0"},
};

TEST(ConvertHexToReal, WindowTable) {
  char real[kFixed6Size];
  for (const HexToRealExample& c : kHexToRealExamples) {
    ConvertHexToReal(c.pattern, real);
    EXPECT_STREQ(c.text, real) << "pattern: " << c.pattern;
  }
  for (const HexToRealCase& c : kHexToRealCases) {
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
