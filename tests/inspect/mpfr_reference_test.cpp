// The reference is only as good as its own set-up: each format's precision
// and exponent range, the derived nearest-away, the flags, the packing of a
// value into a pattern. They are pinned here on answers worked out by hand,
// and the library's format table is held against the reference's.
#include <gtest/gtest.h>

#include <mpfr.h>

#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

constexpr Rounding kNE = Rounding::kNearestEven, kNA = Rounding::kNearestAway, kZ = Rounding::kTowardZero,
                   kUp = Rounding::kUp, kDown = Rounding::kDown;

TEST(MpfrReferenceTest, SameFormatsAsTheLibrary) {
  for (const inspect::Format& f : inspect::IeeeFormats()) {
    const mpfr_reference::Layout& l = mpfr_reference::LayoutOf(f.id);
    EXPECT_EQ(f.precision, l.precision) << f.name;
    EXPECT_EQ(f.exponentBits, l.exponentBits) << f.name;
    EXPECT_EQ(f.explicitIntegerBit, l.explicitIntegerBit) << f.name;
    EXPECT_EQ(f.widthBytes * 8, l.widthBits) << f.name;
  }
  // The sweeps run MPFR on many threads at once: its exponent range and
  // flags must be kept per thread.
  EXPECT_TRUE(mpfr_buildopt_tls_p());
}

TEST(MpfrReferenceTest, ReadsKnownTexts) {
  struct Case {
    FormatId id;
    const char* text;
    Rounding rounding;
    Pattern want;
    const char* flags;  // x inexact, u underflow, o overflow
  };
  const Case kCases[] = {
      // 0.1 lies between 3DCCCCCC (0.0999999940...) and 3DCCCCCD (0.1000000015...), nearer the upper.
      {FormatId::kBinary32, "0.1", kNE, {0, 0x3DCCCCCD}, "x"},
      {FormatId::kBinary32, "0.1", kZ, {0, 0x3DCCCCCC}, "x"},
      {FormatId::kBinary32, "-0.1", kUp, {0, 0xBDCCCCCC}, "x"},
      {FormatId::kBinary32, "-0.1", kDown, {0, 0xBDCCCCCD}, "x"},
      // 2^-25 is halfway between 0 and binary16's smallest subnormal 2^-24.
      {FormatId::kBinary16, "2.98023223876953125e-8", kNE, {0, 0x0000}, "xu"},
      {FormatId::kBinary16, "2.98023223876953125e-8", kNA, {0, 0x0001}, "xu"},
      {FormatId::kBinary16, "-2.98023223876953125e-8", kNA, {0, 0x8001}, "xu"},
      {FormatId::kBinary16, "-2.98023223876953125e-8", kUp, {0, 0x8000}, "xu"},
      // 1 + 2^-11 is halfway between 3C00 (even) and 3C01; 1 + 3 * 2^-11 between 3C01 and 3C02 (even).
      {FormatId::kBinary16, "0x1.002p0", kNE, {0, 0x3C00}, "x"},
      {FormatId::kBinary16, "0x1.002p0", kNA, {0, 0x3C01}, "x"},
      {FormatId::kBinary16, "0x1.006p0", kNE, {0, 0x3C02}, "x"},
      {FormatId::kBinary16, "0x1.006p0", kNA, {0, 0x3C02}, "x"},
      // 65520 is halfway between the largest binary16, 65504, and 2^16: it
      // overflows to nearest; toward zero it rounds to 65504 and does not
      // overflow, while 2^16 rounded any way is past the largest.
      {FormatId::kBinary16, "65520", kNE, {0, 0x7C00}, "xo"},
      {FormatId::kBinary16, "65520", kNA, {0, 0x7C00}, "xo"},
      {FormatId::kBinary16, "65520", kZ, {0, 0x7BFF}, "x"},
      {FormatId::kBinary16, "-65520", kUp, {0, 0xFBFF}, "x"},
      {FormatId::kBinary16, "65536", kZ, {0, 0x7BFF}, "xo"},
      {FormatId::kBinary16, "-65536", kUp, {0, 0xFBFF}, "xo"},
      {FormatId::kBinary16, "65519.999", kNE, {0, 0x7BFF}, "x"},
      // Just below the smallest normal 2^-14 = 6.103515625e-5: it rounds up
      // to it, so it is not tiny after rounding; toward zero it is.
      {FormatId::kBinary16, "6.1035e-5", kNE, {0, 0x0400}, "x"},
      {FormatId::kBinary16, "6.1035e-5", kZ, {0, 0x03FF}, "xu"},
      {FormatId::kBinary64, "4.9406564584124654e-324", kNE, {0, 1}, "xu"},
      {FormatId::kBinary64, "1e-99999999999", kUp, {0, 1}, "xu"},
      {FormatId::kBinary64, "-1e99999999999", kZ, {0, 0xFFEFFFFFFFFFFFFF}, "xo"},
      {FormatId::kBfloat16, "0x1.fep127", kNE, {0, 0x7F7F}, ""},
      {FormatId::kX87, "1.5", kNE, {0x3FFF, 0xC000000000000000}, ""},
      {FormatId::kX87, "1e4933", kNE, {0x7FFF, 0x8000000000000000}, "xo"},
      {FormatId::kBinary128, "1", kNE, {0x3FFF000000000000, 0}, ""},
      {FormatId::kBinary128, "0x1p-16494", kDown, {0, 1}, ""},
      {FormatId::kBinary128, "-0", kNE, {0x8000000000000000, 0}, ""},
  };
  for (const Case& c : kCases) {
    const mpfr_reference::Reading r = mpfr_reference::ReadText(c.text, c.id, c.rounding);
    const std::string flags =
        std::string(r.flags.inexact ? "x" : "") + (r.flags.underflow ? "u" : "") + (r.flags.overflow ? "o" : "");
    EXPECT_EQ(mpfr_reference::Hex(c.id, r.pattern), mpfr_reference::Hex(c.id, c.want))
        << c.text << " " << mpfr_reference::DirectionLabel(c.rounding);
    EXPECT_EQ(flags, c.flags) << c.text << " " << mpfr_reference::DirectionLabel(c.rounding);
  }
}

