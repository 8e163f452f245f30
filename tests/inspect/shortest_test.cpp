// ShortestValue against the exact-interval reference writer (the same
// promise by the slow, simple road: the fewest digits that read back, the
// nearest of those where several do, the even one of two equally near) on
// every pattern of the formats of 16 bits and fewer and of tf32, and on
// random patterns of the wide ones with their extremes; and against the C++
// library's shortest std::to_chars, which makes the same promise, for
// binary32, binary64 and, where long double is x87, for x87. Every binary32
// pattern in the Long suite.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "cases.h"
#include "inspect.h"
#include "inspect_internal.h"
#include "mpfr_reference.h"
#include "shortest_reference.h"

namespace {

using inspect::Decimal;
using inspect::Format;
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
  char text[80];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return FromScientific(text, r.ptr);
}

std::string Show(const Format& format, Pattern p) {
  return mpfr_reference::Hex(format.id, p) + " (" + format.name + ")";
}

// What is wrong with ShortestValue on p against the reference, or "".
std::string ReferenceMismatch(const Format& format, Pattern p) {
  const Decimal got = inspect::ShortestValue(format, p);
  const Decimal want = shortest_reference::ShortestByIntervals(format, p);
  if (cases::SameDecimal(got, want)) return "";
  return Show(format, p) + ": ShortestValue " + mpfr_reference::DecimalText(got) + ", by intervals " +
         mpfr_reference::DecimalText(want);
}

// What is wrong with ShortestValue or the reference on a binary32 or
// binary64 pattern against to_chars, or "".
template <typename Float, typename Bits>
std::string ToCharsMismatch(FormatId id, Bits bits, bool withReference) {
  Float value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) return "";  // infinities and NaNs have no digits
  const Decimal want = ToCharsShortest(value);
  const Pattern p{0, bits};
  const Format& format = inspect::GetFormat(id);
  const Decimal got = inspect::ShortestValue(format, p);
  if (!cases::SameDecimal(got, want)) {
    return Show(format, p) + ": ShortestValue " + mpfr_reference::DecimalText(got) + ", to_chars " +
           mpfr_reference::DecimalText(want);
  }
  if (!withReference) return "";
  const Decimal reference = shortest_reference::ShortestByIntervals(format, p);
  if (cases::SameDecimal(reference, want)) return "";
  return Show(format, p) + ": by intervals " + mpfr_reference::DecimalText(reference) + ", to_chars " +
         mpfr_reference::DecimalText(want);
}

// Every pattern of binary16, bfloat16, the 8-, 6- and 4-bit formats and
// tf32 (whose 19 bits sit above 13 zero bits).
TEST(ShortestTest, EveryNarrowPatternMatchesReference) {
  for (const Format& format : inspect::kFormats) {
    const int bits = inspect::FormatWidthBits(format) - format.padBits;
    if (bits > 19) continue;
    cases::Mismatches mismatches;
    cases::ParallelRanges(uint64_t{1} << bits, 1 << 10, [&](uint64_t begin, uint64_t end) {
      for (uint64_t i = begin; i < end; ++i) {
        const std::string why = ReferenceMismatch(format, Pattern{0, i << format.padBits});
        if (!why.empty()) mismatches.Add(why);
      }
    });
    EXPECT_EQ(mismatches.count(), 0u) << format.name << "\n" << mismatches.Report();
  }
}

// The pattern with its exponent field set to `biased` (the x87 integer bit
// set to match), its fraction kept or cleared.
Pattern WithExponent(const Format& format, Pattern p, uint64_t biased, bool clearFraction) {
  const int significandBits = format.explicitIntegerBit ? format.precision : format.precision - 1;
  const inspect::UInt128 bits = inspect::Unpadded(format, p);
  const int signBit = inspect::FormatWidthBits(format) - format.padBits - 1;
  inspect::UInt128 fraction = clearFraction ? inspect::UInt128{} : inspect::LowBits(bits, significandBits);
  if (format.explicitIntegerBit) {
    fraction = inspect::LowBits(fraction, 63);
    if (biased != 0) fraction = inspect::Add(fraction, inspect::PowerOfTwo(63));
  }
  inspect::UInt128 out = inspect::Add(fraction, inspect::ShiftLeft(inspect::UInt128{0, biased}, significandBits));
  if (inspect::TestBit(bits, signBit)) out = inspect::Add(out, inspect::PowerOfTwo(signBit));
  return inspect::ShiftLeft(out, format.padBits);
}

