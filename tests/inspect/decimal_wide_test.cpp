// The wide fast path of decimal reading: its table against exact powers, and
// its answers held to the exact path's on texts built to come near rounding
// boundaries, in every direction, flags included.
#include <gtest/gtest.h>

#include <string>

#include "inspect_internal.h"
#include "split_mix64.h"

namespace inspect {
namespace {

constexpr Rounding kDirections[5] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero,
                                     Rounding::kUp, Rounding::kDown};

BigInt EntryValue(const Pow5Wide& entry) {
  BigInt m(UInt128{entry.words[0], entry.words[1]});
  m.ShiftLeft(64);
  m.Add(BigInt(entry.words[2]));
  return m;
}

BigInt AbsoluteDifference(const BigInt& a, const BigInt& b) {
  BigInt d = BigInt::Compare(a, b) >= 0 ? a : b;
  d.Subtract(BigInt::Compare(a, b) >= 0 ? b : a);
  return d;
}

// Every entry m * 2^e lies within half a unit of m's last bit of its exact
// power: 2 |m * 2^e - 5^n| <= 2^e, and for 5^-n, 2 |m * 5^n - 2^-e| <= 5^n.
TEST(DecimalWideTest, TableEntriesAreRoundedPowers) {
  for (int i = 0; i < kPow5WideCount; ++i) {
    const uint64_t n = uint64_t{1} << i;
    BigInt power(uint64_t{1});
    power.MultiplyPow5(n);
    const BigInt up = EntryValue(kPow5WideUp[i]);
    const BigInt down = EntryValue(kPow5WideDown[i]);
    EXPECT_EQ(up.BitLength(), 192) << i;
    EXPECT_EQ(down.BitLength(), 192) << i;

    const int64_t e = kPow5WideUp[i].exponent;
    if (e <= 0) {
      BigInt exact = power;
      exact.ShiftLeft(static_cast<uint64_t>(-e));
      EXPECT_EQ(BigInt::Compare(up, exact), 0) << i;  // exact while 5^n < 2^192
    } else {
      BigInt scaled = up;
      scaled.ShiftLeft(static_cast<uint64_t>(e));
      BigInt twiceError = AbsoluteDifference(scaled, power);
      twiceError.ShiftLeft(1);
      BigInt unit(uint64_t{1});
      unit.ShiftLeft(static_cast<uint64_t>(e));
      EXPECT_LE(BigInt::Compare(twiceError, unit), 0) << i;
    }

    BigInt one(uint64_t{1});
    one.ShiftLeft(static_cast<uint64_t>(-kPow5WideDown[i].exponent));
    BigInt error = AbsoluteDifference(BigInt::Multiply(down, power), one);
    error.ShiftLeft(1);
    EXPECT_LE(BigInt::Compare(error, power), 0) << i;
  }
  // The last exact power is the last one below 2^192.
  BigInt last(uint64_t{1});
  last.MultiplyPow5(kPow5WideLastExact);
  EXPECT_LE(last.BitLength(), 192);
  last.MultiplyPow5(1);
  EXPECT_GT(last.BitLength(), 192);
}

// The product of entries stays within 2^-186 of 5^q for every q the wide
// path takes: 2^186 |m * 2^e - 5^q| < 5^q, and for q < 0, with 5^q = 1 / 5^n,
// 2^186 |m * 5^n - 2^-e| < 2^-e; exact for 0 <= q <= kPow5WideLastExact.
TEST(DecimalWideTest, PowersOfFiveStayWithinTheBound) {
  const int last = (1 << kPow5WideCount) - 1;
  BigInt power(uint64_t{1});  // 5^n
  for (int n = 0; n <= last; ++n, power.MultiplyAdd(5)) {
    for (int q : {n, -n}) {
      const Pow5Wide approximation = PowerOfFiveWide(q);
      const BigInt m = EntryValue(approximation);
      ASSERT_EQ(m.BitLength(), 192) << q;
      BigInt approximate = m, exact = power;  // both scaled by 2^-e where e < 0
      const int64_t e = approximation.exponent;
      if (q < 0) {
        approximate = BigInt::Multiply(m, power);
        exact = BigInt(uint64_t{1});
        exact.ShiftLeft(static_cast<uint64_t>(-e));
      } else if (e >= 0) {
        approximate.ShiftLeft(static_cast<uint64_t>(e));
      } else {
        exact.ShiftLeft(static_cast<uint64_t>(-e));
      }
      BigInt error = AbsoluteDifference(approximate, exact);
      if (q >= 0 && q <= kPow5WideLastExact) {
        ASSERT_TRUE(error.IsZero()) << q;
        continue;
      }
      error.ShiftLeft(186);
      ASSERT_LT(BigInt::Compare(error, exact), 0) << q;
    }
  }
}

// A decimal text of the value n * 2^k, every digit, no trailing zeros.
NumberText ExactText(const BigInt& n, int64_t k, bool negative) {
  BigInt value = n;
  NumberText number;
  number.negative = negative;
  if (k >= 0) {
    value.ShiftLeft(static_cast<uint64_t>(k));
  } else {
    value.MultiplyPow5(static_cast<uint64_t>(-k));
    number.exponent = k;
  }
  number.digits = value.ToDecimal();
  while (number.digits.size() > 1 && number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.exponent;
  }
  return number;
}

// The text cut to its first count digits (below the value when a non-zero
// digit is dropped), and that cut plus one unit in its last digit (above).
NumberText Cut(const NumberText& number, size_t count, bool plusOne) {
  NumberText cut = number;
  if (count >= number.digits.size()) return cut;
  cut.digits.resize(count);
  cut.exponent += static_cast<int64_t>(number.digits.size() - count);
  if (plusOne) {
    size_t i = cut.digits.size();
    while (i > 0 && cut.digits[i - 1] == '9') cut.digits[--i] = '0';
    if (i == 0) {
      cut.digits.insert(cut.digits.begin(), '1');
    } else {
      ++cut.digits[i - 1];
    }
  }
  while (cut.digits.size() > 1 && cut.digits.back() == '0') {
    cut.digits.pop_back();
    ++cut.exponent;
  }
  return cut;
}

struct Tally {
  int tried = 0;
  int decided = 0;
};

// Holds the wide path to the exact one on number in every direction.
void ExpectAgreement(const NumberText& number, const Format& format, Tally* tally) {
  for (Rounding rounding : kDirections) {
    Pattern quick;
    Flags quickFlags;
    ++tally->tried;
    if (!RoundDecimalWide(number, format, rounding, &quick, &quickFlags)) continue;
    ++tally->decided;
    Flags slowFlags;
    const Pattern slow = RoundDecimalExact(number, format, rounding, &slowFlags);
    SCOPED_TRACE(std::string(number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.exponent) +
                 " " + format.name + " " + RoundingName(rounding));
    EXPECT_EQ(quick, slow);
    EXPECT_EQ(quickFlags.inexact, slowFlags.inexact);
    EXPECT_EQ(quickFlags.underflow, slowFlags.underflow);
    EXPECT_EQ(quickFlags.overflow, slowFlags.overflow);
    EXPECT_EQ(quickFlags.invalid, slowFlags.invalid);
  }
}

// A p-bit significand: random, or one of the edges (1000...0, 1111...1).
UInt128 Significand(SplitMix64* random, int p) {
  const UInt128 top = PowerOfTwo(p - 1);
  switch (random->Below(8)) {
    case 0: return top;
    case 1: return Subtract(PowerOfTwo(p), UInt128{0, 1});
    default: return Add(top, LowBits(UInt128{random->Next(), random->Next()}, p - 1));
  }
}

// Representable values and midpoints of x87 and binary128 (at the format's
// precision with an unbounded exponent: below emin these are the points
// that decide tininess), from the deepest subnormals to past the largest
// finite value, and the subnormals' own midpoints; each written exactly,
// then cut to 19-40 digits from below and from above.
TEST(DecimalWideTest, AgreesWithTheExactPathNearBoundaries) {
  SplitMix64 random{18};
  Tally exact, integers, cut;
  for (FormatId id : {FormatId::kX87, FormatId::kBinary128}) {
    const Format& format = GetFormat(id);
    const int p = format.precision;
    const int64_t emin = FormatEmin(format), emax = FormatEmax(format);
    for (int i = 0; i < 1000; ++i) {
      // Binades spread over the whole range, a fifth of them within 40 of an end.
      int64_t e = 0;
      const uint64_t kind = random.Below(6);
      switch (kind) {
        case 0: e = emin - p - 2 + static_cast<int64_t>(random.Below(40)); break;
        case 1: e = emax - 38 + static_cast<int64_t>(random.Below(40)); break;
        // Integers below 2^126 < 10^38, so of at most 38 digits: always decided.
        case 2: e = p + static_cast<int64_t>(random.Below(static_cast<uint64_t>(126 - p))); break;
        default: e = emin - p + static_cast<int64_t>(random.Below(static_cast<uint64_t>(emax - emin + p)));
      }
      // m * 2^(e - p): a midpoint for odd m of p + 1 bits, a value for even m;
      // or (2j + 1) * 2^(emin - p), a midpoint between two subnormals.
      UInt128 m = Add(ShiftLeft(Significand(&random, p), 1), UInt128{0, random.Below(2)});
      if (kind != 2 && random.Below(6) == 0) {
        m = Add(ShiftLeft(LowBits(UInt128{random.Next(), random.Next()}, static_cast<int>(random.Below(p))), 1),
                UInt128{0, 1});
        e = emin;
      }
      const NumberText full = ExactText(BigInt(m), e - p, random.Below(2) != 0);
      ExpectAgreement(full, format, kind == 2 ? &integers : &exact);
      const size_t count = 19 + random.Below(22);
      ExpectAgreement(Cut(full, count, false), format, &cut);
      ExpectAgreement(Cut(full, count, true), format, &cut);
    }
  }
  // Cut texts lie off the boundary by a unit in their 19th to 40th digit,
  // most of them far enough for the fast path.
  EXPECT_GT(cut.decided, cut.tried / 2);
  // An integer of at most 38 digits times 10^q, 0 <= q <= 82, is exact.
  EXPECT_EQ(integers.decided, integers.tried);
  EXPECT_GT(integers.tried, 0);
}

// Short decimals that are binary numbers, a * 2^-k = (a * 5^k) * 10^-k with
// at most 38 digits and a < 2^64 ("0.5", "2.75"): each is a value of x87 and
// binary128, on a boundary, where the range of the product alone can never
// decide; for binary64 most need rounding. The wide path decides every one.
TEST(DecimalWideTest, DecidesShortBinaryDecimals) {
  SplitMix64 random{55};
  for (FormatId id : {FormatId::kX87, FormatId::kBinary128, FormatId::kBinary64}) {
    const Format& format = GetFormat(id);
    Tally tally;
    for (int i = 0; i < 2000; ++i) {
      const int k = 1 + static_cast<int>(random.Below(55));
      BigInt a(random.Next() >> random.Below(64));
      a.Add(BigInt(uint64_t{1}));
      const NumberText number = ExactText(a, -k, random.Below(2) != 0);
      if (number.digits.size() > 38) continue;
      ExpectAgreement(number, format, &tally);
    }
    EXPECT_EQ(tally.decided, tally.tried) << format.name;
    EXPECT_GT(tally.tried, 1000) << format.name;
  }
}

// Texts of 19-40 random digits over the whole range of x87 and binary128
// and a little past both ends (and of binary64 and binary32, which the wide
// path also serves when the narrow one leaves a text).
TEST(DecimalWideTest, AgreesWithTheExactPathOnRandomTexts) {
  SplitMix64 random{1018};
  for (FormatId id : {FormatId::kX87, FormatId::kBinary128, FormatId::kBinary64, FormatId::kBinary32}) {
    const Format& format = GetFormat(id);
    // Decimal exponents from below the smallest subnormal to above the largest value.
    const int64_t low = (FormatEmin(format) - format.precision) * 30103 / 100000 - 45;
    const int64_t high = (FormatEmax(format) + 1) * 30103 / 100000 + 5;
    Tally tally, shortTexts;
    for (int i = 0; i < 4000; ++i) {
      NumberText number;
      number.negative = random.Below(2) != 0;
      const size_t count = 19 + random.Below(22);
      number.digits = std::string(1, static_cast<char>('1' + random.Below(9)));
      while (number.digits.size() < count) number.digits += static_cast<char>('0' + random.Below(10));
      while (number.digits.back() == '0') number.digits.pop_back();
      number.exponent = low + static_cast<int64_t>(random.Below(static_cast<uint64_t>(high - low)));
      ExpectAgreement(number, format, number.digits.size() <= 38 ? &shortTexts : &tally);
    }
    // Nearly every text of at most 38 digits is decided here; with more, the
    // digits after the 38th leave 2^-123 or so of doubt, and most are still.
    EXPECT_GT(shortTexts.decided, shortTexts.tried * 99 / 100) << format.name;
    EXPECT_GT(tally.decided, tally.tried * 3 / 4) << format.name;
  }
}

// Through the reader (values worked out with exact fractions).
TEST(DecimalWideTest, ReadsThroughTheReader) {
  const struct {
    const char* text;
    FormatId id;
    Rounding rounding;
    uint64_t high, low;
    bool inexact;
  } kCases[] = {
      {"0.1", FormatId::kX87, Rounding::kNearestEven, 0x3FFB, 0xCCCCCCCCCCCCCCCD, true},
      {"0.1", FormatId::kX87, Rounding::kTowardZero, 0x3FFB, 0xCCCCCCCCCCCCCCCC, true},
      {"1e4000", FormatId::kX87, Rounding::kNearestEven, 0x73E6, 0xD1BA8323FE558C61, true},
      {"3", FormatId::kX87, Rounding::kUp, 0x4000, 0xC000000000000000, false},
      {"0.1", FormatId::kBinary128, Rounding::kNearestEven, 0x3FFB999999999999, 0x999999999999999A, true},
      {"-0.1", FormatId::kBinary128, Rounding::kDown, 0xBFFB999999999999, 0x999999999999999A, true},
      // The smallest subnormal 2^-16494 is about 6.5e-4966: 5e-4966 lies above
      // half of it, 1e-4966 below.
      {"5e-4966", FormatId::kBinary128, Rounding::kNearestEven, 0, 1, true},
      {"1e-4966", FormatId::kBinary128, Rounding::kNearestEven, 0, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " " + RoundingName(c.rounding));
    const ReadResult result = ReadNumber(c.text, GetFormat(c.id), c.rounding);
    EXPECT_EQ(result.pattern.high, c.high);
    EXPECT_EQ(result.pattern.low, c.low);
    EXPECT_EQ(result.flags.inexact, c.inexact);
  }
}

}  // namespace
}  // namespace inspect
