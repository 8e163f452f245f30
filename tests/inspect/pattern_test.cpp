// Patterns: reading them as hex digits and memory bytes, their fields and
// classes, their hex-float text, neighbours and ulp, conversions between
// formats, and the window's two ways to a single.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "inspect.h"

namespace inspect {
namespace {

Pattern P(uint64_t high, uint64_t low) {
  Pattern pattern;
  pattern.high = high;
  pattern.low = low;
  return pattern;
}

const Format& Half() { return GetFormat(FormatId::kBinary16); }
const Format& Brain() { return GetFormat(FormatId::kBfloat16); }
const Format& Single() { return GetFormat(FormatId::kBinary32); }
const Format& Double() { return GetFormat(FormatId::kBinary64); }
const Format& X87() { return GetFormat(FormatId::kX87); }
const Format& Quad() { return GetFormat(FormatId::kBinary128); }

// ---------------------------------------------------------------- the format table

TEST(FormatTest, TableNamesAndSizes) {
  const struct {
    const char* alias;
    FormatId id;
    int bias, fractionBits, widthBits;
  } kCases[] = {
      {"HALF", FormatId::kBinary16, 15, 10, 16},       {"bf16", FormatId::kBfloat16, 127, 7, 16},
      {"Single", FormatId::kBinary32, 127, 23, 32},    {"f64", FormatId::kBinary64, 1023, 52, 64},
      {"float80", FormatId::kX87, 16383, 63, 80},      {"quad", FormatId::kBinary128, 16383, 112, 128},
  };
  for (const auto& c : kCases) {
    const Format* format = FindFormat(c.alias);
    ASSERT_NE(format, nullptr) << c.alias;
    EXPECT_EQ(format->id, c.id);
    EXPECT_EQ(FindFormat(format->name), format);
    EXPECT_EQ(FormatBias(*format), c.bias);
    EXPECT_EQ(FormatFractionBits(*format), c.fractionBits);
    EXPECT_EQ(FormatWidthBits(*format), c.widthBits);
    EXPECT_EQ(FormatWidthBits(*format), format->widthBytes * 8);
  }
  EXPECT_EQ(FindFormat("binary33"), nullptr);
  EXPECT_EQ(FindFormat(""), nullptr);
  Rounding rounding = Rounding::kNearestEven;
  ASSERT_TRUE(FindRounding("RTZ", &rounding));
  EXPECT_EQ(rounding, Rounding::kTowardZero);
  ASSERT_TRUE(FindRounding("nearest-away", &rounding));
  EXPECT_STREQ(RoundingName(rounding), "nearest-away");
  EXPECT_FALSE(FindRounding("sideways", &rounding));
}

// ---------------------------------------------------------------- reading patterns

TEST(ReadPatternTest, HexDigits) {
  const struct {
    const char* text;
    const Format& format;
    ReadError error;
    size_t stop;
    Pattern pattern;
    int digits;  // checked for kWrongLength
  } kCases[] = {
      {"0x3DCC_CCCD", Single(), ReadError::kNone, 11, P(0, 0x3DCCCCCD), 8},
      {" 3dcc cccd \n", Single(), ReadError::kNone, 10, P(0, 0x3DCCCCCD), 8},
      {"3D'CC'CC'CD", Single(), ReadError::kNone, 11, P(0, 0x3DCCCCCD), 8},
      {"3FFF8000000000000000", X87(), ReadError::kNone, 20, P(0x3FFF, 0x8000000000000000), 20},
      {"0x3FFB_9999_9999_9999_9999_9999_9999_999A", Quad(), ReadError::kNone, 41,
       P(0x3FFB999999999999, 0x999999999999999A), 32},
      // After 0x fewer digits are zero-padded, and a C integer suffix may end them.
      {"0x1", Single(), ReadError::kNone, 3, P(0, 1), 1},
      {"0x3DCCCCCDu", Single(), ReadError::kNone, 11, P(0, 0x3DCCCCCD), 8},
      {"0X3FB999999999999AULL ", Double(), ReadError::kNone, 21, P(0, 0x3FB999999999999A), 16},
      {"0x3c00llu", Half(), ReadError::kNone, 9, P(0, 0x3C00), 4},
      {"0x1lu", Half(), ReadError::kNone, 5, P(0, 1), 1},
      {"0x1lL", Half(), ReadError::kTrailing, 4, P(0, 0), 1},
      {"0x1uu", Half(), ReadError::kTrailing, 4, P(0, 0), 1},
      {"3C00u", Half(), ReadError::kTrailing, 4, P(0, 0), 4},
      {"0x3DCCCCCD u", Single(), ReadError::kTrailing, 11, P(0, 0), 8},
      {"", Single(), ReadError::kEmpty, 0, P(0, 0), 0},
      {"0x", Single(), ReadError::kNotANumber, 2, P(0, 0), 0},
      {"_3D", Single(), ReadError::kNotANumber, 0, P(0, 0), 0},
      {"3D_", Single(), ReadError::kTrailing, 2, P(0, 0), 2},
      {"3DCG", Single(), ReadError::kTrailing, 3, P(0, 0), 3},
      // Bare digits are the format's width, no fewer and no more.
      {"3DCCCCCD0", Single(), ReadError::kWrongLength, 8, P(0, 0), 9},
      {"12345", Half(), ReadError::kWrongLength, 4, P(0, 0), 5},
      {"0x3DCC_CCCD_00", Single(), ReadError::kWrongLength, 12, P(0, 0), 10},
      {"3FB999999999999", Double(), ReadError::kWrongLength, 15, P(0, 0), 15},
      {" 3D CC CC ", Single(), ReadError::kWrongLength, 9, P(0, 0), 6},
      {"1", Single(), ReadError::kWrongLength, 1, P(0, 0), 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const PatternResult result = ReadPatternHex(c.text, c.format);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.stop, c.stop);
    if (c.error == ReadError::kNone) {
      EXPECT_EQ(result.pattern, c.pattern);
    }
    if (c.error == ReadError::kWrongLength) {
      EXPECT_EQ(result.digits, c.digits);
    }
  }
}

TEST(ReadPatternTest, MemoryBytes) {
  const struct {
    const char* text;
    const Format& format;
    bool littleEndian;
    ReadError error;
    size_t stop;
    Pattern pattern;
    int digits;  // checked for kWrongLength
  } kCases[] = {
      {"CD CC CC 3D", Single(), true, ReadError::kNone, 11, P(0, 0x3DCCCCCD), 8},
      {"3D CC CC CD", Single(), false, ReadError::kNone, 11, P(0, 0x3DCCCCCD), 8},
      {"cdcccc3d", Single(), true, ReadError::kNone, 8, P(0, 0x3DCCCCCD), 8},
      {"00 00 00 00 00 00 00 80 FF 3F", X87(), true, ReadError::kNone, 29, P(0x3FFF, 0x8000000000000000), 20},
      {"00 3C", Half(), true, ReadError::kNone, 5, P(0, 0x3C00), 4},
      {"CD CC CC", Single(), true, ReadError::kWrongLength, 8, P(0, 0), 6},
      {"9A 99 99", Double(), true, ReadError::kWrongLength, 8, P(0, 0), 6},
      {"CD CC CC 3D 00", Single(), true, ReadError::kWrongLength, 12, P(0, 0), 10},
      // A digit alone is half a byte, where it stands.
      {"CD C", Single(), true, ReadError::kWrongLength, 3, P(0, 0), 3},
      {"CD CC CC 3", Single(), true, ReadError::kWrongLength, 9, P(0, 0), 7},
      {"1", Single(), true, ReadError::kWrongLength, 0, P(0, 0), 1},
      {"CD C CC 3D", Single(), true, ReadError::kWrongLength, 3, P(0, 0), 3},
      {"CD CX", Single(), true, ReadError::kTrailing, 4, P(0, 0), 0},
      {"CD-CC", Single(), true, ReadError::kTrailing, 2, P(0, 0), 0},
      {"  ", Single(), true, ReadError::kEmpty, 2, P(0, 0), 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const PatternResult result = ReadPatternBytes(c.text, c.format, c.littleEndian);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.stop, c.stop);
    if (c.error == ReadError::kNone) {
      EXPECT_EQ(result.pattern, c.pattern);
    }
    if (c.error == ReadError::kWrongLength) {
      EXPECT_EQ(result.digits, c.digits);
    }
  }
}

TEST(PatternTextTest, HexAndBytes) {
  EXPECT_EQ(PatternHex(Single(), P(0, 0x3DCCCCCD)), "3DCCCCCD");
  EXPECT_EQ(PatternHex(Half(), P(0, 0x3C)), "003C");
  EXPECT_EQ(PatternHex(X87(), P(0x3FFF, 0x8000000000000000)), "3FFF8000000000000000");
  EXPECT_EQ(PatternHex(Quad(), P(0x3FFF000000000000, 1)), "3FFF0000000000000000000000000001");
  EXPECT_EQ(PatternBytes(Single(), P(0, 0x3DCCCCCD), true), (std::vector<uint8_t>{0xCD, 0xCC, 0xCC, 0x3D}));
  EXPECT_EQ(PatternBytes(Single(), P(0, 0x3DCCCCCD), false), (std::vector<uint8_t>{0x3D, 0xCC, 0xCC, 0xCD}));
  EXPECT_EQ(PatternBytes(X87(), P(0xBFFF, 0x8000000000000001), true),
            (std::vector<uint8_t>{0x01, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}));
  EXPECT_EQ(PatternBytes(Quad(), P(0x0102030405060708, 0x090A0B0C0D0E0F10), false),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

// ---------------------------------------------------------------- fields and classes

TEST(DescribeFieldsTest, ClassesAndFields) {
  using C = NumberClass;
  const struct {
    const Format& format;
    Pattern pattern;
    C numberClass;
    bool negative;
    uint32_t biased;
    int32_t unbiased;
    Pattern significand;
    Pattern payload;
  } kCases[] = {
      {Single(), P(0, 0x3DCCCCCD), C::kNormal, false, 123, -4, P(0, 0xCCCCCD), P(0, 0)},
      {Single(), P(0, 0x80000000), C::kZero, true, 0, -126, P(0, 0), P(0, 0)},
      {Single(), P(0, 0x00000001), C::kSubnormal, false, 0, -126, P(0, 1), P(0, 0)},
      {Single(), P(0, 0xFF800000), C::kInfinity, true, 255, 128, P(0, 0x800000), P(0, 0)},
      {Single(), P(0, 0x7FC00123), C::kQuietNaN, false, 255, 128, P(0, 0xC00123), P(0, 0x123)},
      {Single(), P(0, 0x7F800001), C::kSignallingNaN, false, 255, 128, P(0, 0x800001), P(0, 1)},
      {Half(), P(0, 0x7BFF), C::kNormal, false, 30, 15, P(0, 0x7FF), P(0, 0)},
      {Brain(), P(0, 0x7FA0), C::kSignallingNaN, false, 255, 128, P(0, 0xA0), P(0, 0x20)},
      {Quad(), P(0x3FFF000000000000, 0), C::kNormal, false, 16383, 0, P(0x0001000000000000, 0), P(0, 0)},
      {Quad(), P(0x7FFF800000000000, 5), C::kQuietNaN, false, 32767, 16384, P(0x0001800000000000, 5), P(0, 5)},
      // x87: the integer bit is stored, and its wrong settings are classes of their own.
      {X87(), P(0x3FFF, 0x8000000000000000), C::kNormal, false, 16383, 0, P(0, 0x8000000000000000), P(0, 0)},
      {X87(), P(0x0000, 0x0000000000000001), C::kSubnormal, false, 0, -16382, P(0, 1), P(0, 0)},
      {X87(), P(0x8000, 0), C::kZero, true, 0, -16382, P(0, 0), P(0, 0)},
      {X87(), P(0x0000, 0x8000000000000001), C::kPseudoDenormal, false, 0, -16382, P(0, 0x8000000000000001), P(0, 0)},
      {X87(), P(0x3FFF, 0x4000000000000000), C::kUnnormal, false, 16383, 0, P(0, 0x4000000000000000), P(0, 0)},
      {X87(), P(0x7FFF, 0x8000000000000000), C::kInfinity, false, 32767, 16384, P(0, 0x8000000000000000), P(0, 0)},
      {X87(), P(0x7FFF, 0x0000000000000000), C::kPseudoInfinity, false, 32767, 16384, P(0, 0), P(0, 0)},
      {X87(), P(0x7FFF, 0x4000000000000002), C::kPseudoNaN, false, 32767, 16384, P(0, 0x4000000000000002), P(0, 2)},
      {X87(), P(0xFFFF, 0xC000000000000000), C::kQuietNaN, true, 32767, 16384, P(0, 0xC000000000000000), P(0, 0)},
      {X87(), P(0x7FFF, 0x8000000000000001), C::kSignallingNaN, false, 32767, 16384, P(0, 0x8000000000000001),
       P(0, 1)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(PatternHex(c.format, c.pattern) + " " + c.format.name);
    const Fields fields = DescribeFields(c.format, c.pattern);
    EXPECT_EQ(fields.numberClass, c.numberClass) << NumberClassName(fields.numberClass);
    EXPECT_EQ(fields.negative, c.negative);
    EXPECT_EQ(fields.biasedExponent, c.biased);
    EXPECT_EQ(fields.unbiasedExponent, c.unbiased);
    EXPECT_EQ(fields.significand, c.significand);
    EXPECT_EQ(fields.payload, c.payload);
    // The fraction is the significand without its integer bit.
    const int fractionBits = FormatFractionBits(c.format);
    const Pattern fraction = fractionBits >= 64 ? P(c.significand.high & ((uint64_t{1} << (fractionBits - 64)) - 1),
                                                    c.significand.low)
                                                : P(0, c.significand.low & ((uint64_t{1} << fractionBits) - 1));
    EXPECT_EQ(fields.fraction, fraction);
  }
  EXPECT_STREQ(NumberClassName(NumberClass::kSignallingNaN), "signalling-nan");
  EXPECT_STREQ(NumberClassName(NumberClass::kPseudoDenormal), "pseudo-denormal");
}

TEST(HexFloatTextTest, Spellings) {
  const struct {
    const Format& format;
    Pattern pattern;
    const char* text;
  } kCases[] = {
      {Single(), P(0, 0x3DCCCCCD), "0x1.99999ap-4"},
      {Single(), P(0, 0x80000000), "-0x0p+0"},
      {Single(), P(0, 0x00000001), "0x0.000002p-126"},
      {Single(), P(0, 0x007FFFFF), "0x0.fffffep-126"},
      {Single(), P(0, 0xFF800000), "-inf"},
      {Single(), P(0, 0x7FC00000), "nan"},
      {Half(), P(0, 0x3C00), "0x1p+0"},
      {Half(), P(0, 0x3E00), "0x1.8p+0"},
      {Brain(), P(0, 0x3DCD), "0x1.9ap-4"},
      {Double(), P(0, 0x7FEFFFFFFFFFFFFF), "0x1.fffffffffffffp+1023"},
      {X87(), P(0x3FFF, 0x8000000000000000), "0x1p+0"},
      {X87(), P(0xBFFB, 0xCCCCCCCCCCCCCCCD), "-0x1.999999999999999ap-4"},
      {X87(), P(0x0000, 0x0000000000000001), "0x0.0000000000000002p-16382"},
      {X87(), P(0x7FFF, 0x0000000000000000), "nan"},  // a pseudo-infinity is no number
      {Quad(), P(0x3FFB999999999999, 0x999999999999999A), "0x1.999999999999999999999999999ap-4"},
      {Quad(), P(0, 1), "0x0.0000000000000000000000000001p-16382"},
  };
  for (const auto& c : kCases) EXPECT_EQ(HexFloatText(c.format, c.pattern), c.text) << c.format.name;
}

// A uniformly random pattern of the format that is a canonical number
// (finite, and for x87 neither unnormal nor pseudo-denormal).
Pattern RandomFinite(const Format& format, std::mt19937_64& random) {
  for (;;) {
    const int width = FormatWidthBits(format);
    Pattern pattern = P(random(), random());
    if (width < 64) {
      pattern = P(0, pattern.low & ((uint64_t{1} << width) - 1));
    } else if (width < 128) {
      pattern.high &= (uint64_t{1} << (width - 64)) - 1;
    }
    const NumberClass c = DescribeFields(format, pattern).numberClass;
    if (c == NumberClass::kZero || c == NumberClass::kSubnormal || c == NumberClass::kNormal) return pattern;
  }
}

TEST(HexFloatTextTest, ReadsBackExactly) {
  std::mt19937_64 random(81);
  for (const Format& format : IeeeFormats()) {
    for (int i = 0; i < 2000; ++i) {
      const Pattern pattern = RandomFinite(format, random);
      const std::string text = HexFloatText(format, pattern);
      const ReadResult back = ReadNumber(text, format, Rounding::kTowardZero);
      ASSERT_EQ(back.error, ReadError::kNone) << text;
      EXPECT_EQ(back.pattern, pattern) << text;
      EXPECT_FALSE(back.flags.inexact) << text;
    }
  }
}

// ---------------------------------------------------------------- neighbours and ulp

TEST(NeighbourTest, UpAndDown) {
  const struct {
    const Format& format;
    Pattern pattern, up, down;
  } kCases[] = {
      // Zeros step to the smallest subnormals; the largest finite to infinity.
      {Single(), P(0, 0x00000000), P(0, 0x00000001), P(0, 0x80000001)},
      {Single(), P(0, 0x80000000), P(0, 0x00000001), P(0, 0x80000001)},
      {Single(), P(0, 0x80000001), P(0, 0x80000000), P(0, 0x80000002)},
      {Single(), P(0, 0x3F800000), P(0, 0x3F800001), P(0, 0x3F7FFFFF)},
      {Single(), P(0, 0x007FFFFF), P(0, 0x00800000), P(0, 0x007FFFFE)},
      {Single(), P(0, 0x7F7FFFFF), P(0, 0x7F800000), P(0, 0x7F7FFFFE)},
      {Single(), P(0, 0x7F800000), P(0, 0x7F800000), P(0, 0x7F7FFFFF)},
      {Single(), P(0, 0xFF800000), P(0, 0xFF7FFFFF), P(0, 0xFF800000)},
      {Single(), P(0, 0x7FC00001), P(0, 0x7FC00001), P(0, 0x7FC00001)},
      {Half(), P(0, 0x7BFF), P(0, 0x7C00), P(0, 0x7BFE)},
      // x87 carries from the largest subnormal into the integer bit, and back.
      {X87(), P(0x0000, 0x7FFFFFFFFFFFFFFF), P(0x0001, 0x8000000000000000), P(0x0000, 0x7FFFFFFFFFFFFFFE)},
      {X87(), P(0x3FFF, 0x8000000000000000), P(0x3FFF, 0x8000000000000001), P(0x3FFE, 0xFFFFFFFFFFFFFFFF)},
      {X87(), P(0x7FFE, 0xFFFFFFFFFFFFFFFF), P(0x7FFF, 0x8000000000000000), P(0x7FFE, 0xFFFFFFFFFFFFFFFE)},
      {X87(), P(0x8000, 0x0000000000000000), P(0x0000, 0x0000000000000001), P(0x8000, 0x0000000000000001)},
      // A pseudo-denormal steps from the normal of its value; an unnormal stays.
      {X87(), P(0x0000, 0x8000000000000000), P(0x0001, 0x8000000000000001), P(0x0000, 0x7FFFFFFFFFFFFFFF)},
      {X87(), P(0x3FFF, 0x4000000000000000), P(0x3FFF, 0x4000000000000000), P(0x3FFF, 0x4000000000000000)},
      {Quad(), P(0x3FFF000000000000, 0), P(0x3FFF000000000000, 1), P(0x3FFEFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF)},
      {Quad(), P(0x0000FFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF), P(0x0001000000000000, 0),
       P(0x0000FFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(PatternHex(c.format, c.pattern) + " " + c.format.name);
    EXPECT_EQ(NextUp(c.format, c.pattern), c.up);
    EXPECT_EQ(NextDown(c.format, c.pattern), c.down);
  }
}

TEST(NeighbourTest, StepsUndoEachOther) {
  std::mt19937_64 random(82);
  for (const Format& format : IeeeFormats()) {
    for (int i = 0; i < 2000; ++i) {
      const Pattern pattern = RandomFinite(format, random);
      if (DescribeFields(format, pattern).numberClass == NumberClass::kZero) continue;
      const Pattern up = NextUp(format, pattern);
      if (DescribeFields(format, up).numberClass != NumberClass::kInfinity) {
        EXPECT_EQ(NextDown(format, up), pattern);
      }
      const Pattern down = NextDown(format, pattern);
      if (DescribeFields(format, down).numberClass != NumberClass::kInfinity) {
        EXPECT_EQ(NextUp(format, down), pattern);
      }
    }
  }
}

TEST(NeighbourTest, UlpExponent) {
  const struct {
    const Format& format;
    Pattern pattern;
    int32_t ulp;
  } kCases[] = {
      {Single(), P(0, 0x3F800000), -23}, {Single(), P(0, 0), -149},       {Single(), P(0, 0x00000001), -149},
      {Single(), P(0, 0x7F7FFFFF), 104}, {Single(), P(0, 0xBF7FFFFF), -24}, {Half(), P(0, 0x3C00), -10},
      {Brain(), P(0, 0x3F80), -7},       {Double(), P(0, 0x3FF0000000000000), -52},
      {X87(), P(0x3FFF, 0x8000000000000000), -63}, {X87(), P(0, 1), -16445},
      {Quad(), P(0x3FFF000000000000, 0), -112},    {Quad(), P(0, 1), -16494},
  };
  for (const auto& c : kCases) EXPECT_EQ(UlpExponent(c.format, c.pattern), c.ulp) << PatternHex(c.format, c.pattern);
}

// ---------------------------------------------------------------- conversions

TEST(ConvertPatternTest, BetweenFormats) {
  const struct {
    const Format& from;
    Pattern pattern;
    const Format& to;
    Rounding rounding;
    Pattern result;
    bool inexact, underflow, overflow, invalid;
  } kCases[] = {
      {Double(), P(0, 0x3FB999999999999A), Single(), Rounding::kNearestEven, P(0, 0x3DCCCCCD), true, false, false, false},
      {Double(), P(0, 0x3FB999999999999A), Single(), Rounding::kTowardZero, P(0, 0x3DCCCCCC), true, false, false, false},
      {Single(), P(0, 0x3DCCCCCD), Double(), Rounding::kNearestEven, P(0, 0x3FB99999A0000000), false, false, false, false},
      {Double(), P(0, 0x7E37E43C8800759C), Single(), Rounding::kNearestEven, P(0, 0x7F800000), true, false, true, false},
      {Double(), P(0, 0x7E37E43C8800759C), Single(), Rounding::kTowardZero, P(0, 0x7F7FFFFF), true, false, true, false},
      {Double(), P(0, 0x0000000000000001), Single(), Rounding::kNearestEven, P(0, 0), true, true, false, false},
      {Double(), P(0, 0x0000000000000001), Single(), Rounding::kUp, P(0, 1), true, true, false, false},
      {Double(), P(0, 0x8000000000000000), Half(), Rounding::kNearestEven, P(0, 0x8000), false, false, false, false},
      {X87(), P(0x3FFF, 0x8000000000000000), Double(), Rounding::kNearestEven, P(0, 0x3FF0000000000000), false, false,
       false, false},
      {X87(), P(0x3FFB, 0xCCCCCCCCCCCCCCCD), Double(), Rounding::kNearestEven, P(0, 0x3FB999999999999A), true, false,
       false, false},
      {Double(), P(0, 0x3FB999999999999A), X87(), Rounding::kNearestEven, P(0x3FFB, 0xCCCCCCCCCCCCD000), false, false,
       false, false},
      {Double(), P(0, 1), X87(), Rounding::kNearestEven, P(0x3BCD, 0x8000000000000000), false, false, false, false},
      {Half(), P(0, 0x3C00), Brain(), Rounding::kNearestEven, P(0, 0x3F80), false, false, false, false},
      {Brain(), P(0, 0x7F7F), Half(), Rounding::kNearestEven, P(0, 0x7C00), true, false, true, false},
      {Quad(), P(0x3FFB999999999999, 0x999999999999999A), Double(), Rounding::kUp, P(0, 0x3FB999999999999A), true,
       false, false, false},
      // A pseudo-denormal has the value of the smallest normal: exact in binary128.
      {X87(), P(0x0000, 0x8000000000000000), Quad(), Rounding::kNearestEven, P(0x0001000000000000, 0), false, false,
       false, false},
      // NaNs come out quiet with the top of their payload; invalid for a signalling one.
      {Single(), P(0, 0x7F800001), Double(), Rounding::kNearestEven, P(0, 0x7FF8000020000000), false, false, false, true},
      {Double(), P(0, 0x7FF8000000000001), Single(), Rounding::kNearestEven, P(0, 0x7FC00000), false, false, false, false},
      {Double(), P(0, 0xFFFC000000000000), Single(), Rounding::kNearestEven, P(0, 0xFFE00000), false, false, false, false},
      {Single(), P(0, 0x7FC00001), X87(), Rounding::kNearestEven, P(0x7FFF, 0xC000010000000000), false, false, false,
       false},
      {Double(), P(0, 0xFFF0000000000000), X87(), Rounding::kNearestEven, P(0xFFFF, 0x8000000000000000), false, false,
       false, false},
      // The x87 encodings the hardware refuses become its indefinite (negative), invalid.
      {X87(), P(0x7FFF, 0x4000000000000000), Double(), Rounding::kNearestEven, P(0, 0xFFF8000000000000), false, false,
       false, true},
      {X87(), P(0x3FFF, 0x4000000000000000), Double(), Rounding::kNearestEven, P(0, 0xFFF8000000000000), false, false,
       false, true},
      {X87(), P(0x7FFF, 0), Single(), Rounding::kNearestEven, P(0, 0xFFC00000), false, false, false, true},
      {X87(), P(0x7FFF, 0), X87(), Rounding::kNearestEven, P(0xFFFF, 0xC000000000000000), false, false, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(PatternHex(c.from, c.pattern) + " " + c.from.name + " to " + c.to.name + " " + RoundingName(c.rounding));
    Flags flags;
    const Pattern result = ConvertPattern(c.from, c.pattern, c.to, c.rounding, &flags);
    EXPECT_EQ(result, c.result) << PatternHex(c.to, result);
    EXPECT_EQ(flags.inexact, c.inexact);
    EXPECT_EQ(flags.underflow, c.underflow);
    EXPECT_EQ(flags.overflow, c.overflow);
    EXPECT_EQ(flags.invalid, c.invalid);
  }
}

// Widening is exact, so narrowing back gives the pattern again; and reading
// the hex-float text of a wide value into a narrow format rounds like the
// conversion does.
TEST(ConvertPatternTest, AgreesWithReadingTheValue) {
  std::mt19937_64 random(83);
  constexpr Rounding kDirections[5] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                       Rounding::kUp, Rounding::kDown};
  for (const Format& from : IeeeFormats()) {
    for (const Format& to : IeeeFormats()) {
      for (int i = 0; i < 200; ++i) {
        const Pattern pattern = RandomFinite(from, random);
        const Rounding rounding = kDirections[random() % 5];
        Flags converted, read;
        const Pattern result = ConvertPattern(from, pattern, to, rounding, &converted);
        const Pattern expected = RoundNumberText(ParseNumberText(HexFloatText(from, pattern)).number, to, rounding, &read);
        ASSERT_EQ(result, expected) << from.name << " " << PatternHex(from, pattern) << " to " << to.name;
        EXPECT_EQ(converted.inexact, read.inexact);
        EXPECT_EQ(converted.underflow, read.underflow);
        EXPECT_EQ(converted.overflow, read.overflow);
        if (from.precision <= to.precision && from.exponentBits <= to.exponentBits) {
          EXPECT_FALSE(converted.inexact);
          EXPECT_EQ(ConvertPattern(to, result, from, rounding, nullptr), pattern);
        }
      }
    }
  }
}

TEST(CompareSingleReadingsTest, DirectAndThroughTheDouble) {
  const struct {
    const char* text;
    Rounding direct;
    Pattern directPattern, throughDouble;
    bool differ;
  } kCases[] = {
      {"1.00000005960464477550", Rounding::kNearestEven, P(0, 0x3F800001), P(0, 0x3F800000), true},
      {"0.1", Rounding::kNearestEven, P(0, 0x3DCCCCCD), P(0, 0x3DCCCCCD), false},
      // The direct reading takes the direction; the double and the single
      // from it are read to nearest all the same.
      {"1.3", Rounding::kUp, P(0, 0x3FA66667), P(0, 0x3FA66666), true},
      {"1.3", Rounding::kTowardZero, P(0, 0x3FA66666), P(0, 0x3FA66666), false},
      {"-9E9", Rounding::kNearestAway, P(0, 0xD0061C47), P(0, 0xD0061C46), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const SingleFromDouble both = CompareSingleReadings(ParseNumberText(c.text).number, c.direct);
    EXPECT_EQ(both.direct, c.directPattern) << PatternHex(Single(), both.direct);
    EXPECT_EQ(both.throughDouble, c.throughDouble) << PatternHex(Single(), both.throughDouble);
    EXPECT_EQ(both.differ, c.differ);
    EXPECT_EQ(SingleThroughDouble(ParseNumberText(c.text).number), c.throughDouble);
  }
}

}  // namespace
}  // namespace inspect
