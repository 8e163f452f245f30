// The decimal reader's inner paths: eight-digit groups that straddle the
// point, mantissas of 19 and 20 digits (the last one the fast path takes, and
// the first it drops), the short path's edges (15 digits, 10^-21 and 10^15),
// the whole part plus a short fraction, runs of every length against the
// reader for long texts, the rounding mode,
// the exact stage on midpoints written out beyond the digits it reads, and
// the exponent extremes.
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "bit_casts.h"
#include "float_convert.h"
#include "ieee_layout.h"

using numeric::kDoubleExponentBias;
using numeric::kDoubleFractionBits;
using numeric::kDoubleInfinityBits;
using numeric::kDoubleSignBit;

namespace {

std::string Hex(uint64_t bits) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(bits));
  return buffer;
}

#define EXPECT_READS(text, bits) \
  EXPECT_EQ(Hex(BitsOfDouble(ParseDecimalReal(std::string(text).c_str()))), Hex(bits)) << "text " << (text)

// A text and the pattern it must read as: one row of the tables below.
struct TextAndBits {
  std::string text;
  uint64_t bits;
};

// ---------------------------------------------------------------------------
// Groups of eight digits around the point

// digits with the point before position k and the exponent moved to match,
// so that every k names the same number: "1234.5e-1" for ("12345", 4, -2).
std::string WithPointAt(const std::string& digits, size_t k, int exponent) {
  return digits.substr(0, k) + "." + digits.substr(k) + "e" +
         std::to_string(exponent + static_cast<int>(digits.size() - k));
}

// Integers below 2^64 of 19 and 20 digits: the hardware's conversion of the
// integer is the expected pattern (it rounds once, to nearest even, also on
// x87, where the 64-bit integer loads exactly).
TEST(ParseDecimalPaths, PointAnywhereInNineteenAndTwentyDigits) {
  static const uint64_t kIntegers[] = {
      1234567890123456789u,   // 19 digits: all in w
      9223372036854775807u,   // 2^63 - 1, 19 digits: rounds up to 2^63
      9223372036854776833u,   // 2^63 + 1025, 19 digits: just above the tie 2^63 + 1024
      12345678901234567890u,  // 20 digits: the last one dropped
      18446744073709551615u,  // 2^64 - 1: rounds up to 2^64
      10000000000000000001u,  // 20 digits, a lone 1 in the dropped place
      18446744073709548545u,  // 2^64 - 3071, 20 digits: one above the tie between 2^64 - 4096 and 2^64 - 2048
  };
  for (uint64_t n : kIntegers) {
    const std::string digits = std::to_string(n);
    const uint64_t expected = BitsOfDouble(static_cast<double>(n));
    EXPECT_READS(digits, expected);
    for (size_t k = 0; k <= digits.size(); ++k) {
      EXPECT_READS(WithPointAt(digits, k, 0), expected);
      // Leading and trailing zeros around the same digits shift no group.
      EXPECT_READS("000" + WithPointAt(digits + "000", k, -3), expected);
    }
    EXPECT_READS("0." + std::string(30, '0') + digits + "e" + std::to_string(30 + digits.size()), expected);
  }
}

// Nineteen and twenty significant digits next to a midpoint: 2^53 + 1 is the
// tie between 2^53 and 2^53 + 2, so a nudge in the 20th digit decides.
TEST(ParseDecimalPaths, TwentiethDigitDecides) {
  constexpr uint64_t k2p53 = 0x4340000000000000;  // 2^53
  const TextAndBits kCases[] = {
      {"9007199254740993", k2p53},             // the tie: even, down
      {"9007199254740993.000", k2p53},         // 19 digits with a point
      {"9007199254740993.0000", k2p53},        // 20 digits, the dropped one zero
      {"9007199254740993.0001", k2p53 + 1},    // 20 digits, the dropped one decides
      {"9007199254740992.9999", k2p53},        // just below the tie
      {"900719925474099300000000000001e-14", k2p53 + 1},
      {"900719925474099299999999999999e-14", k2p53},
      {"9007199254740995", k2p53 + 2},         // the tie between +2 and +4: up to even
      {"9007199254740994.9999999999", k2p53 + 1},
  };
  for (const auto& c : kCases) EXPECT_READS(c.text, c.bits);
}

