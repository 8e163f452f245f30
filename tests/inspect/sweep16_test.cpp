// Every binary16 and every bfloat16 pattern against MPFR: the exact value,
// the shortest text (it reads back, no shorter text does, and of its length
// it is the nearest), the exact value and the shortest text read back, and
// both neighbours.
#include <gtest/gtest.h>

#include <string>

#include "cases.h"
#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::Decimal;
using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

constexpr Rounding kAllDirections[] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                       Rounding::kUp, Rounding::kDown};

Decimal WithoutTrailingZeros(Decimal d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

bool ReadsBackTo(FormatId id, const Decimal& d, Pattern p) {
  return mpfr_reference::ReadText(mpfr_reference::DecimalText(d), id, Rounding::kNearestEven).pattern == p;
}

// What is wrong with `shortest` as the shortest text of finite p, or "".
std::string ShortestFault(FormatId id, Pattern p, const Decimal& shortest) {
  const Decimal exact = mpfr_reference::Exact(id, p);
  if (exact.digits == "0") return cases::SameDecimal(shortest, exact) ? "" : "zero is not \"0\"";
  if (!ReadsBackTo(id, shortest, p)) return "does not read back";
  const int length = static_cast<int>(shortest.digits.size());
  if (length > 1) {
    // Any shorter decimal that read back would have a neighbour among these
    // two that reads back as well: the values that read back form an interval.
    for (Rounding r : {Rounding::kDown, Rounding::kUp}) {
      if (ReadsBackTo(id, mpfr_reference::Rounded(id, p, length - 1, r), p)) return "a shorter text reads back";
    }
  }
  const Decimal below = WithoutTrailingZeros(mpfr_reference::Rounded(id, p, length, Rounding::kDown));
  const Decimal above = WithoutTrailingZeros(mpfr_reference::Rounded(id, p, length, Rounding::kUp));
  const bool belowFits = ReadsBackTo(id, below, p), aboveFits = ReadsBackTo(id, above, p);
  if (belowFits && aboveFits) {
    // Both of its length read back: the nearer, and of two equally near the
    // one with the even last digit, which is the nearest-even rounding.
    const Decimal nearest = WithoutTrailingZeros(mpfr_reference::Rounded(id, p, length, Rounding::kNearestEven));
    return cases::SameDecimal(shortest, nearest) ? ""
                                                 : "not the nearest of its length (" + mpfr_reference::DecimalText(nearest) + ")";
  }
  const Decimal& only = belowFits ? below : above;
  return cases::SameDecimal(shortest, only) ? "" : "not the only one of its length (" + mpfr_reference::DecimalText(only) + ")";
}

// Everything checked of one pattern, as a list of faults ("" if none).
std::string PatternFaults(FormatId id, Pattern p) {
  const inspect::Format& format = inspect::GetFormat(id);
  std::string faults;
  const auto fault = [&](const std::string& what) { faults += (faults.empty() ? "" : "; ") + what; };
  const bool infinity = mpfr_reference::IsInfinity(id, p);
  if (!mpfr_reference::IsFinite(id, p) && !infinity) {  // a NaN: its neighbours are itself
    if (inspect::NextUp(format, p) != p || inspect::NextDown(format, p) != p) fault("a NaN moved");
    return faults;
  }
  if (inspect::NextUp(format, p) != mpfr_reference::NextUp(id, p)) fault("NextUp");
  if (inspect::NextDown(format, p) != mpfr_reference::NextDown(id, p)) fault("NextDown");
  if (infinity) return faults;

  const Decimal exact = inspect::ExactValue(format, p);
  if (!cases::SameDecimal(exact, mpfr_reference::Exact(id, p))) fault("ExactValue " + mpfr_reference::DecimalText(exact));
  for (Rounding r : kAllDirections) {
    const inspect::ReadResult back = inspect::ReadNumber(mpfr_reference::DecimalText(exact), format, r);
    if (back.pattern != p || back.flags.inexact) fault(std::string("exact value read ") + mpfr_reference::DirectionLabel(r));
  }
  const Decimal shortest = inspect::ShortestValue(format, p);
  const std::string shortestText = mpfr_reference::DecimalText(shortest);
  const std::string why = ShortestFault(id, p, shortest);
  if (!why.empty()) fault("ShortestValue " + shortestText + ": " + why);
  if (inspect::ReadNumber(shortestText, format, Rounding::kNearestEven).pattern != p) fault("shortest read back");
  return faults;
}

void SweepFormat(FormatId id) {
  cases::Mismatches mismatches;
  cases::ParallelRanges(65536, 256, [&](uint64_t begin, uint64_t end) {
    for (uint64_t bits = begin; bits < end; ++bits) {
      const Pattern p{0, bits};
      const std::string faults = PatternFaults(id, p);
      if (!faults.empty()) mismatches.Add(mpfr_reference::Hex(id, p) + ": " + faults);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mpfr_reference::FormatLabel(id) << ": " << mismatches.Report();
}

TEST(Sweep16Test, EveryBinary16Pattern) { SweepFormat(FormatId::kBinary16); }
TEST(Sweep16Test, EveryBfloat16Pattern) { SweepFormat(FormatId::kBfloat16); }

}  // namespace
