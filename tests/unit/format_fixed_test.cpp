// FormatFixed6: themed tables of worked cases, then sweeps against the exact
// six-decimal reference built on the digits glibc's printf gives for any double. Builds without
// glibc (the i686 cross build) check the tables and a file of texts recorded
// on a host build instead, named by QUENVAR_FIXED6_CASES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bit_casts.h"
#include "fixed6_reference.h"
#include "float_convert.h"
#include "hex_text.h"
#include "ieee_layout.h"
#include "recorded_lines.h"
#include "split_mix64.h"
#include "window_tables.h"

using numeric::WriteHexDigits;
using numeric::kDoubleExponentBias;
using numeric::kDoubleExponentMask;
using numeric::kDoubleFractionBits;
using numeric::kDoubleFractionMask;
using numeric::kDoubleQuietBit;
using numeric::kDoubleSignBit;

namespace {

struct DoubleCase {
  uint64_t pattern;
  const char* text;
};

// Formats into exactly kFixed6Size bytes followed by a guard; the text and
// its terminator must stay inside.
std::string FormatBits(uint64_t pattern) {
  constexpr int kGuardSize = 64;
  constexpr unsigned char kUntouched = 0x5A;
  char buffer[kFixed6Size + kGuardSize];
  std::memset(buffer, kUntouched, sizeof buffer);
  FormatFixed6(DoubleOfBits(pattern), buffer);
  const void* terminator = std::memchr(buffer, '\0', kFixed6Size);
  EXPECT_NE(terminator, nullptr) << "no terminator within kFixed6Size for " << std::hex << pattern;
  for (int i = kFixed6Size; i < kFixed6Size + kGuardSize; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(buffer[i]), kUntouched) << "wrote past kFixed6Size for " << std::hex
                                                                 << pattern;
  }
  if (terminator == nullptr) return std::string(buffer, kFixed6Size);
  return std::string(buffer);
}

std::string Hex16(uint64_t pattern) {
  char text[kDoubleHexSize];
  WriteHexDigits(pattern, kDoubleHexSize - 1, text);
  return text;
}

// The hex command's table: every pattern widened by the hardware and written.
TEST(FormatFixed6Table, WidenedSingles) {
  size_t longest = 0;
  for (const HexToRealExample& c : kHexToRealExamples) {
    EXPECT_EQ(FormatBits(WidenWithHardware(PatternOf(c))), c.text) << "single " << c.pattern;
    longest = std::max(longest, std::strlen(c.text));
  }
  EXPECT_EQ(longest, 47u);  // -FLT_MAX
}

const DoubleCase kZeroAndWordCases[] = {
    {0x0000000000000000, "0.000000"},
    {0x8000000000000000, "0.000000"},   // -0.0 carries no sign
    {0x0000000000000001, "0.000000"},
    {0x8000000000000001, "-0.000000"},  // the smallest negative denormal keeps its sign
    {0x800FFFFFFFFFFFFF, "-0.000000"},
    {0x3E6FFFFFFFFFFFFF, "0.000000"},   // just below 2^-24
    {0xBE70000000000000, "-0.000000"},  // -2^-24
    {0x7FF0000000000000, "1.#INF00"},
    {0xFFF0000000000000, "-1.#INF00"},
    {0x7FF8000000000000, "1.#QNAN0"},   // only the quiet bit, but positive
    {0xFFF8000000000000, "-1.#IND00"},
    {0xFFF8000000000001, "-1.#QNAN0"},
    {0xFFFC000000000000, "-1.#QNAN0"},
    {0x7FF0000000000001, "1.#QNAN0"},   // signalling
    {0xFFF0000000000001, "-1.#QNAN0"},
    {0x7FFFFFFFFFFFFFFF, "1.#QNAN0"},
};

TEST(FormatFixed6Table, ZerosInfinitiesAndNans) {
  for (const DoubleCase& c : kZeroAndWordCases) {
    EXPECT_EQ(FormatBits(c.pattern), c.text) << Hex16(c.pattern);
  }
}

