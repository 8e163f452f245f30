// The operations' rules that MPFR has no word for, worked out by hand: which
// NaN comes out, the invalid flag of comparisons, the total order, and the
// x86 results of invalid integer conversions.
#include <gtest/gtest.h>

#include <string>

#include "inspect.h"

namespace {

using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

// The tables carry a format as its FormatId, and this turns it into the Format reference the
// inspect calls take.
const inspect::Format& F(FormatId id) { return inspect::GetFormat(id); }

// The high word comes first. For x87 it holds the sign and the 15-bit exponent, and the low word
// holds the 64-bit significand with its explicit integer bit. For binary128 it is the upper half
// of the encoding.
Pattern P(uint64_t high, uint64_t low) { return Pattern{high, low}; }
// Formats of 64 bits or fewer fit in the low word, so their high word stays zero.
Pattern P(uint64_t low) { return Pattern{0, low}; }

// Results are compared as digits, so a failed check prints encodings that can be read against the
// tables.
std::string Hex(FormatId id, Pattern p) { return inspect::PatternHex(F(id), p); }

enum class O { kAdd, kSub, kMul, kDiv, kFma, kSqrt, kRem, kRoundInt };

// Runs one table row. kSqrt and kRoundInt read only a, and only kFma reads c. Remainder takes no
// rounding mode because its result is always exact.
Pattern RunOp(O op, FormatId id, Pattern a, Pattern b, Pattern c, inspect::Flags* flags) {
  const Rounding r = Rounding::kNearestEven;
  switch (op) {
    case O::kAdd: return inspect::Add(F(id), a, b, r, flags);
    case O::kSub: return inspect::Subtract(F(id), a, b, r, flags);
    case O::kMul: return inspect::Multiply(F(id), a, b, r, flags);
    case O::kDiv: return inspect::Divide(F(id), a, b, r, flags);
    case O::kFma: return inspect::FusedMultiplyAdd(F(id), a, b, c, r, flags);
    case O::kSqrt: return inspect::SquareRoot(F(id), a, r, flags);
    case O::kRem: return inspect::Remainder(F(id), a, b, flags);
    case O::kRoundInt: return inspect::RoundToIntegral(F(id), a, r, true, flags);
  }
  // Each enumerator returns from the switch, so only a value outside the enum gets here.
  return Pattern();
}

// Rows are filled by position, so the order of these fields must match the tables. Operands that
// an operation does not read are written as {}.
struct NaNCase {
  O op;
  FormatId id;
  Pattern a, b, c;
  Pattern want;
  bool invalid;
  bool divideByZero;
};

constexpr FormatId k64 = FormatId::kBinary64;
constexpr FormatId k87 = FormatId::kX87;
// 1.0 in binary64: sign 0, biased exponent 0x3FF (1023, so 2^0) and a zero fraction.
constexpr uint64_t kOne = 0x3FF0000000000000;

TEST(ArithTest, WhichNaNComesOut) {
  // Quieting sets the top fraction bit and keeps the sign and payload: 0x7FF0000000000001 becomes
  // 0x7FF8000000000001. A signalling operand raises invalid even when another NaN is the result,
  // as in the kSub row, where the quiet payload 5 comes out. The row for -1 / 0 gives no NaN: it
  // is an exact negative infinity, with divideByZero instead of invalid.
  const NaNCase kCases[] = {
      // SSE: the first NaN operand, quieted.
      {O::kAdd, k64, P(0x7FF8000000000001), P(kOne), {}, P(0x7FF8000000000001), false, false},
      {O::kAdd, k64, P(kOne), P(0x7FF0000000000001), {}, P(0x7FF8000000000001), true, false},
      {O::kMul, k64, P(0xFFF0000000000002), P(0x7FF8000000000003), {}, P(0xFFF8000000000002), true, false},
      {O::kSub, k64, P(0x7FF8000000000005), P(0x7FF0000000000003), {}, P(0x7FF8000000000005), true, false},
      {O::kFma, k64, P(kOne), P(0x7FF8000000000007), P(0x7FF8000000000009), P(0x7FF8000000000007), false, false},
      // A NaN operand wins over 0 * infinity, without invalid for a quiet one.
      {O::kFma, k64, P(0), P(0x7FF0000000000000), P(0x7FF8000000000009), P(0x7FF8000000000009), false, false},
      {O::kSqrt, k64, P(0xFFF0000000000004), {}, {}, P(0xFFF8000000000004), true, false},
      // Invalid operations give the default NaN, negative and quiet.
      {O::kMul, k64, P(0), P(0xFFF0000000000000), {}, P(0xFFF8000000000000), true, false},
      {O::kAdd, k64, P(0x7FF0000000000000), P(0xFFF0000000000000), {}, P(0xFFF8000000000000), true, false},
      {O::kDiv, k64, P(0), P(0x8000000000000000), {}, P(0xFFF8000000000000), true, false},
      {O::kDiv, k64, P(0x7FF0000000000000), P(0xFFF0000000000000), {}, P(0xFFF8000000000000), true, false},
      {O::kSqrt, k64, P(0xBFF0000000000000), {}, {}, P(0xFFF8000000000000), true, false},
      {O::kRem, k64, P(0x7FF0000000000000), P(kOne), {}, P(0xFFF8000000000000), true, false},
      {O::kRem, k64, P(kOne), P(0), {}, P(0xFFF8000000000000), true, false},
      {O::kFma, k64, P(0), P(0x7FF0000000000000), P(kOne), P(0xFFF8000000000000), true, false},
      {O::kFma, k64, P(kOne), P(0x7FF0000000000000), P(0xFFF0000000000000), P(0xFFF8000000000000), true, false},
      {O::kMul, FormatId::kBinary16, P(0), P(0x7C00), {}, P(0xFE00), true, false},
      {O::kMul, FormatId::kBfloat16, P(0), P(0x7F80), {}, P(0xFFC0), true, false},
      {O::kMul, FormatId::kBinary32, P(0), P(0x7F800000), {}, P(0xFFC00000), true, false},
      {O::kMul, FormatId::kBinary128, P(0), P(0x7FFF000000000000, 0), {}, P(0xFFFF800000000000, 0), true, false},
      {O::kDiv, k64, P(0xBFF0000000000000), P(0), {}, P(0xFFF0000000000000), false, true},
      {O::kRoundInt, k64, P(0x7FF0000000000001), {}, {}, P(0x7FF8000000000001), true, false},
      // x87: a quiet NaN over a signalling one, then the larger significand.
      {O::kAdd, k87, P(0x7FFF, 0x8000000000000005), P(0x7FFF, 0xC000000000000001), {}, P(0x7FFF, 0xC000000000000001), true, false},
      {O::kAdd, k87, P(0x7FFF, 0xC000000000000001), P(0xFFFF, 0xC000000000000007), {}, P(0xFFFF, 0xC000000000000007), false, false},
      {O::kMul, k87, P(0xFFFF, 0x8000000000000009), P(0x7FFF, 0x8000000000000002), {}, P(0xFFFF, 0xC000000000000009), true, false},
      // x87: an unnormal or a pseudo-NaN operand is invalid: the indefinite.
      {O::kAdd, k87, P(0x3FFF, 0x4000000000000000), P(0x3FFF, 0x8000000000000000), {}, P(0xFFFF, 0xC000000000000000), true, false},
      {O::kAdd, k87, P(0x7FFF, 0x4000000000000001), P(0x7FFF, 0xC000000000000001), {}, P(0xFFFF, 0xC000000000000000), true, false},
      {O::kMul, k87, P(0), P(0x7FFF, 0x8000000000000000), {}, P(0xFFFF, 0xC000000000000000), true, false},
  };
  for (const NaNCase& c : kCases) {
    // A new Flags for each row keeps what one operation raised out of the next row's checks.
    inspect::Flags flags;
    const Pattern got = RunOp(c.op, c.id, c.a, c.b, c.c, &flags);
    EXPECT_EQ(Hex(c.id, got), Hex(c.id, c.want)) << Hex(c.id, c.a) << " " << Hex(c.id, c.b);
    EXPECT_EQ(flags.invalid, c.invalid) << Hex(c.id, c.a) << " " << Hex(c.id, c.b);
    EXPECT_EQ(flags.divideByZero, c.divideByZero) << Hex(c.id, c.a);
    // No row rounds or leaves the range: each result is a NaN or an exact infinity, so these three
    // flags must stay clear.
    EXPECT_FALSE(flags.inexact || flags.overflow || flags.underflow) << Hex(c.id, c.a);
  }
}

TEST(ArithTest, PseudoDenormalIsItsValue) {
  // x87 0000 8000000000000000 spells 2^-16382, the smallest normal's value.
  inspect::Flags flags;
  // Adding zero leaves the value alone but makes the result be encoded afresh. Exponent field 0
  // has the same scale as field 1, so the set integer bit comes back under exponent 1, as 0001
  // 8000000000000000.
  const Pattern sum = inspect::Add(F(k87), P(0, 0x8000000000000000), P(0), Rounding::kNearestEven, &flags);
  EXPECT_EQ(Hex(k87, sum), "00018000000000000000");
  EXPECT_FALSE(flags.invalid || flags.inexact);
}

TEST(ArithTest, ComparisonsWithNaNs) {
  // With signalling set, a quiet NaN raises invalid too; a signalling NaN raises it either way.
  // Less-or-equal has no column because it follows from less and equal.
  struct Case {
    Pattern a, b;
    bool signalling;
    bool equal, less, unordered, invalid;
  };
  // The top fraction bit tells quiet from signalling. The signalling pattern needs its nonzero
  // payload, since a zero fraction would spell infinity.
  const Pattern qnan = P(0x7FF8000000000000), snan = P(0x7FF0000000000001), one = P(kOne);
  const Case kCases[] = {
      {qnan, one, false, false, false, true, false},
      {qnan, one, true, false, false, true, true},
      {one, snan, false, false, false, true, true},
      {qnan, qnan, false, false, false, true, false},
      {P(0), P(0x8000000000000000), true, true, false, false, false},
      {P(0xFFF0000000000000), one, true, false, true, false, false},
  };
  for (const Case& c : kCases) {
    const std::string where = Hex(k64, c.a) + " " + Hex(k64, c.b);
    // All four comparisons of a row share these flags. The check after kEqual shows what that one
    // raised alone, and the last check shows that no later one raised invalid where none is
    // expected.
    inspect::Flags flags;
    EXPECT_EQ(inspect::Compare(F(k64), c.a, c.b, inspect::Comparison::kEqual, c.signalling, &flags), c.equal) << where;
    EXPECT_EQ(flags.invalid, c.invalid) << where;
    EXPECT_EQ(inspect::Compare(F(k64), c.a, c.b, inspect::Comparison::kLess, c.signalling, &flags), c.less) << where;
    // For unordered operands both columns are false, so this must be false as well; for +0 and -0
    // it is true through equal.
    EXPECT_EQ(inspect::Compare(F(k64), c.a, c.b, inspect::Comparison::kLessEqual, c.signalling, &flags),
              c.less || c.equal) << where;
    EXPECT_EQ(inspect::Compare(F(k64), c.a, c.b, inspect::Comparison::kUnordered, c.signalling, &flags), c.unordered)
        << where;
    EXPECT_EQ(flags.invalid, c.invalid) << where;
  }
}

TEST(ArithTest, TotalOrderOfTheSpecials) {
  // Ascending: -qNaN(2), -qNaN(1), -sNaN, -inf, -1, -0, +0, smallest subnormal, 1, +inf, +sNaN(1), +sNaN(2), +qNaN.
  const Pattern kAscending[] = {P(0xFFF8000000000002), P(0xFFF8000000000001), P(0xFFF0000000000001),
                                P(0xFFF0000000000000), P(0xBFF0000000000000), P(0x8000000000000000),
                                P(0),                  P(1),                  P(kOne),
                                P(0x7FF0000000000000), P(0x7FF0000000000001), P(0x7FF0000000000002),
                                P(0x7FF8000000000000)};
  // Taken from the array, so a new entry is tested without further change, provided it is put at
  // its ascending place.
  const int n = sizeof(kAscending) / sizeof(kAscending[0]);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Every ordered pair is tried, 13 * 13 = 169, including each pattern against itself, which
      // must be true. Position alone decides: -0 before +0 is true and the reverse false, although
      // Compare finds them equal.
      EXPECT_EQ(inspect::TotalOrder(F(k64), kAscending[i], kAscending[j]), i <= j)
          << Hex(k64, kAscending[i]) << " " << Hex(k64, kAscending[j]);
    }
  }
  // x87: a pseudo-denormal and the normal of its value are equal in value; the bits order them.
  EXPECT_TRUE(inspect::TotalOrder(F(k87), P(0, 0x8000000000000000), P(1, 0x8000000000000000)));
  // The reverse must fail, or the two encodings would count as the same one.
  EXPECT_FALSE(inspect::TotalOrder(F(k87), P(1, 0x8000000000000000), P(0, 0x8000000000000000)));
}

