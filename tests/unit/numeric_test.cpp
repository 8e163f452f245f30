// The shared primitives of numeric/: the 128-bit integer (its i686 product
// built from 32-bit halves included, when this runs as the cross build), the
// logarithm helpers over their whole stated ranges, the rounding core, the
// digit scans, the byte classes, the hex writer and the decimal chunks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "big_integer.h"
#include "char_classes.h"
#include "decimal_chunks.h"
#include "digit_scan.h"
#include "hex_text.h"
#include "logarithms.h"
#include "rounding.h"
#include "uint128.h"

namespace {

using numeric::UInt128;

std::string Hex(UInt128 x) {
  char text[34];
  numeric::WriteHexDigits(x.high, 16, text);
  numeric::WriteHexDigits(x.low, 16, text + 16);
  return text;
}

// ---------------------------------------------------------------- 128-bit integer

TEST(UInt128Test, ShiftsMasksAndBits) {
  const UInt128 x{0x0123456789ABCDEFu, 0xFEDCBA9876543210u};
  struct Case {
    int k;
    const char* left;
    const char* right;
    const char* low;
  };
  const Case kCases[] = {
      {0, "0123456789ABCDEFFEDCBA9876543210", "0123456789ABCDEFFEDCBA9876543210", "00000000000000000000000000000000"},
      {4, "123456789ABCDEFFEDCBA98765432100", "00123456789ABCDEFFEDCBA987654321", "00000000000000000000000000000000"},
      {63, "FF6E5D4C3B2A19080000000000000000", "000000000000000002468ACF13579BDF", "00000000000000007EDCBA9876543210"},
      {64, "FEDCBA98765432100000000000000000", "00000000000000000123456789ABCDEF", "0000000000000000FEDCBA9876543210"},
      {68, "EDCBA987654321000000000000000000", "000000000000000000123456789ABCDE", "000000000000000FFEDCBA9876543210"},
      {127, "00000000000000000000000000000000", "00000000000000000000000000000000", "0123456789ABCDEFFEDCBA9876543210"},
      {128, "00000000000000000000000000000000", "00000000000000000000000000000000", "0123456789ABCDEFFEDCBA9876543210"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Hex(numeric::ShiftLeft(x, c.k)), c.left) << c.k;
    EXPECT_EQ(Hex(numeric::ShiftRight(x, c.k)), c.right) << c.k;
    EXPECT_EQ(Hex(numeric::LowBits(x, c.k)), c.low) << c.k;
  }
  EXPECT_EQ(numeric::BitLength(x), 121);
  EXPECT_EQ(numeric::BitLength(UInt128{0, 5}), 3);
  EXPECT_EQ(numeric::BitLength(UInt128{}), 0);
  EXPECT_EQ(numeric::CountLeadingZeros(0), 64);
  EXPECT_EQ(numeric::CountLeadingZeros(1), 63);
  EXPECT_EQ(numeric::CountLeadingZeros(uint64_t{1} << 63), 0);
  EXPECT_EQ(numeric::CountLeadingZeros(0x00000000FFFFFFFFu), 32);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(numeric::CountLeadingZeros32(uint32_t{1} << k), 31 - k) << k;
  EXPECT_EQ(numeric::CountLeadingZeros32(0), 32);
  EXPECT_EQ(numeric::CountLeadingZeros32(0xFFFFFFFFu), 0);
  for (int k = 0; k < 128; ++k) {
    const UInt128 bit = numeric::PowerOfTwo(k);
    EXPECT_EQ(numeric::CountTrailingZeros(bit), k) << k;
    EXPECT_EQ(numeric::CountTrailingZeros(numeric::Add(bit, numeric::ShiftLeft(bit, 1))), k) << k;  // a bit above too
    if (k < 64) {
      EXPECT_EQ(numeric::CountTrailingZeros(bit.low), k) << k;
    }
  }
  EXPECT_EQ(numeric::CountTrailingZeros(uint64_t{0}), 64);
  EXPECT_EQ(numeric::CountTrailingZeros(UInt128{}), 128);
  EXPECT_TRUE(numeric::TestBit(x, 0 + 4));   // ...3210: bit 4 is the 1 of "1"
  EXPECT_FALSE(numeric::TestBit(x, 0));
  EXPECT_TRUE(numeric::TestBit(x, 120));     // the top set bit
  EXPECT_FALSE(numeric::TestBit(x, 127));
  EXPECT_EQ(numeric::PowerOfTwo(65), (UInt128{2, 0}));
  EXPECT_EQ(numeric::PowerOfTwo(128), UInt128{});
  EXPECT_TRUE((UInt128{0, ~uint64_t{0}} < UInt128{1, 0}));
  EXPECT_FALSE((UInt128{1, 0} < UInt128{0, ~uint64_t{0}}));
}

TEST(UInt128Test, SumsAndDifferencesCarryBetweenWords) {
  const UInt128 allOnes{~uint64_t{0}, ~uint64_t{0}};
  EXPECT_EQ(numeric::Add(UInt128{0, ~uint64_t{0}}, UInt128{0, 1}), (UInt128{1, 0}));
  EXPECT_EQ(numeric::Add(allOnes, UInt128{0, 1}), UInt128{});  // modulo 2^128
  EXPECT_EQ(numeric::Subtract(UInt128{1, 0}, UInt128{0, 1}), (UInt128{0, ~uint64_t{0}}));
  EXPECT_EQ(numeric::Subtract(UInt128{}, UInt128{0, 1}), allOnes);
  EXPECT_TRUE(numeric::IsZero(UInt128{}));
  EXPECT_FALSE(numeric::IsZero(UInt128{1, 0}));
}

// Shift and add, one bit of b at a time: slow, and independent of both
// ways Multiply64x64 is built.
UInt128 ProductByBits(uint64_t a, uint64_t b) {
  UInt128 sum;
  for (int i = 0; i < 64; ++i) {
    if ((b >> i) & 1) sum = numeric::Add(sum, numeric::ShiftLeft(UInt128{0, a}, i));
  }
  return sum;
}

TEST(UInt128Test, FullProductOfTwoWords) {
  struct Case {
    uint64_t a, b;
    UInt128 product;
  };
  const Case kCases[] = {
      {~uint64_t{0}, ~uint64_t{0}, {0xFFFFFFFFFFFFFFFEu, 1}},
      {0x9E3779B97F4A7C15u, 0xD1B54A32D192ED03u, {0x819B5574F29E4C7Cu, 0x5750DDE65BB8E53Fu}},
      {uint64_t{1} << 63, 4, {2, 0}},
      {0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0xFFFFFFFE00000001u}},  // the middle terms' carries
      {0x100000000u, 0xFFFFFFFF00000001u, {0xFFFFFFFFu, 0x100000000u}},
      {0, ~uint64_t{0}, {0, 0}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Hex(numeric::Multiply64x64(c.a, c.b)), Hex(c.product));
  std::mt19937_64 random(18);
  for (int i = 0; i < 2000; ++i) {
    const uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    ASSERT_EQ(Hex(numeric::Multiply64x64(a, b)), Hex(ProductByBits(a, b))) << a << " * " << b;
  }
}

// Products of word arrays, against products worked out by hand (big
// integers in another language): carries across every word.
TEST(UInt128Test, ProductOfWordArrays) {
  struct Case {
    std::vector<uint64_t> a, b, product;
  };
  const Case kCases[] = {
      {{0x8000000000000000}, {0x0000000000000004}, {0x0000000000000000, 0x0000000000000002}},
      {{0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0x0000000000000001, 0x0000000000000000, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE, 0xFFFFFFFFFFFFFFFF}},
      {{0x0123456789ABCDEF, 0xFEDCBA9876543210}, {0x0F1E2D3C4B5A6978, 0x0000000000000001, 0x8000000000000000}, {0x563502BF6B058F08, 0x9BE148D27E4C3C4D, 0x8DE9B46E16AE34A9, 0x0091A2B3C4D5E6F8, 0x7F6E5D4C3B2A1908}},
  };
  for (const Case& c : kCases) {
    std::vector<uint64_t> out(c.a.size() + c.b.size(), 0x5555);
    numeric::MultiplyWords(c.a.data(), static_cast<int>(c.a.size()), c.b.data(), static_cast<int>(c.b.size()),
                           out.data());
    EXPECT_EQ(out, c.product);
  }
}

// ---------------------------------------------------------------- decimal chunks

using Limbs = std::vector<numeric::Limb>;

// The binary integer a digit string writes, one digit a step: the
// reference the chunks are checked against.
Limbs BinaryOfDigits(const std::string& digits) {
  Limbs x;
  for (char c : digits) numeric::MultiplyAdd(&x, 10, static_cast<numeric::Limb>(c - '0'));
  numeric::Trim(&x);
  return x;
}
Limbs ChunksOfBinary(Limbs x) {
  Limbs chunks;
  numeric::ToDecimalChunks<1>(&x, &chunks);
  numeric::Trim(&chunks);
  return chunks;
}
Limbs ChunksOf(const std::string& digits) {
  Limbs chunks;
  numeric::ChunksFromDigits(digits.data(), digits.size(), &chunks);
  return chunks;
}
std::string TextOf(const Limbs& chunks) {
  std::string text(chunks.size() * numeric::kDecimalChunkDigits + 1, '?');
  text.resize(numeric::WriteChunksDecimal(chunks, &text[0]));
  return text;
}

// Sums, differences and products in base 10^19 (10^9 on i686) against the
// binary ones written in chunks. The pairs carry through a full chunk of
// nines in either base, add two chunks past 2^64, borrow across zero chunks
// and multiply values of many chunks; a is at least b.
TEST(DecimalChunksTest, AgreeWithBinaryLimbs) {
  struct Case {
    std::string a, b;
  };
  const std::string nines(57, '9'), power(58, '0');
  const Case kCases[] = {
      {"0", "0"},
      {"999999999", "1"},
      {"9999999999999999999", "1"},
      {"9999999999999999999", "9999999999999999999"},
      {nines, nines},
      {"1" + power, "1"},
      {"18446744073709551615", "4294967295"},
      {"31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421170679",
       "2718281828459045235360287471352662497757247093699959574966967627724076630353547594571382178525166427"},
  };
  for (const Case& c : kCases) {
    const Limbs a = BinaryOfDigits(c.a), b = BinaryOfDigits(c.b);
    EXPECT_EQ(ChunksOf(c.a), ChunksOfBinary(a)) << c.a;
    EXPECT_EQ(TextOf(ChunksOf(c.a)), c.a);

    Limbs sum = ChunksOf(c.a), binarySum = a;
    numeric::Add<numeric::kDecimalChunk>(&sum, ChunksOf(c.b));
    numeric::Add(&binarySum, b);
    EXPECT_EQ(sum, ChunksOfBinary(binarySum)) << c.a << " + " << c.b;

    Limbs difference = ChunksOf(c.a), binaryDifference = a;
    numeric::Subtract<numeric::kDecimalChunk>(&difference, ChunksOf(c.b));
    numeric::Subtract(&binaryDifference, b);
    EXPECT_EQ(difference, ChunksOfBinary(binaryDifference)) << c.a << " - " << c.b;

    Limbs product, binaryProduct;
    const Limbs ca = ChunksOf(c.a), cb = ChunksOf(c.b);
    numeric::MultiplyLimbs<numeric::kDecimalChunk>(&product, ca.data(), ca.size(), cb.data(), cb.size());
    numeric::Multiply(&binaryProduct, a, b);
    EXPECT_EQ(product, ChunksOfBinary(binaryProduct)) << c.a << " * " << c.b;

    // The largest factor a pass takes, 2^B - 1.
    const numeric::Limb factor = ~numeric::Limb{0};
    Limbs scaled = ChunksOf(c.a), binaryScaled = a;
    numeric::MultiplyChunksBy(&scaled, factor);
    numeric::MultiplyAdd(&binaryScaled, factor, 0);
    numeric::Trim(&binaryScaled);
    EXPECT_EQ(scaled, ChunksOfBinary(binaryScaled)) << c.a << " * " << factor;
  }
}

// Eight digits a word: every lane's carry and its edges, every four-digit
// value in both halves at once (i * 10001), then a sample.
TEST(DecimalChunksTest, WritesEightDigits) {
  std::vector<uint32_t> values = {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10099, 99990000, 12345678, 99999999};
  for (uint32_t i = 0; i < 10000; ++i) values.push_back(i * 10001);
  std::mt19937 random(18);
  for (int i = 0; i < 10000; ++i) values.push_back(random() % 100000000);
  for (uint32_t value : values) {
    char expected[16], text[8];
    std::snprintf(expected, sizeof expected, "%08u", static_cast<unsigned>(value));
    numeric::WriteEightDigits(value, text);
    EXPECT_EQ(std::string(text, 8), expected) << value;
  }
}

// A chunk's digits, zero-padded, behind a chunk above it: every four-digit
// group in each of the four places of sixteen digits (i * 1000100010001),
// the edges of a chunk, then a sample.
TEST(DecimalChunksTest, WritesEveryChunkDigit) {
  const numeric::Limb base = numeric::kDecimalChunk;
  std::vector<numeric::Limb> values = {0, 1, 9, 10, base / 10, base / 10 - 1, base - 1};
  for (uint64_t i = 0; i < 10000; ++i) values.push_back(static_cast<numeric::Limb>(i * 1000100010001ull % base));
  std::mt19937_64 random(18);
  for (int i = 0; i < 100000; ++i) values.push_back(static_cast<numeric::Limb>(random() % base));
  for (numeric::Limb value : values) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "7%0*llu", numeric::kDecimalChunkDigits, static_cast<unsigned long long>(value));
    EXPECT_EQ(TextOf(Limbs{value, 7}), expected) << value;
  }
}