// Rounding at the 17th digit and then at the sixth decimal.
const DoubleCase kRoundingCases[] = {
    {0x3F80000000000000, "0.007813"},
    {0x400920C49BA5E354, "3.141000"},
    {0x3FB999999999999A, "0.100000"},
    {0xC004000000000000, "-2.500000"},
    {0x405EC00000000000, "123.000000"},
    // 0.9999999999999999 = 0.99999999999999988898...: 17 digits 0.99999999999999989, then "1.000000".
    {0x3FEFFFFFFFFFFFFF, "1.000000"},
    // Around 5e-7 the doubles are 1.06e-22 apart:
    //   3EA0C6F7A0B5ED8D = 4.99999999999999977374e-7 -> 4.9999999999999998e-7 -> 0.000000
    //   3EA0C6F7A0B5ED8E = 5.00000000000000083253e-7 -> 5.0000000000000008e-7 -> 0.000001
    // and no double lies in [4.99999999999999995e-7, 5e-7), where the first rounding alone would lift.
    {0x3EA0C6F7A0B5ED8D, "0.000000"},
    {0x3EA0C6F7A0B5ED8E, "0.000001"},
    {0xBEA0C6F7A0B5ED8E, "-0.000001"},
    // Midpoint 0.0000195: 3EF4727DCBDDB983 = 1.9499999999999996259e-5 stays below it at 17 digits,
    // 3EF4727DCBDDB984 = 1.9499999999999999647e-5 rounds to 1.9500000000000000e-5 and then up.
    {0x3EF4727DCBDDB983, "0.000019"},
    {0x3EF4727DCBDDB984, "0.000020"},
    // Midpoint 1.0000015: ...710 = 1.00000149999999976558 -> 1.0000014999999998 -> 1.000001;
    // ...711 = 1.00000149999999998762 -> 1.0000015000000000 -> 1.000002 (exactly rounded: 1.000001).
    {0x3FF0000192A73710, "1.000001"},
    {0x3FF0000192A73711, "1.000002"},
    // Midpoint 1000000.0000095: ...EC3 = 1000000.00000949983951 -> 1000000.0000094998 -> .000009;
    // ...EC4 = 1000000.00000949995592 -> 1000000.0000095000 -> .000010.
    {0x412E848000013EC3, "1000000.000009"},
    {0x412E848000013EC4, "1000000.000010"},
    // Exact ties at the 17th digit go away from zero, and above 10^10 that digit is what shows:
    // 1000000000000000.25 -> 1000000000000000.3; 123456789012345.625 -> 123456789012345.63.
    {0x430C6BF526340002, "1000000000000000.300000"},
    {0xC30C6BF526340002, "-1000000000000000.300000"},
    {0x42DC12218377DE68, "123456789012345.630000"},
    // 131073 / 2^17 = 1.00000762939453125 -> 1.0000076293945313 -> 1.000008.
    {0x3FF0000800000000, "1.000008"},
};

TEST(FormatFixed6Table, RoundingAtBothPlaces) {
  for (const DoubleCase& c : kRoundingCases) {
    EXPECT_EQ(FormatBits(c.pattern), c.text) << Hex16(c.pattern);
  }
}

// From 10^16 the integers run out of fractional bits, from 10^17 the 17
// digits no longer cover the integer part. Doubles are 2 apart in [2^53, 2^54),
// 16 apart in [2^56, 2^57) and 1e17 = 100000000000000000 is one of them.
const DoubleCase kLargeCases[] = {
    {0x4340000000000000, "9007199254740992.000000"},  // 2^53
    {0x4340000000000001, "9007199254740994.000000"},
    {0x4341C37937E07FFF, "9999999999999998.000000"},
    {0x4341C37937E08000, "10000000000000000.000000"},
    {0x4341C37937E08001, "10000000000000002.000000"},
    {0x4370000000000000, "72057594037927936.000000"},    // 2^56: still 17 digits
    {0x4376345785D89FFF, "99999999999999984.000000"},
    {0x4376345785D8A000, "100000000000000000.000000"},
    {0x4376345785D8A001, "100000000000000020.000000"},   // 100000000000000016: 18th digit 6
    {0x4380000000000000, "144115188075855870.000000"},   // 2^57 = 144115188075855872
    {0x44B52D02C7E14AF6, "99999999999999992000000.000000"},  // 1e23 = 99999999999999991611392
};

TEST(FormatFixed6Table, IntegersAroundTenToTheSixteenAndSeventeen) {
  for (const DoubleCase& c : kLargeCases) {
    EXPECT_EQ(FormatBits(c.pattern), c.text) << Hex16(c.pattern);
  }
}

