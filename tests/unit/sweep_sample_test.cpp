// A few million patterns of the full sweep (tools/sweep.cpp), against the same
// reference: the exact digits the C library prints, rounded as text.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "fixed6_reference.h"
#include "float_convert.h"
#include "int_convert.h"
#include "window_tables.h"

namespace {

// Checks start + i * stride (mod 2^32) for i < count through ConvertHexToReal
// and through ConvertDecToHex then ConvertHexToDec; reports the first few
// mismatches and returns how many there were.
uint64_t CheckPatterns(uint32_t start, uint64_t count, uint32_t stride) {
  uint64_t mismatches = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t pattern = static_cast<uint32_t>(start + i * stride);
    char hexText[kReferenceHex32Size];
    ReferenceHex32(pattern, hexText);

    char got[kFixed6Size];
    char want[kReferenceFixed6Size];
    ConvertHexToReal(hexText, got);
    ReferenceFixed6Single(pattern, want);

    char gotHex[kHex32Size];
    char gotDec[kDec32Size];
    char wantDec[kReferenceDec32Size];
    ConvertDecToHex(pattern, gotHex);
    ConvertHexToDec(gotHex, gotDec);
    ReferenceDec32(pattern, wantDec);

    const bool same = std::strcmp(got, want) == 0 && std::strcmp(gotHex, hexText) == 0 &&
                      std::strcmp(gotDec, wantDec) == 0;
    if (!same && ++mismatches <= 10) {
      ADD_FAILURE() << "pattern " << hexText << ": ConvertHexToReal \"" << got << "\" want \"" << want
                    << "\"; ConvertDecToHex \"" << gotHex << "\", back \"" << gotDec << "\" want \"" << wantDec
                    << "\"";
    }
  }
  return mismatches;
}

// The reference is only as good as the C library's digits and its own text
// rounding; both are pinned here on answers worked out by hand.
TEST(Fixed6Reference, KnownTexts) {
  ASSERT_TRUE(ReferencePrintsExactDigits()) << "this C library does not print exact expansions";
  struct Case {
    uint32_t pattern;
    const char* text;
  };
  // Beside the window's table of examples.
  const Case kCases[] = {
      {0xBC000000, "-0.007813"},   // a tie, away from zero
      {0x350637BE, "0.000001"},    // 5.0000005e-7 rounds up
      {0x350637BD, "0.000000"},    // 4.9999999874e-7, the nearest to 5e-7, rounds down
      {0xFF800001, "-1.#QNAN0"},   // quieted: FFC00001, not the IND pattern
  };
  for (const HexToRealExample& c : kHexToRealExamples) {
    char text[kReferenceFixed6Size];
    ReferenceFixed6Single(PatternOf(c), text);
    EXPECT_STREQ(c.text, text) << "pattern " << c.pattern;
  }
  for (const Case& c : kCases) {
    char text[kReferenceFixed6Size];
    ReferenceFixed6Single(c.pattern, text);
    EXPECT_STREQ(c.text, text) << "pattern " << std::hex << c.pattern;
  }

  // Doubles too: DBL_MAX keeps 17 digits and 292 zeros; the double nearest
  // 5e-7 lies below it (4.99999999999999977e-7) and its 17 digits stay below
  // too; the smallest negative denormal keeps its sign.
  char text[kReferenceFixed6Size];
  ReferenceFixed6Double(0x7FEFFFFFFFFFFFFFull, text);
  EXPECT_EQ(std::string("17976931348623157") + std::string(292, '0') + ".000000", text);
  ReferenceFixed6Double(0x3EA0C6F7A0B5ED8Dull, text);
  EXPECT_STREQ("0.000000", text);
  ReferenceFixed6Double(0x8000000000000001ull, text);
  EXPECT_STREQ("-0.000000", text);
  ReferenceFixed6Double(0xFFF8000000000000ull, text);
  EXPECT_STREQ("-1.#IND00", text);
  ReferenceFixed6Double(0xFFF0000000000001ull, text);  // a signalling NaN is no IND
  EXPECT_STREQ("-1.#QNAN0", text);

  char hex[kReferenceHex32Size];
  char dec[kReferenceDec32Size];
  ReferenceHex32(0xFFFFFFFFu, hex);
  ReferenceDec32(0xFFFFFFFFu, dec);
  EXPECT_STREQ("FFFFFFFF", hex);
  EXPECT_STREQ("4294967295", dec);
}

// Ranges where the text changes shape: each is checked pattern by pattern.
TEST(SweepSample, EdgeRanges) {
  struct Range {
    uint32_t start;
    uint32_t count;
  };
  const Range kRanges[] = {
      {0x00000000, 4096},         // +0 and the smallest denormals
      {0x80000000, 4096},         // -0 and "-0.000000"
      {0x350637BE - 2048, 4096},  // about 5e-7, where "0.000001" begins
      {0x3F7FF000, 8192},         // below and above 1.0, the carry into the units
      {0x501502F9 - 2048, 4096},  // about 1e10, where the 17th digit reaches the decimals
      {0x5BB1A2BC - 2048, 4096},  // about 1e17, where integer places turn to '0'
      {0x7F7FF000, 8192},         // the largest finite values, infinity, first NaNs
      {0x7FBFF000, 8192},         // signalling to quiet NaNs
      {0xFF7FF000, 8192},         // the same, negative
      {0xFFBFF000, 8192},         // around FFC00000, the one IND pattern
      {0xFFFFF000, 4096},         // the last patterns
  };
  for (const Range& r : kRanges) {
    EXPECT_EQ(0u, CheckPatterns(r.start, r.count, 1)) << "range from " << std::hex << r.start;
  }
}

// Every 1021st pattern: about 4.2 million, some 8200 fractions in each of the
// 512 sign-and-exponent blocks; the stride is odd, so each block sees a
// different set of fractions.
TEST(SweepSample, StridedPatterns) {
  const uint32_t kStride = 1021;
  const uint64_t count = (uint64_t{1} << 32) / kStride + 1;
  EXPECT_EQ(0u, CheckPatterns(7, count, kStride));
}

}  // namespace