TEST(DecimalChunksTest, WritesDigitsWithoutLeadingZeros) {
  EXPECT_EQ(TextOf({}), "0");
  EXPECT_EQ(ChunksOf("000"), Limbs{});
  EXPECT_EQ(TextOf(ChunksOf("0000123")), "123");
  EXPECT_EQ(TextOf(ChunksOf("1000000000000000000000000000000000000007")), "1000000000000000000000000000000000000007");
}

// ---------------------------------------------------------------- logarithms

// 5^q = m * 2^e with m held between two 64-bit bounds, lo <= m <= hi, the
// top bit of each set; one multiply by 5 a step, lo cut down and hi rounded
// up, so the gap grows by about 2^-62 of m a step, and floor(log2(5^q)) =
// e + 63 is certain while both bounds share e.
struct BoundedPower {
  uint64_t lo = uint64_t{1} << 63, hi = uint64_t{1} << 63;
  int64_t e = -63;
  int64_t exponentOfHi = -63;

  static void Times(uint64_t factor, uint64_t* m, int64_t* e, bool up) {
    const UInt128 p = numeric::Multiply64x64(*m, factor);
    const int cut = 64 - numeric::CountLeadingZeros(p.high);  // bits past the 64 kept
    UInt128 kept = numeric::ShiftRight(p, cut);
    if (up && !numeric::IsZero(numeric::LowBits(p, cut))) kept = numeric::Add(kept, UInt128{0, 1});
    if (kept.high != 0) kept = numeric::ShiftRight(kept, 1), ++*e;  // rounding up carried to 2^64
    *m = kept.low;
    *e += cut;
  }
  void TimesFive() {
    Times(5, &lo, &e, false);
    Times(5, &hi, &exponentOfHi, true);
  }
};