// ---------------------------------------------------------------------------
// The short path and the scan's runs

// Where the short path ends: 15 digits, 10^-21 below and 15 digits with the
// power of ten above. Each text on its edge, and one past it, with the
// pattern the correctly rounded reading gives.
TEST(ParseDecimalPaths, ShortPathEdges) {
  const TextAndBits kCases[] = {
      {"3.14", 0x40091EB851EB851F},
      {"-0.5", 0xBFE0000000000000},
      {"0.3", 0x3FD3333333333333},
      {"123456.789", 0x40FE240C9FBE76C9},
      {"25e1", 0x406F400000000000},                 // an integer, the power of ten in the exponent
      {"1e-21", 0x3B92E3B40A0E9B4F},                // the deepest quotient
      {"0.000000000000000000001", 0x3B92E3B40A0E9B4F},
      {"1e-22", 0x3B5E392010175EE6},                // one past: the product
      {"0.0000000000000000000001", 0x3B5E392010175EE6},
      {"123456789012345e-21", 0x3E8091F1667F057C},  // 15 digits, 10^-21
      {"999999999999999e-21", 0x3EB0C6F7A0B5ED88},
      {"123456789012345e-22", 0x3E4A831BD731A260},
      {"1234567890123456e-5", 0x4206FEE0E1A9E061},  // 16 digits: the product
      {"999999999999999", 0x430C6BF52633FFF8},      // 15 digits: an integer below 2^53
      {"99999999999999.9", 0x42D6BCC41E8FFFFA},
      {"100000000000000", 0x42D6BCC41E900000},
      {"1e14", 0x42D6BCC41E900000},
      {"1e15", 0x430C6BF526340000},                 // 1 digit and 10^15: the product
      {"9999999999999999", 0x4341C37937E08000},     // 16 digits: rounds to 10^16
      // Leading zeros count as digits of the scan: past 19 digits in all, the
      // text goes to the reader for long texts, which skips them.
      {"0.000000000000000001234", 0x3C36C366761E9A29},
      {"0.0000000000000000001234", 0x3C0235EB91B214EE},
      {"000000000000000000000000000012.5", 0x4029000000000000},
      // Zeros alone keep their sign on every path.
      {"-0.000", 0x8000000000000000},              // a quotient
      {"-0e5", 0x8000000000000000},                // an integer
      {"-0e-30", 0x8000000000000000},              // the product
      {"-00000000000000000000000e5", 0x8000000000000000},  // a long text
      // Quotients whose product carries from its middle word into the top one.
      {"721738332009691e-8", 0x415B8839D47C77C0},
      {"852285475446122e-10", 0x40F4CEC8C2BE23A8},
      {"972144201103076e-14", 0x40237160D8E6ACD8},
      {"559932447546589e-20", 0x3ED77C3A9794F050},
  };
  for (const auto& c : kCases) EXPECT_READS(c.text, c.bits);
}

