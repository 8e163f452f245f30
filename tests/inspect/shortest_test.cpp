// The shortest text of binary32 and binary64 patterns against the C++
// library's shortest std::to_chars, which makes the same promise: the
// fewest digits that read back, the nearest of those where several do, the
// even one of two equally near. ShortestValue hands these two formats to
// to_chars itself, so the one that has to prove itself is the exact
// interval writer every other format uses: both are checked. A strided
// sample of binary32 and random binary64 patterns here; every binary32
// pattern in the Long suite.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "cases.h"
#include "inspect.h"
#include "inspect_internal.h"
#include "mpfr_reference.h"

namespace {

using inspect::Decimal;
using inspect::FormatId;
using inspect::Pattern;

// "-1.2345e-07" -> {true, "12345", -7}; to_chars writes nothing else.
Decimal FromScientific(const char* text, const char* end) {
  Decimal d;
  if (*text == '-') {
    d.negative = true;
    ++text;
  }
  for (; text < end && *text != 'e'; ++text) {
    if (*text != '.') d.digits += *text;
  }
  ++text;  // past the 'e'
  const bool negativeExponent = *text == '-';
  for (++text; text < end; ++text) d.exponent = d.exponent * 10 + (*text - '0');
  if (negativeExponent) d.exponent = -d.exponent;
  return d;
}

template <typename Float>
Decimal ToCharsShortest(Float value) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return FromScientific(text, r.ptr);
}

// What is wrong with either of the library's shortest writers on value, or "".
template <typename Float, typename Bits>
std::string ShortestMismatch(FormatId id, Bits bits) {
  Float value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) return "";  // infinities and NaNs have no digits
  const Decimal want = ToCharsShortest(value);
  const Pattern p{0, bits};
  const Decimal byValue = inspect::ShortestValue(inspect::GetFormat(id), p);
  const Decimal byIntervals = inspect::ShortestValueByIntervals(inspect::GetFormat(id), p);
  if (cases::SameDecimal(byValue, want) && cases::SameDecimal(byIntervals, want)) return "";
  return mpfr_reference::Hex(id, p) + ": ShortestValue " + mpfr_reference::DecimalText(byValue) + ", by intervals " +
         mpfr_reference::DecimalText(byIntervals) + ", to_chars " + mpfr_reference::DecimalText(want);
}

// Checks binary32 patterns start, start + stride, ... below 2^32.
void CheckSingles(uint64_t start, uint64_t stride) {
  cases::Mismatches mismatches;
  const uint64_t count = ((uint64_t{1} << 32) - start + stride - 1) / stride;
  cases::ParallelRanges(count, 1 << 16, [&](uint64_t begin, uint64_t end) {
    for (uint64_t i = begin; i < end; ++i) {
      const std::string why = ShortestMismatch<float>(FormatId::kBinary32, static_cast<uint32_t>(start + i * stride));
      if (!why.empty()) mismatches.Add(why);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// 2^32 / 4093 (a prime, so every residue of the low bits comes round) is
// about a million patterns.
TEST(ShortestTest, Binary32StridedSample) { CheckSingles(0, 4093); }

TEST(LongShortestTest, EveryBinary32Pattern) { CheckSingles(0, 1); }

// A million uniformly random binary64 patterns.
TEST(ShortestTest, RandomBinary64Patterns) {
  cases::Mismatches mismatches;
  cases::ParallelRanges(1 << 20, 1 << 14, [&](uint64_t begin, uint64_t end) {
    std::mt19937_64 random(begin);
    for (uint64_t i = begin; i < end; ++i) {
      const std::string why = ShortestMismatch<double>(FormatId::kBinary64, static_cast<uint64_t>(random()));
      if (!why.empty()) mismatches.Add(why);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

}  // namespace