TEST(LogarithmsTest, FloorLog2Pow5OverItsRange) {
  EXPECT_EQ(numeric::FloorLog2Pow5(0), 0);
  BoundedPower power;
  for (int q = 1; q <= numeric::kFloorLog2Pow5Range; ++q) {
    power.TimesFive();
    ASSERT_EQ(power.e, power.exponentOfHi) << "bounds too far apart at " << q;
    const int expected = static_cast<int>(power.e + 63);
    ASSERT_EQ(numeric::FloorLog2Pow5(q), expected) << q;
    // 5^-q is no power of two: its floor lies one below -floor(log2 5^q).
    ASSERT_EQ(numeric::FloorLog2Pow5(-q), -expected - 1) << -q;
  }
}

// 2^e = m * 10^k with 10^17 <= lo <= m <= hi < 10^18: doubled each step,
// divided by ten (lo down, hi up) when it reaches 10^18; floor(log10 2^e) =
// k + 17 while both bounds share k.
TEST(LogarithmsTest, FloorLog10Pow2OverItsRange) {
  constexpr uint64_t kTop = 1000000000000000000u;  // 10^18
  uint64_t lo = kTop / 10, hi = kTop / 10;
  int kLo = -17, kHi = -17;
  EXPECT_EQ(numeric::FloorLog10Pow2(0), 0);
  EXPECT_EQ(numeric::FloorLog10Pow2Signed(0), 0);
  for (int e = 1; e <= numeric::kFloorLog10Pow2Range; ++e) {
    lo *= 2;
    hi *= 2;
    if (lo >= kTop) lo /= 10, ++kLo;
    if (hi >= kTop) hi = hi / 10 + (hi % 10 != 0), ++kHi;
    ASSERT_EQ(kLo, kHi) << "bounds too far apart at " << e;
    const int expected = kLo + 17;
    ASSERT_EQ(numeric::FloorLog10Pow2(e), expected) << e;
    ASSERT_EQ(numeric::FloorLog10Pow2(-e), -expected - 1) << -e;
    ASSERT_EQ(numeric::FloorLog10Pow2Signed(e), expected) << e;
    ASSERT_EQ(numeric::FloorLog10Pow2Signed(-e), -expected - 1) << -e;
    // The estimate for unbounded exponents gives the floor or one less.
    const int64_t estimate = numeric::EstimateFloorLog10Pow2(e);
    ASSERT_TRUE(estimate == expected || estimate == expected - 1) << e;
    const int64_t below = numeric::EstimateFloorLog10Pow2(-e);
    ASSERT_TRUE(below == -expected - 1 || below == -expected - 2) << -e;
  }
}