TEST(ArithTest, InvalidIntegerConversionsGiveTheX86Results) {
  // The 32-bit results stand zero-extended in want: kInt32 expects 0x0000000080000000, with no
  // sign extension.
  struct Case {
    Pattern a;
    inspect::IntegerType type;
    uint64_t want;
  };
  // The exponent field 0x43F is 1087, and 1087 - 1023 = 64. 2^64 is one more than the largest
  // kUInt64 value.
  const Pattern nan = P(0x7FF8000000000000), big = P(0x43F0000000000000) /* 2^64 */, minusOne = P(0xBFF0000000000000);
  const Case kCases[] = {
      {nan, inspect::IntegerType::kInt32, 0x80000000u},
      {nan, inspect::IntegerType::kInt64, 0x8000000000000000u},
      {nan, inspect::IntegerType::kUInt32, 0xFFFFFFFFu},
      {nan, inspect::IntegerType::kUInt64, 0xFFFFFFFFFFFFFFFFu},
      {big, inspect::IntegerType::kInt64, 0x8000000000000000u},
      {big, inspect::IntegerType::kUInt64, 0xFFFFFFFFFFFFFFFFu},
      {minusOne, inspect::IntegerType::kUInt32, 0xFFFFFFFFu},
      {P(0xFFF0000000000000), inspect::IntegerType::kInt32, 0x80000000u},
  };
  for (const Case& c : kCases) {
    inspect::Flags flags;
    EXPECT_EQ(inspect::ToInteger(F(k64), c.a, c.type, Rounding::kNearestEven, &flags), c.want) << Hex(k64, c.a);
    // An invalid conversion reports invalid alone, even where the operand also had to be replaced
    // by a quite different number.
    EXPECT_TRUE(flags.invalid);
    EXPECT_FALSE(flags.inexact);
  }
  // -0.75 toward zero is 0 for an unsigned type: inexact, not invalid.
  inspect::Flags flags;
  // 0xBFE8000000000000 is -1.5 * 2^-1. The range is judged after rounding: toward zero gives 0,
  // which fits, while rounding to nearest would give -1, which does not.
  EXPECT_EQ(inspect::ToInteger(F(k64), P(0xBFE8000000000000), inspect::IntegerType::kUInt64, Rounding::kTowardZero,
                               &flags),
            0u);
  EXPECT_TRUE(flags.inexact);
  EXPECT_FALSE(flags.invalid);
}

}  // namespace
