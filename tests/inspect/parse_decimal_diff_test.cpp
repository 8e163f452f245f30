// The library against the window's own reader: for binary64 to nearest-even,
// every text that ParseDecimalReal reads wholly must come out as the same
// bits. Random texts in every spelling the window's grammar allows, and the
// binary64 boundary texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cases.h"
#include "float_convert.h"
#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::FormatId;

TEST(ParseDecimalDiffTest, SameBitsAsTheWindowsReader) {
  std::vector<std::string> texts;
  for (const std::string& text : cases::BoundaryTexts(FormatId::kBinary64)) {
    texts.push_back(text);
    texts.push_back("-" + text);
  }
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 200000; ++i) {
    const cases::DecimalShape shape = cases::RandomShape(random, cases::LowestPlace(FormatId::kBinary64),
                                                         cases::HighestPlace(FormatId::kBinary64));
    texts.push_back(cases::DressedText(shape, static_cast<uint32_t>(random())));
  }
  for (const char* text : {"1e999999999999", "-1e-999999999999", "0d0", "+.5D-0003", "9.", " \t\v\f\r\n7E+00 "})
    texts.push_back(text);

  const inspect::Format& format = inspect::GetFormat(FormatId::kBinary64);
  cases::Mismatches mismatches;
  cases::ParallelFor(texts.size(), [&](uint64_t i) {
    const std::string& text = texts[i];
    const double window = ParseDecimalReal(text.c_str());
    uint64_t bits;
    std::memcpy(&bits, &window, sizeof bits);
    const inspect::ReadResult got = inspect::ReadNumber(text, format, inspect::Rounding::kNearestEven);
    if (got.error != inspect::ReadError::kNone || got.pattern != inspect::Pattern{0, bits}) {
      mismatches.Add("\"" + text.substr(0, 80) + "\": library " + mpfr_reference::Hex(FormatId::kBinary64, got.pattern) +
                     " (error " + std::to_string(static_cast<int>(got.error)) + "), window " +
                     mpfr_reference::Hex(FormatId::kBinary64, inspect::Pattern{0, bits}));
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

}  // namespace