// Far past any format's range, against floor(log10(2) * 2^128) / 2^128,
// whose error (under e * 2^-128) cannot move a floor in these cases.
TEST(LogarithmsTest, EstimateFloorLog10Pow2ForHugeExponents) {
  const UInt128 kLog10Of2{0x4D104D427DE7FBCCu, 0x47C4ACD605BE48BCu};
  const auto floorOf = [&](uint64_t e) {
    const UInt128 lowPart{0, numeric::Multiply64x64(e, kLog10Of2.low).high};
    return static_cast<int64_t>(numeric::Add(numeric::Multiply64x64(e, kLog10Of2.high), lowPart).high);
  };
  std::mt19937_64 random(10);
  std::vector<int64_t> exponents = {int64_t{1} << 40, (int64_t{1} << 61) + 12345, (int64_t{1} << 62) - 1, 1000000007};
  for (int i = 0; i < 1000; ++i) exponents.push_back(static_cast<int64_t>(random() >> (2 + random() % 60)) | 1);
  for (int64_t e : exponents) {
    const int64_t floor = floorOf(static_cast<uint64_t>(e));
    const int64_t up = numeric::EstimateFloorLog10Pow2(e), down = numeric::EstimateFloorLog10Pow2(-e);
    EXPECT_TRUE(up == floor || up == floor - 1) << e;
    EXPECT_TRUE(down == -floor - 1 || down == -floor - 2) << -e;
  }
  EXPECT_EQ(numeric::EstimateFloorLog10Pow2(int64_t{1} << 40), 330985980541);
}

