// Exact and rounded decimal values of patterns of every format against
// MPFR's digits: the boundary patterns and random ones, both signs, every
// direction, from one digit to more than any binary64 has.
#include <gtest/gtest.h>

#include <functional>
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

// The boundary patterns of every format with both signs, and `randomCount`
// random finite patterns of each.
std::vector<ValueCase> AllCases(int randomCount) {
  std::vector<ValueCase> all;
  std::mt19937_64 random(20261224);
  for (FormatId id : cases::kAllFormats) {
    for (const Pattern& p : cases::BoundaryPatterns(id)) {
      all.push_back({id, p});
      all.push_back({id, cases::Negated(id, p)});
    }
    for (int i = 0; i < randomCount; ++i) all.push_back({id, cases::RandomFinite(id, random)});
  }
  return all;
}

// Runs fault (which says what is wrong, or "") on every case of AllCases(randomCount).
void CheckEveryCase(int randomCount, const std::function<std::string(FormatId, Pattern)>& fault) {
  const std::vector<ValueCase> all = AllCases(randomCount);
  cases::Mismatches mismatches;
  cases::ParallelFor(all.size(), [&](uint64_t i) {
    const std::string why = fault(all[i].id, all[i].pattern);
    if (!why.empty()) {
      mismatches.Add(std::string(mpfr_reference::FormatLabel(all[i].id)) + " " +
                     mpfr_reference::Hex(all[i].id, all[i].pattern) + ": " + why);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

TEST(MpfrValueTest, ExactValues) {
  CheckEveryCase(1500, [](FormatId id, Pattern p) -> std::string {
    const Decimal got = inspect::ExactValue(inspect::GetFormat(id), p);
    const Decimal want = mpfr_reference::Exact(id, p);
    return cases::SameDecimal(got, want) ? "" : "got " + Show(got) + ", want " + Show(want);
  });
}

TEST(MpfrValueTest, RoundedValuesInEveryDirection) {
  CheckEveryCase(1500, [](FormatId id, Pattern p) -> std::string {
    std::string faults;
    for (int digits : kDigitCounts) {
      for (Rounding r : cases::kAllDirections) {
        const Decimal got = inspect::RoundedValue(inspect::GetFormat(id), p, digits, r);
        const Decimal want = mpfr_reference::Rounded(id, p, digits, r);
        if (!cases::SameDecimal(got, want)) {
          faults += std::to_string(digits) + " digits " + mpfr_reference::DirectionLabel(r) + ": got " + Show(got) +
                    ", want " + Show(want) + "; ";
        }
      }
    }
    return faults;
  });
}

// The shortest text for every format: binary32 and binary64 here as well,
// though shortest_test.cpp holds those against std::to_chars too.
TEST(MpfrValueTest, ShortestValues) {
  CheckEveryCase(1500, [](FormatId id, Pattern p) -> std::string {
    const Decimal shortest = inspect::ShortestValue(inspect::GetFormat(id), p);
    const std::string why = cases::ShortestFault(id, p, shortest);
    return why.empty() ? "" : Show(shortest) + ": " + why;
  });
}

// The x87 encodings no reading gives (unnormals: an exponent without the
// integer bit; pseudo-denormals: the integer bit with a zero exponent) still
// have values: their exact and rounded digits, and a shortest text that
// reads back to the canonical pattern of the same value.
TEST(MpfrValueTest, X87UnnormalsAndPseudoDenormals) {
  std::mt19937_64 random(20261228);
  std::vector<Pattern> patterns;
  while (patterns.size() < 300) {
    Pattern p{random() & 0xFFFF, random() & ~(uint64_t{1} << 63)};
    if (patterns.size() % 2 == 0) {
      p.high &= 0x8000;  // pseudo-denormal: zero exponent, integer bit set
      p.low |= uint64_t{1} << 63;
    } else if ((p.high & 0x7FFF) == 0 || (p.high & 0x7FFF) == 0x7FFF) {
      continue;
    } else if (patterns.size() % 8 == 1) {
      p.low >>= random() % 64;  // unnormals far from normal too
    }
    patterns.push_back(p);
  }
  const inspect::Format& x87 = inspect::GetFormat(FormatId::kX87);
  cases::Mismatches mismatches;
  cases::ParallelFor(patterns.size(), [&](uint64_t i) {
    const Pattern p = patterns[i];
    const Decimal exact = mpfr_reference::Exact(FormatId::kX87, p);
    const Pattern canonical =
        mpfr_reference::ReadText(mpfr_reference::DecimalText(exact), FormatId::kX87, Rounding::kNearestEven).pattern;
    std::string why;
    if (!cases::SameDecimal(inspect::ExactValue(x87, p), exact)) why += "ExactValue; ";
    for (Rounding r : cases::kAllDirections) {
      if (!cases::SameDecimal(inspect::RoundedValue(x87, p, 21, r), mpfr_reference::Rounded(FormatId::kX87, p, 21, r)))
        why += std::string("RoundedValue 21 ") + mpfr_reference::DirectionLabel(r) + "; ";
    }
    const Decimal shortest = inspect::ShortestValue(x87, p);
    const std::string shortestFault = cases::ShortestFault(FormatId::kX87, canonical, shortest);
    if (!shortestFault.empty()) why += "ShortestValue " + Show(shortest) + ": " + shortestFault;
    if (!why.empty()) mismatches.Add(mpfr_reference::Hex(FormatId::kX87, p) + ": " + why);
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// Converting between formats is rounding the exact value: MPFR reads the
// pattern's exact digits into the other format, in the same direction.
TEST(MpfrValueTest, ConversionsBetweenEveryPairOfFormats) {
  const std::vector<ValueCase> all = AllCases(200);
  cases::Mismatches mismatches;
  cases::ParallelFor(all.size(), [&](uint64_t i) {
    const ValueCase& c = all[i];
    const std::string exact = mpfr_reference::DecimalText(mpfr_reference::Exact(c.id, c.pattern));
    for (FormatId to : cases::kAllFormats) {
      for (Rounding r : cases::kAllDirections) {
        inspect::Flags flags;
        const Pattern got = inspect::ConvertPattern(inspect::GetFormat(c.id), c.pattern, inspect::GetFormat(to), r, &flags);
        const mpfr_reference::Reading want = mpfr_reference::ReadText(exact, to, r);
        if (got != want.pattern || cases::FlagsText(flags) != cases::FlagsText(want.flags)) {
          mismatches.Add(std::string(mpfr_reference::FormatLabel(c.id)) + " " + mpfr_reference::Hex(c.id, c.pattern) +
                         " to " + mpfr_reference::FormatLabel(to) + " " + mpfr_reference::DirectionLabel(r) + ": got " +
                         mpfr_reference::Hex(to, got) + " " + cases::FlagsText(flags) + ", want " +
                         mpfr_reference::Hex(to, want.pattern) + " " + cases::FlagsText(want.flags));
        }
      }
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

}  // namespace