// A whole part of at least 1, up to seven digits after the point, no
// exponent (or one of 0) and at most 15 digits: the whole part plus the
// scaled fraction, with no check. The first rows are the nearest approaches
// to a midpoint that a search of 300,000 such texts found; the others sit
// at the edges of the path.
TEST(ParseDecimalPaths, WholeAndFractionEdges) {
  const TextAndBits kCases[] = {
      {"9.9478491", 0x4023E54C7A2C1609},  // 1.9e-5 of a unit from a midpoint
      {"4.660968", 0x4012A4D4CB9ECF64},   // 3.2e-5
      {"5.698407", 0x4016CB2B3461309C},
      {"854.588279", 0x408AB4B4CB9ECF64},
      {"7705667.677807", 0x415D6510EB61309C},
      {"832174524.962421", 0x41C8CCFCDE7B309C},
      {"7.5706677", 0x401E485D1D1188BF},  // 4.5e-5
      {"5.", 0x4014000000000000},         // no digit after the point
      {"-7.", 0xC01C000000000000},
      {"1.5e0", 0x3FF8000000000000},      // an exponent of 0 keeps the path
      {"1.5e-0", 0x3FF8000000000000},
      {"2.5E+000", 0x4004000000000000},
      {"-2.5d0", 0xC004000000000000},
      {"0001.5", 0x3FF8000000000000},     // leading zeros count; the whole part is 1
      {"12345678.1234567", 0x41678C29C3F35B77},   // 15 digits, 7 after the point
      {"999999999.999999", 0x41CDCD64FFFFFFF8},
      {"123456789.1234567", 0x419D6F34547E6B6F},  // 16 digits: the product
      {"1.12345678", 0x3FF1F9ADD1091C89},         // 8 after the point: the longer fraction
      {"1.1234567890123456", 0x3FF1F9ADD3746F66},
      {"1.123456789012345678", 0x3FF1F9ADD3746F66},   // 19 digits in all
      {"1.1234567890123456789", 0x3FF1F9ADD3746F66},  // 20: a long text
      {"0.5", 0x3FE0000000000000},                    // no whole part: the quotient
      {"-0.75", 0xBFE8000000000000},
  };
  for (const auto& c : kCases) EXPECT_READS(c.text, c.bits);
}

// A run of digits of every length from 1 to 40, with the point at every
// place, reads as the same digits followed by 25 zeros: those take the
// reader for long texts (more than 19 digits), the first ones the scan's
// first eight fraction digits, the eight more, the four after them and the
// stop at 20, and the sums (an exponent of 0), the short path or the product.
TEST(ParseDecimalPaths, RunsOfEveryLengthAgreeWithTheLongReader) {
  std::mt19937_64 random(1522);
  const std::string zeros(25, '0');
  for (size_t length = 1; length <= 40 && !HasFailure(); ++length) {
    for (int round = 0; round < 4; ++round) {
      std::string digits;
      for (size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + (i == 0 ? 1 + random() % 9 : random() % 10));
      for (size_t k = 0; k <= length; ++k) {
        for (int exponent : {-30, -21, -3, 0, 5, 20}) {
          const std::string tail = "e" + std::to_string(exponent);
          const std::string text = digits.substr(0, k) + "." + digits.substr(k) + tail;
          const std::string padded = digits.substr(0, k) + "." + digits.substr(k) + zeros + tail;
          EXPECT_READS(text, BitsOfDouble(ParseDecimalReal(padded.c_str())));
        }
      }
    }
  }
}

// The reader rounds in integers only: the FPU's rounding mode changes no
// pattern, whatever path the text takes.
TEST(ParseDecimalPaths, RoundingModeChangesNothing) {
  static const char* const kTexts[] = {
      "3.14", "-0.1", "123456.789", "1e-21", "999999999999999", "25e1",  // sums, quotients, integers
      "9999999999999999", "12345678901234567e3",                          // integers past 2^53
      "1e-22", "1.2345678901234567e-123", "9007199254740993",             // the product
      "2.4703282292062328e-324", "1e309", "2.2250738585072011e-308",       // denormals, infinity
      "1.00000000000000011102230246251565404236316680908203125",           // the exact stage: a tie
      "123456789012345678901234567890e-40",                                // a long text
  };
  uint64_t nearest[sizeof kTexts / sizeof kTexts[0]];
  for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i) nearest[i] = BitsOfDouble(ParseDecimalReal(kTexts[i]));
  const int saved = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i) {
      const uint64_t bits = BitsOfDouble(ParseDecimalReal(kTexts[i]));
      std::fesetround(saved);
      EXPECT_EQ(Hex(bits), Hex(nearest[i])) << "text " << kTexts[i] << " in mode " << mode;
      std::fesetround(mode);
    }
  }
  std::fesetround(saved);
}