// ---------------------------------------------------------------- rounding

using numeric::Rounding;

constexpr Rounding kDirections[] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                    Rounding::kUp, Rounding::kDown};

// Whether the magnitude kept + f, 0 <= f < 1 compared to a half by
// twiceFraction = 2f's sign against 1 (-1 below, 0 at, 1 above; f = 0 apart),
// rounds up in the direction, worked out from the value's side of zero.
bool ExpectedUp(Rounding rounding, bool zeroFraction, int twiceFractionVsOne, bool odd, bool negative) {
  if (zeroFraction) return false;
  switch (rounding) {
    case Rounding::kNearestEven: return twiceFractionVsOne > 0 || (twiceFractionVsOne == 0 && odd);
    case Rounding::kNearestAway: return twiceFractionVsOne >= 0;
    case Rounding::kTowardZero: return false;
    case Rounding::kUp: return !negative;   // toward +inf: a positive magnitude grows
    case Rounding::kDown: return negative;  // toward -inf: a negative one grows
  }
  return false;
}

TEST(RoundingTest, EveryDirectionEveryCase) {
  for (Rounding rounding : kDirections) {
    for (int bits = 0; bits < 16; ++bits) {
      const bool roundBit = bits & 1, rest = bits & 2, odd = bits & 4, negative = bits & 8;
      // roundBit and rest place f: 0, in (0, 1/2), 1/2, in (1/2, 1).
      const int vsHalf = roundBit ? (rest ? 1 : 0) : -1;
      EXPECT_EQ(numeric::RoundsUp(rounding, roundBit, rest, odd, negative),
                ExpectedUp(rounding, !roundBit && !rest, vsHalf, odd, negative))
          << static_cast<int>(rounding) << " " << bits;
    }
  }
}