// Random finite patterns of binary32, binary64, x87 and binary128, a third
// of them moved to the extremes: subnormals, powers of two (the narrow gap
// below), the top and bottom binades; and the boundary patterns of each.
TEST(ShortestTest, RandomWidePatternsMatchReference) {
  constexpr FormatId kWide[] = {FormatId::kBinary32, FormatId::kBinary64, FormatId::kX87, FormatId::kBinary128};
  for (FormatId id : kWide) {
    const Format& format = inspect::GetFormat(id);
    const uint64_t top = (uint64_t{1} << format.exponentBits) - 2;  // the largest finite biased exponent
    cases::Mismatches mismatches;
    for (Pattern p : cases::BoundaryPatterns(id)) {
      for (Pattern q : {p, cases::Negated(id, p)}) {
        const std::string why = ReferenceMismatch(format, q);
        if (!why.empty()) mismatches.Add(why);
      }
    }
    cases::ParallelRanges(1 << 15, 1 << 8, [&](uint64_t begin, uint64_t end) {
      std::mt19937_64 random(begin * 31 + static_cast<uint64_t>(id));
      for (uint64_t i = begin; i < end; ++i) {
        Pattern p = cases::RandomFinite(id, random);
        switch (i % 9) {
          case 0: p = WithExponent(format, p, 0, false); break;                       // subnormal
          case 1: p = WithExponent(format, p, 1 + random() % top, true); break;       // a power of two
          case 2: p = WithExponent(format, p, top - random() % 3, random() % 2 == 0); break;  // the top
          case 3: p = WithExponent(format, p, 1 + random() % 3, random() % 2 == 0); break;    // the bottom
          default: break;
        }
        const std::string why = ReferenceMismatch(format, p);
        if (!why.empty()) mismatches.Add(why);
      }
    });
    EXPECT_EQ(mismatches.count(), 0u) << format.name << "\n" << mismatches.Report();
  }
}

// Checks binary32 patterns start, start + stride, ... below 2^32.
void CheckSingles(uint64_t start, uint64_t stride, bool withReference) {
  cases::Mismatches mismatches;
  const uint64_t count = ((uint64_t{1} << 32) - start + stride - 1) / stride;
  cases::ParallelRanges(count, 1 << 16, [&](uint64_t begin, uint64_t end) {
    for (uint64_t i = begin; i < end; ++i) {
      const std::string why =
          ToCharsMismatch<float>(FormatId::kBinary32, static_cast<uint32_t>(start + i * stride), withReference);
      if (!why.empty()) mismatches.Add(why);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// 2^32 / 4093 (a prime, so every residue of the low bits comes round) is
// about a million patterns.
TEST(ShortestTest, Binary32StridedSampleMatchesToChars) { CheckSingles(0, 4093, true); }

TEST(LongShortestTest, EveryBinary32PatternMatchesToChars) { CheckSingles(0, 1, false); }

// A million uniformly random binary64 patterns, a quarter of them powers of two.
TEST(ShortestTest, RandomBinary64PatternsMatchToChars) {
  cases::Mismatches mismatches;
  cases::ParallelRanges(1 << 20, 1 << 14, [&](uint64_t begin, uint64_t end) {
    std::mt19937_64 random(begin);
    for (uint64_t i = begin; i < end; ++i) {
      uint64_t bits = random();
      if (i % 4 == 0) bits &= 0xFFF0000000000000;
      const std::string why = ToCharsMismatch<double>(FormatId::kBinary64, bits, i % 16 == 0);
      if (!why.empty()) mismatches.Add(why);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

#if LDBL_MANT_DIG == 64
// Where long double is x87, the standard library writes it too: random
// canonical patterns, a quarter of them subnormal.
TEST(ShortestTest, RandomX87PatternsMatchToChars) {
  const Format& format = inspect::GetFormat(FormatId::kX87);
  cases::Mismatches mismatches;
  cases::ParallelRanges(1 << 18, 1 << 12, [&](uint64_t begin, uint64_t end) {
    std::mt19937_64 random(begin + 87);
    for (uint64_t i = begin; i < end; ++i) {
      Pattern p = cases::RandomFinite(FormatId::kX87, random);
      if (i % 4 == 0) p = WithExponent(format, p, 0, false);
      long double value = 0;
      unsigned char bytes[sizeof value] = {};
      std::memcpy(bytes, &p.low, 8);
      std::memcpy(bytes + 8, &p.high, 2);
      std::memcpy(&value, bytes, sizeof value);
      const Decimal want = ToCharsShortest(value);
      const Decimal got = inspect::ShortestValue(format, p);
      if (!cases::SameDecimal(got, want)) {
        mismatches.Add(Show(format, p) + ": ShortestValue " + mpfr_reference::DecimalText(got) + ", to_chars " +
                       mpfr_reference::DecimalText(want));
      }
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}
#endif

}  // namespace
