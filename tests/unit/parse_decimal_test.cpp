// The decimal reader: its grammar, the converter's own examples, the range
// limits and rounding midpoints worked out exactly, long texts, and a
// differential run against the standard library's exact reader.
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bit_casts.h"
#include "decimal_reference.h"
#include "float_convert.h"
#include "ieee_layout.h"
#include "window_tables.h"

using numeric::kDoubleExponentBias;
using numeric::kDoubleFractionBits;
using numeric::kDoubleFractionMask;
using numeric::kDoubleSignBit;

namespace {

uint64_t ParseBits(const std::string& text) { return BitsOfDouble(ParseDecimalReal(text.c_str())); }

std::string Hex(uint64_t bits) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(bits));
  return buffer;
}

// Makes control and high bytes visible in failure messages.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return '"' + out + '"';
}

#define EXPECT_PARSES(text, bits) \
  EXPECT_EQ(Hex(ParseBits(text)), Hex(bits)) << "text " << Printable(text)

struct TextCase {
  const char* text;
  uint64_t bits;
};

constexpr uint64_t kPlusInf = 0x7FF0000000000000;
constexpr uint64_t kMinusInf = 0xFFF0000000000000;
constexpr uint64_t kMinusZero = 0x8000000000000000;
constexpr uint64_t kOne = 0x3FF0000000000000;
constexpr uint64_t kFive = 0x4014000000000000;

// ---------------------------------------------------------------------------
// Grammar

TEST(ParseDecimalGrammar, MantissaSignAndExponentForms) {
  static const TextCase kCases[] = {
      // A point needs a digit on one side only.
      {"5.", kFive},
      {".5", 0x3FE0000000000000},
      {"5.e1", 0x4049000000000000},
      {".5e1", kFive},
      {".", 0},
      {".e5", 0},
      {"1.5.3", 0x3FF8000000000000},
      {"1..5", kOne},
      {"12,5", 0x4028000000000000},
      {"00012", 0x4028000000000000},
      // One sign at most, and only in front.
      {"+", 0},
      {"-", 0},
      {"+-1", 0},
      {"-+1", 0},
      {"+1.25", 0x3FF4000000000000},
      {"-1.25", 0xBFF4000000000000},
      {"1+2", kOne},
      {"1-2", kOne},
      {"- 1", 0},
      // Exponent letters E e D d; without a digit the mantissa stands.
      {"5e2", 0x407F400000000000},
      {"5E+2", 0x407F400000000000},
      {"5d2", 0x407F400000000000},
      {"5D-1", 0x3FE0000000000000},
      {"5e", kFive},
      {"5e+", kFive},
      {"5E-", kFive},
      {"5d", kFive},
      {"5ee1", kFive},
      {"5e+-1", kFive},
      {"1e5.5", 0x40F86A0000000000},
      {"1e+0000000000000000000000000000003", 0x408F400000000000},
      {"e5", 0},
      {"E5", 0},
      {"d5", 0},
      {"-e5", 0},
      // No words and no other radix.
      {"inf", 0},
      {"-inf", 0},
      {"nan", 0},
      {"0x1p3", 0},
      {"1.#INF00", kOne},
      {"-1.#INF00", 0xBFF0000000000000},
      {"-1.#IND00", 0xBFF0000000000000},
      {"1.#QNAN0", kOne},
      // Zeros keep the sign read; no digit gives +0 even after '-'.
      {"", 0},
      {"-0", kMinusZero},
      {"+0", 0},
      {"-.0", kMinusZero},
      {"-0.", kMinusZero},
      {"-0.000e5", kMinusZero},
      {"-0e99999999999999999999", kMinusZero},
      {"0e-99999999999", 0},
      // Huge exponents saturate instead of wrapping.
      {"1e999999999999", kPlusInf},
      {"-1e999999999999", kMinusInf},
      {"1e99999999999999999999999999999999999999", kPlusInf},
      {"1e-99999999999999999999", 0},
      {"-1e-99999999999999999999", kMinusZero},
      {"1e-9223372036854775808", 0},
      {"1e9223372036854775808", kPlusInf},
      {"0.0000000000000000000000000000000000001e9223372036854775807", kPlusInf},
      {"100000000000000000000000000000000000000e-9223372036854775808", 0},
  };
  for (const TextCase& c : kCases) EXPECT_PARSES(c.text, c.bits);
}