// ---------------------------------------------------------------------------
// Midpoints written out beyond the exact stage's 800 digits

// The exact decimal text of a double, in fixed notation with `decimals`
// places (std::to_chars writes every digit exactly).
std::string Fixed(double value, int decimals) {
  std::string out(decimals + 400, '\0');
  const auto result = std::to_chars(&out[0], &out[0] + out.size(), value, std::chars_format::fixed, decimals);
  out.resize(static_cast<size_t>(result.ptr - out.data()));
  return out;
}

// Adds two fixed texts with the same number of places.
std::string AddFixed(std::string a, std::string b) {
  if (a.size() < b.size()) a.insert(0, b.size() - a.size(), '0');
  if (b.size() < a.size()) b.insert(0, a.size() - b.size(), '0');
  std::string sum(a.size(), '0');
  int carry = 0;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] == '.') {
      sum[i] = '.';
      continue;
    }
    const int d = (a[i] - '0') + (b[i] - '0') + carry;
    sum[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  return carry ? "1" + sum : sum;
}

// The significant digits of a fixed text and the power of ten of the first.
void Significant(const std::string& fixed, std::string* digits, int* firstPower) {
  const size_t point = fixed.find('.');
  std::string all = fixed.substr(0, point) + fixed.substr(point + 1);
  const size_t first = all.find_first_not_of('0');
  *firstPower = static_cast<int>(point) - 1 - static_cast<int>(first);
  *digits = all.substr(first);
  digits->erase(digits->find_last_not_of('0') + 1);
}

// Halves a fixed text, one more place where it is odd.
std::string HalveFixed(const std::string& fixed) {
  std::string half(fixed.size(), '0');
  int remainder = 0;
  for (size_t i = 0; i < fixed.size(); ++i) {
    if (fixed[i] == '.') {
      half[i] = '.';
      continue;
    }
    const int n = remainder * 10 + (fixed[i] - '0');
    half[i] = static_cast<char>('0' + n / 2);
    remainder = n % 2;
  }
  return remainder ? half + "5" : half;
}

// The midpoint above the finite double `lower` (zero or positive), (2 lower +
// ulp) / 2, from the exact texts of lower and of its ulp (a power of two from
// 2^-1074 to 2^971, a double itself, also where lower + ulp is not).
void MidpointAbove(uint64_t lower, std::string* digits, int* firstPower) {
  const int biased = static_cast<int>(lower >> kDoubleFractionBits);
  const int ulpExponent = (biased == 0 ? 1 : biased) - kDoubleExponentBias - kDoubleFractionBits;
  const double ulp = std::ldexp(1.0, ulpExponent);
  const int places = ulpExponent < 0 ? -ulpExponent : 1;
  const std::string low = Fixed(DoubleOfBits(lower), places);
  Significant(HalveFixed(AddFixed(AddFixed(low, low), Fixed(ulp, places))), digits, firstPower);
}

// digits padded with zeros to `length` significant digits, plus `step` (+1,
// -1 or 0) in the last place, as a text "d.ddd...e<power>".
std::string Nudged(std::string digits, int firstPower, size_t length, int step) {
  digits.append(length - digits.size(), '0');
  size_t i = digits.size();
  if (step > 0) {
    while (digits[--i] == '9') digits[i] = '0';
    ++digits[i];
  } else if (step < 0) {
    while (digits[--i] == '0') digits[i] = '9';
    --digits[i];
  }
  return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(firstPower);
}