TEST(MpfrReferenceTest, KnownValuesAndNeighbours) {
  const inspect::Decimal onePointTwoEight = mpfr_reference::Exact(FormatId::kBinary32, {0, 0x3FA3D70A});
  EXPECT_EQ(onePointTwoEight.digits, "12799999713897705078125");
  EXPECT_EQ(onePointTwoEight.exponent, 0);
  // 2^-1074 = 5^1074 / 10^1074: 751 digits; 2^-16494: floor(16494 log10 5) + 1 = 11529.
  const inspect::Decimal tiny64 = mpfr_reference::Exact(FormatId::kBinary64, {0, 1});
  EXPECT_EQ(tiny64.digits.size(), 751u);
  EXPECT_EQ(tiny64.digits.substr(0, 17), "49406564584124654");
  EXPECT_EQ(tiny64.exponent, -324);
  const inspect::Decimal tiny128 = mpfr_reference::Exact(FormatId::kBinary128, {0, 1});
  EXPECT_EQ(tiny128.digits.size(), 11529u);
  EXPECT_EQ(tiny128.exponent, -4966);

  const inspect::Decimal tenth = mpfr_reference::Rounded(FormatId::kBinary64, {0, 0x3FB999999999999A}, 5, kNE);
  EXPECT_EQ(mpfr_reference::DecimalText(tenth), "1.0000e-1");
  // 2.5 to one digit: a tie.
  const char* const kTwoAndAHalf[] = {"2e0", "3e0", "2e0", "3e0", "2e0"};
  const char* const kMinusTwoAndAHalf[] = {"-2e0", "-3e0", "-2e0", "-2e0", "-3e0"};
  for (Rounding r : {kNE, kNA, kZ, kUp, kDown}) {
    EXPECT_EQ(mpfr_reference::DecimalText(mpfr_reference::Rounded(FormatId::kBinary16, {0, 0x4100}, 1, r)),
              kTwoAndAHalf[static_cast<int>(r)]);
    EXPECT_EQ(mpfr_reference::DecimalText(mpfr_reference::Rounded(FormatId::kBinary16, {0, 0xC100}, 1, r)),
              kMinusTwoAndAHalf[static_cast<int>(r)]);
  }

  struct Step {
    FormatId id;
    Pattern from;
    bool up;
    Pattern to;
  };
  const Step kSteps[] = {
      {FormatId::kBinary16, {0, 0x8000}, true, {0, 0x0001}},   // -0 up: the smallest subnormal
      {FormatId::kBinary16, {0, 0x8001}, true, {0, 0x8000}},   // up to -0
      {FormatId::kBinary16, {0, 0x0000}, false, {0, 0x8001}},
      {FormatId::kBinary16, {0, 0x03FF}, true, {0, 0x0400}},   // the largest subnormal to the smallest normal
      {FormatId::kBinary16, {0, 0x7BFF}, true, {0, 0x7C00}},
      {FormatId::kBinary16, {0, 0xFC00}, true, {0, 0xFBFF}},
      {FormatId::kBinary16, {0, 0x7C00}, true, {0, 0x7C00}},
      {FormatId::kX87, {0, 0x7FFFFFFFFFFFFFFF}, true, {1, 0x8000000000000000}},
      {FormatId::kBinary128, {0x3FFF000000000000, 0}, false, {0x3FFEFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}},
  };
  for (const Step& s : kSteps) {
    const Pattern got = s.up ? mpfr_reference::NextUp(s.id, s.from) : mpfr_reference::NextDown(s.id, s.from);
    EXPECT_EQ(mpfr_reference::Hex(s.id, got), mpfr_reference::Hex(s.id, s.to)) << mpfr_reference::Hex(s.id, s.from);
  }
  EXPECT_EQ(mpfr_reference::DecimalText(mpfr_reference::MidpointAbove(FormatId::kBinary16, {0, 0x7BFF})), "6.552e4");
}

}  // namespace