// Dropping bits from a word and from 128 bits, against the remainder of a
// division by 2^drop compared with half of it.
TEST(RoundingTest, DropsBitsFromWordsAndWideValues) {
  std::mt19937_64 random(19);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t value = random() >> (random() % 64);
    const int drop = 1 + static_cast<int>(random() % 63);
    const bool sticky = random() & 1, negative = random() & 2;
    const Rounding rounding = kDirections[random() % 5];
    const uint64_t kept = value >> drop, remainder = value - (kept << drop), half = uint64_t{1} << (drop - 1);
    const bool zero = remainder == 0 && !sticky;
    // With sticky set the value is remainder + f for some 0 < f < 1 below the last place.
    const int vsHalf = remainder < half ? -1 : remainder == half && !sticky ? 0 : 1;
    const uint64_t expected = kept + ExpectedUp(rounding, zero, vsHalf, kept & 1, negative);
    const numeric::Rounded<uint64_t> word = numeric::RoundWord(value, drop, sticky, rounding, negative);
    ASSERT_EQ(word.kept, expected) << value << " " << drop;
    ASSERT_EQ(word.inexact, !zero);
    if (drop < 32 && value < (uint64_t{1} << 32)) {
      const auto narrow = numeric::RoundWord(static_cast<uint32_t>(value), drop, sticky, rounding, negative);
      ASSERT_EQ(narrow.kept, expected);
    }
    // The same value in the upper word of 128 bits: 64 more bits to drop.
    const numeric::Rounded<UInt128> wide =
        numeric::RoundAt(UInt128{value, 0}, sticky, drop + 64, rounding, negative);
    ASSERT_EQ(Hex(wide.kept), Hex(UInt128{0, expected}));
    ASSERT_EQ(wide.inexact, !zero);
  }
  // Past the top: nothing kept but the rounding; no drop: the value shifted up.
  EXPECT_EQ(numeric::RoundAt(UInt128{1, 0}, false, 200, Rounding::kUp, false).kept, (UInt128{0, 1}));
  EXPECT_EQ(numeric::RoundAt(UInt128{1, 0}, false, 200, Rounding::kNearestEven, false).kept, UInt128{});
  const numeric::Rounded<UInt128> none = numeric::RoundAt(UInt128{0, 3}, true, -2, Rounding::kUp, false);
  EXPECT_EQ(none.kept, (UInt128{0, 12}));
  EXPECT_TRUE(none.inexact);
}