// lower and lower + 1 around their midpoint M: M itself reads as the even
// one; M minus or plus one unit in the 800th, 801st or 1200th significant
// digit as the lower or the upper one. The reader keeps 800 digits, so the
// nudges in the 801st and 1200th digits reach it only as "something
// non-zero was dropped".
void CheckMidpointNudges(uint64_t lower) {
  std::string digits;
  int firstPower;
  MidpointAbove(lower, &digits, &firstPower);
  ASSERT_LE(digits.size(), 768u) << Hex(lower);
  const uint64_t even = (lower & 1) == 0 ? lower : lower + 1;
  EXPECT_READS(Nudged(digits, firstPower, digits.size(), 0), even);
  for (size_t length : {size_t{800}, size_t{801}, size_t{1200}}) {
    EXPECT_READS(Nudged(digits, firstPower, length, 0), even);
    EXPECT_READS(Nudged(digits, firstPower, length, -1), lower);
    EXPECT_READS(Nudged(digits, firstPower, length, +1), lower + 1);
    EXPECT_READS("-" + Nudged(digits, firstPower, length, +1), kDoubleSignBit | (lower + 1));
  }
}

TEST(ParseDecimalPaths, MidpointsToEightHundredDigitsAndBeyond) {
  static const uint64_t kLowers[] = {
      0x3FF0000000000000,  // 1: the midpoint 1 + 2^-53 goes down to 1
      0x3FB999999999999A,  // 0.1
      0x4340000000000000,  // 2^53
      0x7FEFFFFFFFFFFFFF,  // DBL_MAX: its upper neighbour is the infinity
      0x0010000000000000,  // the smallest normal
      0x000FFFFFFFFFFFFF,  // the largest denormal: the midpoint has 767 digits
      0x0000000000000003,  // a denormal of two bits
  };
  for (uint64_t lower : kLowers) CheckMidpointNudges(lower);
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 200 && !HasFailure(); ++i) {
    // Every binade alike, the denormals and DBL_MAX's included.
    CheckMidpointNudges(random() % 0x7FF0000000000000);
  }
}

// ---------------------------------------------------------------------------
// Exponent extremes

TEST(ParseDecimalPaths, ExponentExtremes) {
  const std::string zeros400(400, '0');
  const TextAndBits kCases[] = {
      // The fast path's table ends at 10^-342 and 10^308.
      {"1e-342", 0},
      {"9999999999999999999e-342", 0x0000000000000002},  // 1e-323: two denormal units
      {"1e308", 0x7FE1CCF385EBC8A0},
      {"1e309", kDoubleInfinityBits},
      {"0.1e310", kDoubleInfinityBits},
      {"0.0000000001e318", 0x7FE1CCF385EBC8A0},
      // Half the smallest denormal, 2^-1075 = 2.4703282292062327208...e-324.
      {"2.4703282292062327e-324", 0},
      {"2.4703282292062328e-324", 1},
      {"2.4703282292062327208828439643411068618252990130716238221279284125033775364e-324", 1},
      // DBL_MAX's midpoint to the infinity is 1.7976931348623158079...e308.
      {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFF},
      {"1.797693134862315808e308", kDoubleInfinityBits},
      {"17976931348623158080e289", kDoubleInfinityBits},  // 20 digits around the midpoint
      {"17976931348623158079e289", 0x7FEFFFFFFFFFFFFF},
      // Exponents and digit counts far beyond any double.
      {"1e99999999999999999999999", kDoubleInfinityBits},
      {"1e-99999999999999999999999", 0},
      {"0." + zeros400 + "1e401", 0x3FF0000000000000},
      {"1" + zeros400 + "e-400", 0x3FF0000000000000},
      {"1" + zeros400 + ".5e-400", 0x3FF0000000000000},
      {"0." + zeros400 + "1e99999999999999999999", kDoubleInfinityBits},
      {"1" + zeros400 + "e-99999999999999999999", 0},
  };
  for (const auto& c : kCases) EXPECT_READS(c.text, c.bits);
}

}  // namespace
