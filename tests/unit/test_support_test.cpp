// The shared oracles of the tests hold their worked examples: the text
// shapes on both kinds of text, the generator's first values, the hardware
// conversions and the decimal reader's oracle.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bit_casts.h"
#include "decimal_reference.h"
#include "split_mix64.h"
#include "text_shapes.h"

namespace {

// Puts the tests' shared helpers through inputs whose right answers are written out here, so that
// a wrong oracle fails by itself before other tests lean on it. The shape cases go through
// HasShape, which widens the text and asks the same question of both kinds; the other tests call
// their helpers directly. Widening copies one char to one wchar_t, which is right only for ASCII.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

enum Shape { kHex8, kHex16, kDecimal, kFixed6 };

// A disagreement between the two kinds is recorded without ending the test, and the narrow answer
// is returned so the caller's table can go on.
bool HasShape(Shape shape, const std::string& text) {
  const std::wstring wide = Wide(text);
  bool narrowAnswer = false, wideAnswer = false;
  switch (shape) {
    case kHex8: narrowAnswer = IsCapitalHexText(text, 8), wideAnswer = IsCapitalHexText(wide, 8); break;
    case kHex16: narrowAnswer = IsCapitalHexText(text, 16), wideAnswer = IsCapitalHexText(wide, 16); break;
    case kDecimal: narrowAnswer = IsUnsignedDecimalText(text), wideAnswer = IsUnsignedDecimalText(wide); break;
    case kFixed6: narrowAnswer = IsFixed6Text(text), wideAnswer = IsFixed6Text(wide); break;
  }
  EXPECT_EQ(narrowAnswer, wideAnswer) << "the two kinds of text disagree on \"" << text << "\"";
  return narrowAnswer;
}

// Rejected texts sit close to accepted ones: 4294967295 is the largest unsigned 32-bit value and
// fits, one more does not.
TEST(TextShapes, EveryShapeOnBothKindsOfText) {
  const struct {
    Shape shape;
    const char* text;
    bool fits;
  } kCases[] = {
      {kHex8, "3F800000", true},          {kHex8, "3f800000", false},
      {kHex8, "3F80000", false},          {kHex8, "3F8000000", false},
      {kHex16, "400920C49BA5E354", true}, {kHex16, "400920C49BA5E35G", false},
      {kDecimal, "0", true},              {kDecimal, "4294967295", true},
      {kDecimal, "4294967296", false},    {kDecimal, "007", false},
      {kDecimal, "", false},              {kDecimal, "12a", false},
      {kFixed6, "3.141000", true},        {kFixed6, "-0.000000", true},
      {kFixed6, "0.007813", true},        {kFixed6, "00.000000", false},
      {kFixed6, "3.141", false},          {kFixed6, "1.0000000", false},
      {kFixed6, ".000000", false},        {kFixed6, "-1.#IND00", true},
      {kFixed6, "1.#IND00", false},       {kFixed6, "1.#QNAN0", true},
      {kFixed6, "1.#INF0", false},        {kFixed6, "", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.fits, HasShape(c.shape, c.text)) << "\"" << c.text << "\"";
}

TEST(SplitMix64, FirstValuesOfSeedZero) {
  SplitMix64 random{0};
  EXPECT_EQ(0xE220A8397B1DCDAFull, random.Next());
  // A fresh generator repeats the first draw. That value leaves remainder 1 when divided by 6, the
  // answer expected below.
  SplitMix64 again{0};
  EXPECT_EQ(1u, again.Below(6));
}

TEST(BitCasts, HardwareConversions) {
  EXPECT_EQ(0x3FF0000000000000ull, BitsOfDouble(1.0));
  EXPECT_EQ(2.5, DoubleOfBits(0x4004000000000000ull));
  EXPECT_EQ(0x3FF0000000000000ull, WidenWithHardware(0x3F800000u));
  // The exponent field is 1023 - 149 = 874 = 0x36A, with an empty fraction.
  EXPECT_EQ(0x36A0000000000000ull, WidenWithHardware(0x00000001u));  // 2^-149, a denormal single
  // A single keeps 23 of the 52 fraction bits, so its last place is bit 29 of the double and bit
  // 28 alone is exactly half of it.
  EXPECT_EQ(0x3F800000u, NarrowWithHardware(0x3FF0000010000000ull));  // halfway: the even one
  EXPECT_EQ(0x3F800002u, NarrowWithHardware(0x3FF0000030000000ull));  // halfway above an odd one: up
}

#if QUENVAR_EXACT_FROM_CHARS
// The cut drops the leading space, supplies the 0 before the point, turns d into e and stops at x.
TEST(DecimalReference, CutsTheNumberAndNamesTheBits) {
  const DecimalNumber cut = CutDecimalNumber(" -.5d2x");
  EXPECT_TRUE(cut.negative);
  EXPECT_EQ("0.5e2", cut.number);
  EXPECT_EQ(1, cut.order);
  // Without digits the sign is lost and the result is +0, while a written zero keeps its minus. An
  // exponent sign with no digits after it is ignored, so "5e+" is 5. The huge exponent must end in
  // infinity, not wrap.
  const struct {
    const char* text;
    uint64_t bits;
  } kCases[] = {
      {"", 0},
      {"-", 0},
      {"-0.000e5", 0x8000000000000000},
      {"5e+", 0x4014000000000000},
      {"1e309", 0x7FF0000000000000},
      {"-1e999999999999", 0xFFF0000000000000},
      {"2e-400", 0},
      {"2.4703282292062328e-324", 1},  // just above half the smallest denormal
  };
  for (const auto& c : kCases) {
    const DecimalReference reference = ReferenceDecimalBits(c.text);
    EXPECT_EQ(c.bits, reference.bits) << c.text;
    EXPECT_EQ("", reference.problem) << c.text;
  }
}
#endif

}  // namespace