TEST(ParseDecimalGrammar, WhiteSpaceAndBytesThatEndTheNumber) {
  static const TextCase kCases[] = {
      // White space is 0x09-0x0D and 0x20, any number of them, only in front.
      {"\t5", kFive},
      {"\n5", kFive},
      {"\v5", kFive},
      {"\f5", kFive},
      {"\r5", kFive},
      {" 5", kFive},
      {" \t\n\v\f\r 5", kFive},
      {" \t-5", 0xC014000000000000},
      {"\x08" "5", 0},
      {"\x0E" "5", 0},
      {"\x1F" "5", 0},
      // 0x80-0xFF are in no class: never skipped, and they end a number.
      {"\x80" "5", 0},
      {"\xA0" "5", 0},
      {"\xFF" "5", 0},
      {"5\x80", kFive},
      {"5\xB2" "7", kFive},
      {"5.\xFF" "5", kFive},
      {"5e\xB2", kFive},
      {"5e+\xB9", kFive},
      {"5 2", kFive},
      {"5\t2", kFive},
  };
  for (const TextCase& c : kCases) EXPECT_PARSES(c.text, c.bits);
}

// The double column of the window's table of examples (window_tables.h).
TEST(ParseDecimalValues, ConverterExamples) {
  const std::string fortyOneNines(41, '9');
  for (const RealToHexExample& c : kRealToHexExamples) {
    uint64_t bits = 0;
    const char* end = c.doubleHex + std::strlen(c.doubleHex);
    ASSERT_EQ(std::from_chars(c.doubleHex, end, bits, 16).ptr, end) << c.doubleHex;
    EXPECT_PARSES(std::string(c.text ? c.text : fortyOneNines), bits);
  }
}

// ---------------------------------------------------------------------------
// Exact decimal expansions, for texts on and around rounding midpoints.

// n * 2^e written exactly as digits and a decimal exponent:
// value = digits * 10^exponent. Base-10^9 limbs, least significant first.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal ExactDecimal(uint64_t n, int e) {
  std::vector<uint64_t> limbs;
  for (; n != 0; n /= 1000000000) limbs.push_back(n % 1000000000);
  auto multiply = [&limbs](uint64_t factor) {
    uint64_t carry = 0;
    for (uint64_t& limb : limbs) {
      const uint64_t product = limb * factor + carry;
      limb = product % 1000000000;
      carry = product / 1000000000;
    }
    for (; carry != 0; carry /= 1000000000) limbs.push_back(carry % 1000000000);
  };
  Decimal result{"", 0};
  if (e >= 0) {
    for (; e >= 29; e -= 29) multiply(uint64_t{1} << 29);
    multiply(uint64_t{1} << e);
  } else {
    // n * 2^e = n * 5^-e * 10^e.
    result.exponent = e;
    int k = -e;
    for (; k >= 13; k -= 13) multiply(1220703125);  // 5^13
    uint64_t rest = 1;
    while (k-- > 0) rest *= 5;
    multiply(rest);
  }
  result.digits.resize(9 * limbs.size());
  char* out = &result.digits[0];
  for (size_t i = limbs.size(); i-- > 0;) {
    for (int k = 8; k >= 0; --k, limbs[i] /= 10) out[k] = static_cast<char>('0' + limbs[i] % 10);
    out += 9;
  }
  result.digits.erase(0, result.digits.find_first_not_of('0'));
  return result;
}

// The significand and exponent of a positive finite pattern: value = m * 2^e.
void Decompose(uint64_t bits, uint64_t* m, int* e) {
  const int biased = static_cast<int>(bits >> kDoubleFractionBits);
  *m = bits & kDoubleFractionMask;
  if (biased == 0) {
    *e = 1 - kDoubleExponentBias - kDoubleFractionBits;
  } else {
    *m |= uint64_t{1} << kDoubleFractionBits;
    *e = biased - kDoubleExponentBias - kDoubleFractionBits;
  }
}

// The exact midpoint between the pattern bits and the next one up:
// (2m + 1) * 2^(e-1). For DBL_MAX the next one up is the infinity.
Decimal MidpointAbove(uint64_t bits) {
  uint64_t m;
  int e;
  Decompose(bits, &m, &e);
  return ExactDecimal(2 * m + 1, e - 1);
}

std::string Text(const Decimal& d) { return d.digits + "e" + std::to_string(d.exponent); }

// d minus one unit in its last digit (d > 0).
Decimal UnitBelow(Decimal d) {
  size_t i = d.digits.size();
  while (d.digits[--i] == '0') d.digits[i] = '9';
  --d.digits[i];
  return d;
}

