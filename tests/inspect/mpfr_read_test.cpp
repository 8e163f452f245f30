// Reading text to every format in every direction, bit for bit and flag for
// flag, against MPFR: at the rounding boundaries of each format, on texts
// with huge exponents and long zero runs, on hex floats and on random texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cases.h"
#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::FormatId;
using inspect::Rounding;


struct ReadCase {
  FormatId id;
  std::string text;       // what the library reads
  std::string plainText;  // the same number as MPFR reads it
};

std::string Shorten(const std::string& text) {
  return text.size() <= 90 ? text : text.substr(0, 60) + "...(" + std::to_string(text.size()) + " bytes)..." +
                                        text.substr(text.size() - 20);
}

// Reads the case in all five directions with the library, by both its
// entry points (ReadNumber and the lean ReadValue), and with MPFR.
void CheckCase(const ReadCase& c, cases::Mismatches& mismatches) {
  for (Rounding r : cases::kAllDirections) {
    const inspect::ReadResult full = inspect::ReadNumber(c.text, inspect::GetFormat(c.id), r);
    const inspect::ValueResult lean = inspect::ReadValue(c.text, inspect::GetFormat(c.id), r);
    const mpfr_reference::Reading want = mpfr_reference::ReadText(c.plainText, c.id, r);
    const struct {
      const char* entry;
      inspect::ReadError error;
      size_t stop;
      inspect::Pattern pattern;
      inspect::Flags flags;
    } kGot[] = {{"ReadNumber", full.error, full.stop, full.pattern, full.flags},
                {"ReadValue", lean.error, lean.stop, lean.pattern, lean.flags}};
    for (const auto& got : kGot) {
      if (got.error != inspect::ReadError::kNone || got.pattern != want.pattern ||
          cases::FlagsText(got.flags) != cases::FlagsText(want.flags)) {
        mismatches.Add(std::string(got.entry) + " " + mpfr_reference::FormatLabel(c.id) + " " +
                       mpfr_reference::DirectionLabel(r) + " \"" + Shorten(c.text) + "\": got " +
                       mpfr_reference::Hex(c.id, got.pattern) + " " + cases::FlagsText(got.flags) + " (error " +
                       std::to_string(static_cast<int>(got.error)) + " at " + std::to_string(got.stop) + "), want " +
                       mpfr_reference::Hex(c.id, want.pattern) + " " + cases::FlagsText(want.flags));
      }
    }
  }
}