TEST(RoundingTest, PacksWithTheCarryIntoTheExponent) {
  constexpr uint64_t kDoubleInfinity = 0x7FF0000000000000u;
  const auto pack64 = [](bool normal, int lead, uint64_t significand) {
    return numeric::PackMagnitude<uint64_t>(normal, lead, 1023, 52, significand, kDoubleInfinity);
  };
  EXPECT_EQ(pack64(true, 0, uint64_t{1} << 52), 0x3FF0000000000000u);
  // 1.111...1 rounded up to 10.000...0: the carry makes it 2.
  EXPECT_EQ(pack64(true, 0, uint64_t{1} << 53), 0x4000000000000000u);
  // The largest subnormal rounded up: the smallest normal.
  EXPECT_EQ(pack64(false, -1022, uint64_t{1} << 52), 0x0010000000000000u);
  EXPECT_EQ(pack64(false, -1022, 1), 0x0000000000000001u);
  // The largest finite value rounded up, and beyond: the infinity.
  EXPECT_EQ(pack64(true, 1023, uint64_t{1} << 53), kDoubleInfinity);
  EXPECT_EQ(pack64(true, 1024, uint64_t{1} << 52), kDoubleInfinity);
  EXPECT_EQ(pack64(true, 1023, (uint64_t{1} << 53) - 1), 0x7FEFFFFFFFFFFFFFu);
  EXPECT_EQ(numeric::PackMagnitude<uint32_t>(true, 128, 127, 23, uint32_t{1} << 23, 0x7F800000u), 0x7F800000u);
  EXPECT_EQ(numeric::JoinMagnitude<uint32_t>(true, -14, 15, 10, uint32_t{1} << 10), 0x0400u);  // binary16 2^-14
}

// ---------------------------------------------------------------- digits, classes, hex

TEST(DigitScanTest, EightDigitsAtATime) {
  struct Case {
    const char* text;
    bool digits;
  };
  // '/' and ':' sit right below '0' and above '9'; 0xB0 is '0' with the top bit.
  const Case kCases[] = {
      {"12345678", true}, {"00000000", true}, {"99999999", true}, {"1234567/", false},
      {":2345678", false}, {"1234 678", false}, {"123\xB0" "5678", false}, {"1234567", false},
  };
  for (const Case& c : kCases) {
    unsigned char bytes[9] = {};
    std::memcpy(bytes, c.text, std::strlen(c.text));
    const auto* p = bytes;
    EXPECT_EQ(numeric::EightDigitsAt(p), c.digits) << c.text;
    EXPECT_EQ(numeric::EightReadableDigitsAt(p), c.digits) << c.text;
  }
  std::mt19937_64 random(8);
  for (int i = 0; i < 1000; ++i) {
    const uint32_t value = static_cast<uint32_t>(random() % 100000000);
    char text[9];
    std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(value));
    ASSERT_EQ(numeric::EightDigitsValue(reinterpret_cast<const unsigned char*>(text)), value) << text;
  }
  // Four at a time: "1234" loaded little-endian.
  EXPECT_EQ(numeric::FourDigitsValue(0x34333231u), 1234u);
}

TEST(CharClassesTest, EveryByte) {
  for (int c = 0; c < 256; ++c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool space = c != 0 && std::strchr(" \t\n\v\f\r", c) != nullptr;
    const bool digit = c != 0 && std::strchr("0123456789", c) != nullptr;
    const char* small = c != 0 ? std::strchr("0123456789abcdef", c) : nullptr;
    const char* capital = c != 0 ? std::strchr("0123456789ABCDEF", c) : nullptr;
    EXPECT_EQ(numeric::IsSpaceByte(byte), space) << c;
    EXPECT_EQ(numeric::IsDigitByte(byte), digit) << c;
    const int hex = small != nullptr ? static_cast<int>(small - "0123456789abcdef")
                    : capital != nullptr ? static_cast<int>(capital - "0123456789ABCDEF")
                                         : -1;
    EXPECT_EQ(numeric::HexDigitValue(byte), hex) << c;
  }
}

TEST(HexTextTest, WritesZeroPaddedDigits) {
  char text[17];
  numeric::WriteHexDigits(0x64, 8, text);
  EXPECT_STREQ(text, "00000064");
  numeric::WriteHexDigits(0x400920C49BA5E354u, 16, text);
  EXPECT_STREQ(text, "400920C49BA5E354");
  numeric::WriteHexDigits(0xABCDEF, 2, text);  // only the low digits
  EXPECT_STREQ(text, "EF");
  EXPECT_EQ(numeric::HexDigit(0x2B, true), 'B');
  EXPECT_EQ(numeric::HexDigit(0x2B, false), 'b');
}

}  // namespace