// d plus one unit in a new last digit.
Decimal UnitAbove(Decimal d) {
  d.digits += '1';
  --d.exponent;
  return d;
}

// The exact midpoint reads as the even neighbour, a unit below it as the
// lower one, a unit above it as the upper one.
void CheckMidpoint(uint64_t lower) {
  const uint64_t upper = lower + 1;
  const Decimal mid = MidpointAbove(lower);
  EXPECT_PARSES(Text(mid), (lower & 1) == 0 ? lower : upper);
  EXPECT_PARSES(Text(UnitBelow(mid)), lower);
  EXPECT_PARSES(Text(UnitAbove(mid)), upper);
  // The same, negative and written with a point and padding zeros.
  const std::string padded = "-000." + mid.digits + std::string(40, '0') + "e" +
                             std::to_string(mid.exponent + static_cast<int>(mid.digits.size()));
  EXPECT_PARSES(padded, kDoubleSignBit | ((lower & 1) == 0 ? lower : upper));
}

TEST(ParseDecimalBoundaries, RangeLimitsAndTheirMidpoints) {
  static const uint64_t kLowerNeighbours[] = {
      // DBL_MAX = (2^53 - 1) * 2^971; halfway to 2^1024 lies 2^1024 - 2^970,
      // 1.7976931348623158079...e308: its lower neighbour is odd, so the tie
      // goes to the infinity.
      0x7FEFFFFFFFFFFFFF,
      // The smallest denormal 2^-1074 (4.94e-324); below it, 0, with the
      // midpoint 2^-1075 (2.47e-324), a tie that goes to 0.
      0x0000000000000000,
      // Between the two smallest denormals, 1.5 * 2^-1074: a tie up to 2.
      0x0000000000000001,
      // The largest denormal (2^52 - 1) * 2^-1074 and the smallest normal
      // 2^-1022; the midpoint, with 768 significant digits, goes up.
      0x000FFFFFFFFFFFFF,
      // The smallest normal and its successor: the tie goes down.
      0x0010000000000000,
      // 1 and 1 + 2^-52: the midpoint 1 + 2^-53 goes down to 1.
      0x3FF0000000000000,
      // 2^53 and 2^53 + 2: the midpoint 9007199254740993 goes down.
      0x4340000000000000,
      // Just below 2^53: 2^53 - 1 and 2^53, both integers; 2^53 - 0.5 goes up.
      0x433FFFFFFFFFFFFF,
      // The largest single 3.4028234663852886e38 and its successor.
      0x47EFFFFFE0000000,
      // 0.1 and its successor.
      0x3FB999999999999A,
  };
  for (uint64_t lower : kLowerNeighbours) CheckMidpoint(lower);

  // The limits themselves in their shortest round-trip texts.
  EXPECT_PARSES("1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF);
  EXPECT_PARSES("-1.7976931348623157e308", 0xFFEFFFFFFFFFFFFF);
  EXPECT_PARSES("1.7976931348623159e308", kPlusInf);
  EXPECT_PARSES("4.9406564584124654e-324", 1);
  EXPECT_PARSES("5e-324", 1);
  EXPECT_PARSES("3e-324", 1);
  EXPECT_PARSES("2e-324", 0);
  EXPECT_PARSES("-2e-324", kMinusZero);
  EXPECT_PARSES("2.2250738585072014e-308", 0x0010000000000000);
  EXPECT_PARSES("2.2250738585072009e-308", 0x000FFFFFFFFFFFFF);
  EXPECT_PARSES("1e-320", 0x00000000000007E8);
}

TEST(ParseDecimalBoundaries, MidpointsOfRandomDoubles) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 3000; ++i) {
    // All binades alike, the denormals and the top one included.
    const uint64_t lower = rng() % 0x7FF0000000000000;
    CheckMidpoint(lower);
    if (HasFailure()) {
      ADD_FAILURE() << "stopped at random case " << i << ", pattern " << Hex(lower);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Long texts: beyond 768 significant digits only "something non-zero follows"
// may matter.

TEST(ParseDecimalLong, StickyTailAfterManyDigits) {
  struct TailCase {
    uint64_t lower;  // the midpoint above this pattern is the head of the text
    int zeros;       // zeros after the midpoint's digits
  };
  static const TailCase kCases[] = {
      {0x3FF0000000000000, 1000},  // 1 + 2^-53: 54 digits, then the tail
      {0x000FFFFFFFFFFFFF, 100},   // 768 digits, the most a midpoint has
      {0x000FFFFFFFFFFFFF, 2},
      {0x0000000000000000, 800},   // 2^-1075
      {0x7FEFFFFFFFFFFFFF, 900},   // halfway to the infinity
      {0x0010000000000000, 20000},
  };
  for (const TailCase& c : kCases) {
    const Decimal mid = MidpointAbove(c.lower);
    const uint64_t even = (c.lower & 1) == 0 ? c.lower : c.lower + 1;
    const std::string zeros(static_cast<size_t>(c.zeros), '0');
    const std::string exponent = "e" + std::to_string(mid.exponent - c.zeros - 1);
    EXPECT_PARSES(mid.digits + zeros + "0" + exponent, even);
    EXPECT_PARSES(mid.digits + zeros + "1" + exponent, c.lower + 1);
    EXPECT_PARSES(UnitBelow(mid).digits + std::string(static_cast<size_t>(c.zeros), '9') + "9" + exponent, c.lower);
  }

  // Thousands of leading zeros cost nothing but time.
  EXPECT_PARSES("0." + std::string(5000, '0') + "1e5051", 0x4A511B0EC57E649A);  // 1e50
  EXPECT_PARSES(std::string(5000, '0') + "5", kFive);
  EXPECT_PARSES("-" + std::string(3000, '0') + "." + std::string(3000, '0'), kMinusZero);
  // A 1000-digit integer: 10^999 overflows, 10^999 * 10^-700 is 1e299.
  EXPECT_PARSES("1" + std::string(999, '0'), kPlusInf);
  EXPECT_PARSES("1" + std::string(999, '0') + "e-700", BitsOfDouble(1e299));
  // Nineteen digits and a twentieth that decides, against the exact text.
  EXPECT_PARSES("9007199254740993", 0x4340000000000000);
  EXPECT_PARSES("9007199254740993.000000000000000000001", 0x4340000000000001);
  EXPECT_PARSES("9007199254740992.999999999999999999999", 0x4340000000000000);
}

// ---------------------------------------------------------------------------
// Differential run against std::from_chars.

class TextGenerator {
 public:
  explicit TextGenerator(uint64_t seed) : rng_(seed) {}

  std::string Next() {
    std::string text;
    if (Pick(4) == 0) {
      static const char kSpace[] = {' ', '\t', '\n', '\v', '\f', '\r'};
      for (int n = 1 + Pick(3); n > 0; --n) text += kSpace[Pick(6)];
    }
    switch (Pick(6)) {
      case 0: text += '+'; break;
      case 1: case 2: text += '-'; break;
      default: break;
    }
    if (Pick(64) == 0) text += Pick(2) ? '+' : '-';  // a second sign: no number

    switch (Pick(8)) {
      case 0: text += NearMidpoint(); break;
      case 1: text += SeventeenDigits(); break;
      default: text += Mantissa() + Exponent(); break;
    }

    // Trailing bytes, some of which continue the number.
    static const char kTail[] = "x+-.eEdD5 ,#\x80\xFF";
    for (int n = Pick(3); n > 0; --n) {
      const int k = Pick(20);
      text += k < 15 ? kTail[k] : static_cast<char>(1 + Pick(255));
    }
    return text;
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

  int Length() {
    const int k = Pick(100);
    if (k < 70) return Pick(12);
    if (k < 90) return 12 + Pick(14);
    if (k < 98) return 26 + Pick(60);
    return 100 + Pick(900);
  }

  std::string Digits(int n) {
    std::string s;
    const int style = Pick(8);
    for (int i = 0; i < n; ++i) {
      // Mostly uniform digits; some runs of nines or zeros, which sit on
      // or near the rounding boundaries.
      if (style == 0) s += (Pick(16) == 0) ? static_cast<char>('0' + Pick(10)) : '9';
      else if (style == 1) s += (Pick(16) == 0) ? static_cast<char>('0' + Pick(10)) : '0';
      else s += static_cast<char>('0' + Pick(10));
    }
    return s;
  }

  std::string Mantissa() {
    std::string s;
    if (Pick(8) == 0) s += std::string(static_cast<size_t>(Pick(30)), '0');
    s += Digits(Length());
    if (Pick(2) == 0) s += '.' + Digits(Length());
    return s;
  }

  std::string Exponent() {
    if (Pick(2) == 0) return "";
    static const char kLetters[] = "eEdD";
    std::string s(1, kLetters[Pick(4)]);
    const int sign = Pick(3);
    if (sign == 1) s += '+';
    if (sign == 2) s += '-';
    if (Pick(16) == 0) return s;  // a letter without digits
    if (Pick(8) == 0) s += std::string(static_cast<size_t>(Pick(5)), '0');
    const int k = Pick(16);
    if (k < 8) s += std::to_string(Pick(30));
    else if (k < 12) s += std::to_string(Pick(330));
    else if (k < 15) s += std::to_string(295 + Pick(50));
    else s += Digits(1 + Pick(25));
    return s;
  }

  uint64_t RandomFinite() { return rng_() % 0x7FF0000000000000; }

  // The exact midpoint above a random double, cut after some digits, maybe
  // moved by a unit in its last digit, written as d.ddd...e+-x.
  std::string NearMidpoint() {
    Decimal d = MidpointAbove(RandomFinite());
    // Mostly cut: the full midpoints, hundreds of digits each, are slow.
    if (Pick(8) != 0) {
      const size_t keep = 1 + static_cast<size_t>(Pick(40));
      if (keep < d.digits.size()) {
        d.exponent += static_cast<int>(d.digits.size() - keep);
        d.digits.resize(keep);
      }
    }
    if (Pick(3) == 0 && d.digits != "0") d = UnitBelow(d);
    else if (Pick(2) == 0) d = UnitAbove(d);
    return Scientific(d);
  }

  // A random double's exact value rounded to 17 significant digits.
  std::string SeventeenDigits() {
    uint64_t m;
    int e;
    Decompose(RandomFinite(), &m, &e);
    if (m == 0) return "0";
    return Scientific(RoundToDigits(ExactDecimal(m, e), 17));
  }

  static std::string Scientific(const Decimal& d) {
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    return s + "e" + std::to_string(d.exponent + static_cast<int>(d.digits.size()) - 1);
  }

  std::mt19937_64 rng_;

 public:
  // d rounded to n significant digits, ties away from zero (exact inputs).
  static Decimal RoundToDigits(Decimal d, size_t n) {
    if (d.digits.size() <= n) return d;
    const bool up = d.digits[n] >= '5';
    d.exponent += static_cast<int>(d.digits.size() - n);
    d.digits.resize(n);
    if (up) {
      size_t i = n;
      while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
      if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
      } else {
        ++d.digits[i - 1];
      }
    }
    return d;
  }
};

// Rounds nearest double to 17 digits and reads it back: the same pattern,
// for every binade. Needs no other reader, so it runs on every build.
TEST(ParseDecimalValues, SeventeenDigitsRoundTrip) {
  std::mt19937_64 rng(7);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    const uint64_t bits = rng() % 0x7FF0000000000000;
    uint64_t m;
    int e;
    Decompose(bits, &m, &e);
    if (m == 0) continue;
    const Decimal d = TextGenerator::RoundToDigits(ExactDecimal(m, e), 17);
    const std::string text = d.digits + "e" + std::to_string(d.exponent);
    if (ParseBits(text) != bits) {
      ++failures;
      ADD_FAILURE() << "text " << text << " read as " << Hex(ParseBits(text)) << ", expected " << Hex(bits);
    }
  }
}

#if QUENVAR_EXACT_FROM_CHARS
// The expected pattern from the standard library's exact reader, fed the
// number the reader's grammar cuts out of the text (decimal_reference.h).
uint64_t ReferenceBits(const std::string& text) {
  const DecimalReference reference = ReferenceDecimalBits(text.c_str());
  if (!reference.problem.empty()) ADD_FAILURE() << "reference for " << Printable(text) << ": " << reference.problem;
  return reference.bits;
}

TEST(ParseDecimalDifferential, AgainstFromChars) {
  const uint64_t kSeed = 0x5155454E564152;
  TextGenerator generator(kSeed);
  int failures = 0;
  const int kTexts = 1200000;
  for (int i = 0; i < kTexts && failures < 10; ++i) {
    const std::string text = generator.Next();
    const uint64_t expected = ReferenceBits(text);
    const uint64_t got = ParseBits(text);
    if (got != expected) {
      ++failures;
      ADD_FAILURE() << "text #" << i << " (seed " << kSeed << ") " << Printable(text) << " read as " << Hex(got)
                    << ", expected " << Hex(expected);
    }
  }
}
#else
TEST(ParseDecimalDifferential, AgainstFromChars) {
  GTEST_SKIP() << "std::from_chars for double is missing or not exact in this build (FLT_EVAL_METHOD "
               << FLT_EVAL_METHOD << ")";
}
#endif

}  // namespace