void CheckAll(const std::vector<ReadCase>& all) {
  cases::Mismatches mismatches;
  cases::ParallelFor(all.size(), [&](uint64_t i) { CheckCase(all[i], mismatches); });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

void AddBothSigns(std::vector<ReadCase>& all, FormatId id, const std::string& text) {
  all.push_back({id, text, text});
  all.push_back({id, "-" + text, "-" + text});
}

// The boundary texts of every format, both signs (see cases::BoundaryTexts).
TEST(MpfrReadTest, BoundariesOfEveryFormat) {
  std::vector<ReadCase> all;
  for (FormatId id : cases::kAllFormats) {
    for (const std::string& text : cases::BoundaryTexts(id)) AddBothSigns(all, id, text);
  }
  CheckAll(all);
}

// Exponents far past every range, zero runs thousands of digits long, and
// hex floats at each format's own edges.
TEST(MpfrReadTest, HugeExponentsLongZeroRunsAndHexFloats) {
  const std::string zeros(5000, '0');
  const std::vector<std::string> kTexts = {
      "0", "0e99999999999", "0.000e-99999999999", "1e-99999999999", "1e99999999999",
      "1e-2147483648", "1e2147483648", "1e-9223372036854775807", "1e9223372036854775807",
      "123456789012345678901234567890e-99999999999", "0." + zeros + "1e5000", "1" + zeros + "e-5000",
      "1" + zeros.substr(0, 3000) + "1e-3001", "0.5" + zeros.substr(0, 4000) + "1", "1." + std::string(2000, '9'),
      "0." + zeros + "1", "1" + zeros, "0x1p0", "0x0.0000000000000000000000000001p112", "0xffffffffffffffffffffffffffffffffp0",
      "0x1.00000000000000000000000000000000000001p0", "0x.8p1", "0xA.Bp-3", "0x1.FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFp-1",
  };
  std::vector<ReadCase> all;
  for (FormatId id : cases::kAllFormats) {
    for (const std::string& text : kTexts) AddBothSigns(all, id, text);
    const mpfr_reference::Layout& l = mpfr_reference::LayoutOf(id);
    const int bias = (1 << (l.exponentBits - 1)) - 1;
    const int minSub = 2 - bias - l.precision;  // the smallest subnormal is 2^minSub
    for (const std::string& hex :
         {"0x1p" + std::to_string(bias + 1), "0x1p" + std::to_string(bias), "0x1.8p" + std::to_string(minSub),
          "0x1p" + std::to_string(minSub - 1), "0x1.0000000001p" + std::to_string(minSub - 1),
          "0x1p" + std::to_string(minSub - 2), "0x1.fffffffffffffffffffffffffffffp" + std::to_string(1 - bias),
          "0x1.fffffffffffffffffffffffffffffp" + std::to_string(bias)}) {
      AddBothSigns(all, id, hex);
    }
  }
  CheckAll(all);
}

// Random texts over each format's whole range, in the library's spelling.
TEST(MpfrReadTest, RandomDecimalTexts) {
  std::mt19937_64 random(20261222);
  std::vector<ReadCase> all;
  for (FormatId id : cases::kAllFormats) {
    for (int i = 0; i < 3000; ++i) {
      const cases::DecimalShape shape = cases::RandomShape(random, cases::LowestPlace(id), cases::HighestPlace(id));
      all.push_back({id, cases::DressedText(shape, static_cast<uint32_t>(random())), cases::PlainText(shape)});
    }
  }
  CheckAll(all);
}

// binary64's and binary32's patterns and midpoints written out in every
// digit (mostly 20 to 38 of them, some more), in scientific and plain
// spelling and with trailing zeros, and their neighbours just above (a 1
// after the last digit) and just below (its last digit one less, then a 9).
TEST(MpfrReadTest, PatternsAndMidpointsWrittenInFull) {
  std::mt19937_64 random(20261226);
  const struct {
    FormatId id;
    int fractionBits, bias, lowestExponent, highestExponent;  // unbiased exponents drawn from
  } kWidths[] = {{FormatId::kBinary64, 52, 1023, -30, 60}, {FormatId::kBinary32, 23, 127, -45, 30}};
  std::vector<ReadCase> all;
  for (const auto& width : kWidths) {
    for (int i = 0; i < 600; ++i) {
      const int exponent =
          width.lowestExponent + static_cast<int>(random() % (width.highestExponent - width.lowestExponent + 1));
      // Some of the fraction's low bits cleared, so that the texts' lengths vary.
      const uint64_t fraction = (random() & ((uint64_t{1} << width.fractionBits) - 1)) >> (random() % 8) << (random() % 8);
      const inspect::Pattern pattern{
          0, (static_cast<uint64_t>(exponent + width.bias) << width.fractionBits) |
                 (fraction & ((uint64_t{1} << width.fractionBits) - 1))};
      for (const inspect::Decimal& d :
           {mpfr_reference::Exact(width.id, pattern), mpfr_reference::MidpointAbove(width.id, pattern)}) {
        std::string below = d.digits;
        below.back() = static_cast<char>(below.back() - 1);
        for (const std::string& digits : {d.digits, d.digits + "000", d.digits + "1", below + "9"}) {
          std::string plain;
          if (d.exponent < 0) {
            plain = "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + digits;
          } else if (static_cast<size_t>(d.exponent) + 1 >= digits.size()) {
            plain = digits + std::string(static_cast<size_t>(d.exponent) + 1 - digits.size(), '0');
          } else {
            plain = digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
                    digits.substr(static_cast<size_t>(d.exponent) + 1);
          }
          const std::string scientific = mpfr_reference::DecimalText(inspect::Decimal{false, digits, d.exponent});
          for (FormatId id : {FormatId::kBinary64, FormatId::kBinary32}) {
            AddBothSigns(all, id, plain);
            AddBothSigns(all, id, scientific);
          }
        }
      }
    }
  }
  CheckAll(all);
}

// Random hex floats: 1 to 32 hex digits, the point anywhere, binary
// exponents over each format's range.
TEST(MpfrReadTest, RandomHexFloats) {
  std::mt19937_64 random(20261223);
  std::vector<ReadCase> all;
  for (FormatId id : cases::kAllFormats) {
    const int64_t low = cases::LowestPlace(id) * 10 / 3, high = cases::HighestPlace(id) * 10 / 3;
    for (int i = 0; i < 1500; ++i) {
      std::string digits;
      const int count = 1 + static_cast<int>(random() % 32);
      for (int d = 0; d < count; ++d) digits += "0123456789abcdefABCDEF"[random() % 22];
      digits.insert(random() % (digits.size() + 1), ".");
      if (digits == ".") digits = "0.";
      const int64_t exponent = low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1));
      const std::string text = std::string(random() % 2 ? "-" : "") + (random() % 2 ? "0x" : "0X") + digits + "p" +
                               std::to_string(exponent);
      all.push_back({id, text, text});
    }
  }
  CheckAll(all);
}

// A text read to binary32 directly and through binary64, as the window
// reads it: both against MPFR's two readings, at binary32's boundaries
// (where the double's rounding moves a midpoint off its side) and at random.
TEST(MpfrReadTest, SingleDirectlyAndThroughDouble) {
  std::vector<std::string> texts = cases::BoundaryTexts(FormatId::kBinary32);
  texts.push_back("1.00000005960464477550");
  std::mt19937_64 random(20261227);
  for (int i = 0; i < 3000; ++i) {
    texts.push_back(cases::PlainText(cases::RandomShape(random, cases::LowestPlace(FormatId::kBinary32),
                                                        cases::HighestPlace(FormatId::kBinary32))));
  }
  cases::Mismatches mismatches;
  cases::ParallelFor(texts.size(), [&](uint64_t i) {
    const std::string& text = texts[i];
    const inspect::SingleFromDouble got = inspect::CompareSingleReadings(inspect::ParseNumberText(text).number, inspect::Rounding::kNearestEven);
    const inspect::Pattern direct = mpfr_reference::ReadText(text, FormatId::kBinary32, Rounding::kNearestEven).pattern;
    const inspect::Pattern wide = mpfr_reference::ReadText(text, FormatId::kBinary64, Rounding::kNearestEven).pattern;
    const inspect::Pattern through =
        mpfr_reference::ReadText(mpfr_reference::DecimalText(mpfr_reference::Exact(FormatId::kBinary64, wide)),
                                 FormatId::kBinary32, Rounding::kNearestEven)
            .pattern;
    if (got.direct != direct || got.throughDouble != through || got.differ != (direct != through)) {
      mismatches.Add("\"" + Shorten(text) + "\": got " + mpfr_reference::Hex(FormatId::kBinary32, got.direct) + " / " +
                     mpfr_reference::Hex(FormatId::kBinary32, got.throughDouble) + (got.differ ? " differ" : " agree") +
                     ", want " + mpfr_reference::Hex(FormatId::kBinary32, direct) + " / " +
                     mpfr_reference::Hex(FormatId::kBinary32, through));
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

}  // namespace
