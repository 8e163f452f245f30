// Every binary16 and every bfloat16 pattern against MPFR: the exact value,
// the shortest text (see cases::ShortestFault), the exact value and the
// shortest text read back, and both neighbours.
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


// Everything checked of one pattern, as a list of faults ("" if none).
std::string PatternFaults(FormatId id, Pattern p) {
  const inspect::Format& format = inspect::GetFormat(id);
  std::string faults;
  // Faults accumulate, joined by "; ", so one pattern can report several failed checks at once.
  const auto fault = [&](const std::string& what) { faults += (faults.empty() ? "" : "; ") + what; };
  const bool infinity = mpfr_reference::IsInfinity(id, p);
  // Infinities must pass this test because they still have neighbours to compare; a NaN returns
  // here, before the decimal checks, which need a number.
  if (!mpfr_reference::IsFinite(id, p) && !infinity) {  // a NaN: its neighbours are itself
    if (inspect::NextUp(format, p) != p || inspect::NextDown(format, p) != p) fault("a NaN moved");
    return faults;
  }
  if (inspect::NextUp(format, p) != mpfr_reference::NextUp(id, p)) fault("NextUp");
  if (inspect::NextDown(format, p) != mpfr_reference::NextDown(id, p)) fault("NextDown");
  // An infinity has no decimal expansion, so only its two steps are checked.
  if (infinity) return faults;

  const Decimal exact = inspect::ExactValue(format, p);
  if (!cases::SameDecimal(exact, mpfr_reference::Exact(id, p))) fault("ExactValue " + mpfr_reference::DecimalText(exact));
  // The text denotes the pattern's value exactly, so nothing is left to round: each direction must
  // give the same pattern with inexact clear.
  for (Rounding r : cases::kAllDirections) {
    const inspect::ReadResult back = inspect::ReadNumber(mpfr_reference::DecimalText(exact), format, r);
    if (back.pattern != p || back.flags.inexact) fault(std::string("exact value read ") + mpfr_reference::DirectionLabel(r));
  }
  const Decimal shortest = inspect::ShortestValue(format, p);
  const std::string shortestText = mpfr_reference::DecimalText(shortest);
  const std::string why = cases::ShortestFault(id, p, shortest);
  if (!why.empty()) fault("ShortestValue " + shortestText + ": " + why);
  // Only nearest-even is asked for, since the shortest text need not equal the value: in binary16,
  // 0.1 reads to 0x2E66, which is 0.0999755859375, while rounding upward would give 0x2E67.
  if (inspect::ReadNumber(shortestText, format, Rounding::kNearestEven).pattern != p) fault("shortest read back");
  return faults;
}

void SweepFormat(FormatId id) {
  cases::Mismatches mismatches;
  // The ranges are half-open and cover 0 to 65535, every 16-bit pattern; the callbacks share one
  // mismatches object, which is read only after the call.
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
