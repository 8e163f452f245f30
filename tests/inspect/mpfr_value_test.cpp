// Exact and rounded decimal values of patterns of every format against
// MPFR's digits: the boundary patterns and random ones, both signs, every
// direction, from one digit to more than any binary64 has.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cases.h"
#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::Decimal;
using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

constexpr FormatId kAllFormats[] = {FormatId::kBinary16, FormatId::kBfloat16, FormatId::kBinary32,
                                    FormatId::kBinary64, FormatId::kX87,      FormatId::kBinary128};
constexpr Rounding kAllDirections[] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                       Rounding::kUp, Rounding::kDown};
// One digit, the short lengths people ask for, each format's round-trip
// length and a little past it, and long ones.
constexpr int kDigitCounts[] = {1, 2, 3, 4, 5, 6, 9, 10, 17, 18, 21, 22, 34, 36, 40, 100, 800};

std::string Show(const Decimal& d) {
  const std::string text = mpfr_reference::DecimalText(d);
  return text.size() <= 80 ? text : text.substr(0, 60) + "...(" + std::to_string(d.digits.size()) + " digits)";
}

struct ValueCase {
  FormatId id;
  Pattern pattern;
};

std::vector<ValueCase> AllCases() {
  std::vector<ValueCase> all;
  std::mt19937_64 random(20261224);
  for (FormatId id : kAllFormats) {
    for (const Pattern& p : cases::BoundaryPatterns(id)) {
      all.push_back({id, p});
      all.push_back({id, cases::Negated(id, p)});
    }
    for (int i = 0; i < 1500; ++i) all.push_back({id, cases::RandomFinite(id, random)});
  }
  return all;
}

TEST(MpfrValueTest, ExactValues) {
  const std::vector<ValueCase> all = AllCases();
  cases::Mismatches mismatches;
  cases::ParallelFor(all.size(), [&](uint64_t i) {
    const ValueCase& c = all[i];
    const Decimal got = inspect::ExactValue(inspect::GetFormat(c.id), c.pattern);
    const Decimal want = mpfr_reference::Exact(c.id, c.pattern);
    if (!cases::SameDecimal(got, want)) {
      mismatches.Add(std::string(mpfr_reference::FormatLabel(c.id)) + " " + mpfr_reference::Hex(c.id, c.pattern) +
                     ": got " + Show(got) + ", want " + Show(want));
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

TEST(MpfrValueTest, RoundedValuesInEveryDirection) {
  const std::vector<ValueCase> all = AllCases();
  cases::Mismatches mismatches;
  cases::ParallelFor(all.size(), [&](uint64_t i) {
    const ValueCase& c = all[i];
    for (int digits : kDigitCounts) {
      for (Rounding r : kAllDirections) {
        const Decimal got = inspect::RoundedValue(inspect::GetFormat(c.id), c.pattern, digits, r);
        const Decimal want = mpfr_reference::Rounded(c.id, c.pattern, digits, r);
        if (!cases::SameDecimal(got, want)) {
          mismatches.Add(std::string(mpfr_reference::FormatLabel(c.id)) + " " +
                         mpfr_reference::Hex(c.id, c.pattern) + " to " + std::to_string(digits) + " digits " +
                         mpfr_reference::DirectionLabel(r) + ": got " + Show(got) + ", want " + Show(want));
        }
      }
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

}  // namespace