TEST(FormatFixed6Table, CarryAtTheSeventeenthDigitAddsAnIntegerDigit) {
  // 5447688BB5394C25 = 9999999999999999976903...e74 (98 digits): the 18th digit is 9,
  // so the 17 nines carry into 10^98. Its neighbour below keeps 98 digits.
  EXPECT_EQ(FormatBits(0x5447688BB5394C25), "1" + std::string(98, '0') + ".000000");
  EXPECT_EQ(FormatBits(0x5447688BB5394C24), "99999999999999985" + std::string(81, '0') + ".000000");
}

TEST(FormatFixed6Table, LargestMagnitudeFitsTheBuffer) {
  // DBL_MAX = 1.7976931348623157081e308: 309 integer digits, 292 past the 17th.
  const std::string digits = "17976931348623157" + std::string(292, '0') + ".000000";
  EXPECT_EQ(FormatBits(0x7FEFFFFFFFFFFFFF), digits);
  const std::string longest = FormatBits(0xFFEFFFFFFFFFFFFF);
  EXPECT_EQ(longest, "-" + digits);
  EXPECT_EQ(longest.size(), 317u);
}

#if defined(__GLIBC__)

// The exact text by the rules, from the one six-decimal reference
// (tools/fixed6_reference), which rounds the C library's exact expansion as
// text; glibc's strtod and ldexp also place the cases below.
std::string ReferenceText(uint64_t pattern) {
  char text[kReferenceFixed6Size];
  ReferenceFixed6Double(pattern, text);
  return text;
}

// Counts mismatches and prints the first few patterns.
struct Mismatches {
  int count = 0;
  void Check(uint64_t pattern) {
    const std::string expected = ReferenceText(pattern);
    const std::string actual = FormatBits(pattern);
    if (actual == expected) return;
    if (++count <= 10) {
      ADD_FAILURE() << Hex16(pattern) << ": got " << actual << ", exact digits give " << expected;
    }
  }
};

// The reference itself, on cases worked out by hand above.
TEST(FormatFixed6Exact, ReferenceAgreesWithTheTables) {
  for (const DoubleCase& c : kRoundingCases) EXPECT_EQ(ReferenceText(c.pattern), c.text) << Hex16(c.pattern);
  for (const DoubleCase& c : kLargeCases) EXPECT_EQ(ReferenceText(c.pattern), c.text) << Hex16(c.pattern);
  ASSERT_TRUE(ReferencePrintsExactDigits());
  for (const HexToRealExample& c : kHexToRealExamples) {
    EXPECT_EQ(ReferenceText(WidenWithHardware(PatternOf(c))), c.text) << "single " << c.pattern;
  }
}

TEST(FormatFixed6Exact, EveryExponentBothSigns) {
  Mismatches mismatches;
  SplitMix64 random{7};
  const uint64_t kFractions[] = {0, 1, 2, kDoubleQuietBit, kDoubleQuietBit | 1, kDoubleFractionMask,
                                 kDoubleFractionMask - 1, kDoubleFractionMask >> 1};
  for (uint64_t biased = 0; biased <= kDoubleExponentMask; ++biased) {
    for (uint64_t sign = 0; sign < 2; ++sign) {
      const uint64_t head = (sign << 63) | (biased << kDoubleFractionBits);
      for (uint64_t fraction : kFractions) mismatches.Check(head | fraction);
      for (int i = 0; i < 64; ++i) mismatches.Check(head | (random.Next() & kDoubleFractionMask));
    }
  }
  EXPECT_EQ(mismatches.count, 0);
}

// Doubles on both sides of decimal midpoints: of the sixth decimal (where the
// 17-digit rounding may lift a value just below) and of the 17th digit.
TEST(FormatFixed6Exact, NeighboursOfMidpoints) {
  Mismatches mismatches;
  SplitMix64 random{11};
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    const uint64_t r = random.Next();
    if (i % 2 == 0) {
      // n + 0.0000005 + k * 0.000001 for integer parts of 0 to 17 digits.
      const int integerDigits = static_cast<int>(r % 18);
      uint64_t integer = random.Next() % (integerDigits == 0 ? 1 : 1000000000000000000ULL);
      for (int d = integerDigits; d < 18; ++d) integer /= 10;
      std::snprintf(text, sizeof text, "%llu.%06llu5", static_cast<unsigned long long>(integer),
                    static_cast<unsigned long long>((r >> 8) % 1000000));
    } else {
      // d.dddddddddddddddd5 x 10^k for k in [-9, 40].
      std::snprintf(text, sizeof text, "%llu5e%d",
                    static_cast<unsigned long long>(10000000000000000ULL + random.Next() % 90000000000000000ULL),
                    static_cast<int>(r % 50) - 9 - 17);
    }
    const uint64_t nearest = BitsOfDouble(std::strtod(text, nullptr));
    for (uint64_t pattern = nearest - 2; pattern != nearest + 3; ++pattern) mismatches.Check(pattern);
  }
  EXPECT_EQ(mismatches.count, 0);
}

// Exact ties at the 17th digit: c * 2^(p-1) with c odd and c * 5^(1-p) of 18
// digits ends in ...5 at the 18th digit, for every place p from -24 to -1.
TEST(FormatFixed6Exact, ExactTiesAtTheSeventeenthDigit) {
  Mismatches mismatches;
  SplitMix64 random{13};
  for (int place = -24; place <= -1; ++place) {
    uint64_t power = 1;
    for (int i = 0; i < 1 - place; ++i) power *= 5;
    // c ranges over [10^17 / 5^(1-p), 10^18 / 5^(1-p)), also capped at 2^53.
    const uint64_t low = 100000000000000000ULL / power + 1;
    uint64_t high = 1000000000000000000ULL / power;
    if (high > (uint64_t{1} << 53)) high = uint64_t{1} << 53;
    if (low >= high) continue;
    for (int i = 0; i < 2000; ++i) {
      const uint64_t c = (low + random.Next() % (high - low)) | 1;
      if (c >= high) continue;
      mismatches.Check(BitsOfDouble(std::ldexp(static_cast<double>(c), place - 1)));
    }
  }
  EXPECT_EQ(mismatches.count, 0);
}

TEST(LongFormatFixed6Exact, RandomDoubles) {
  Mismatches mismatches;
  SplitMix64 random{20240917};
  for (int i = 0; i < 3000000; ++i) {
    uint64_t pattern = random.Next();
    if (i % 2 == 1) {
      // Magnitudes 2^-26 to 2^70 (about 1.5e-8 to 1.2e21), where both roundings work.
      const uint64_t biased = kDoubleExponentBias - 26 + (pattern >> 56) % 97;
      pattern = (pattern & (kDoubleSignBit | kDoubleFractionMask)) | (biased << kDoubleFractionBits);
    }
    mismatches.Check(pattern);
  }
  EXPECT_EQ(mismatches.count, 0);
}

TEST(LongFormatFixed6Exact, StridedSingles) {
  // A stride of 4099 through all 2^32 patterns meets every exponent and class.
  Mismatches mismatches;
  for (uint32_t offset : {0u, 2050u, 4098u}) {
    for (uint64_t pattern = offset; pattern <= 0xFFFFFFFFu; pattern += 4099) {
      mismatches.Check(WidenWithHardware(static_cast<uint32_t>(pattern)));
    }
  }
  EXPECT_EQ(mismatches.count, 0);
}

#else

TEST(FormatFixed6Exact, NeedsGlibc) {
  GTEST_SKIP() << "exact printf digits are a glibc feature; the recorded texts stand in here";
}

#endif

// Lines "PATTERN16 text" recorded with a host build; the texts must come out
// byte for byte the same on every build.
TEST(FormatFixed6Recorded, TextsMatchTheHostBuild) {
  const char* path = std::getenv("QUENVAR_FIXED6_CASES");
  if (path == nullptr) GTEST_SKIP() << "QUENVAR_FIXED6_CASES names no file of recorded texts";
  int mismatches = 0;
  const int cases = ForEachRecordedLine(path, [&](uint64_t pattern, const std::string& expected) {
    const std::string actual = FormatBits(pattern);
    if (actual != expected && ++mismatches <= 10) {
      ADD_FAILURE() << Hex16(pattern) << ": got " << actual << ", recorded " << expected;
    }
  });
  ASSERT_GE(cases, 0) << "cannot open " << path;
  EXPECT_GT(cases, 0);
  EXPECT_EQ(mismatches, 0);
  std::printf("checked %d recorded texts\n", cases);
}

}  // namespace
