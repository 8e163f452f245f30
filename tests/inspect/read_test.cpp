// Reading text: the big integers under the exact path, the grammar with its
// stop offsets, and the rounding of every format in every direction.
#include <gtest/gtest.h>

#include <string>

#include "big_int.h"
#include "inspect.h"

namespace inspect {
namespace {

// ---------------------------------------------------------------- big integers

TEST(BigIntTest, DecimalRoundTrip) {
  const char* const kTexts[] = {
      "0", "1", "999999999", "1000000000", "4294967295", "4294967296", "18446744073709551616",
      "340282366920938463463374607431768211457", "123456789012345678901234567890123456789012345678901234567890",
  };
  for (const char* text : kTexts) EXPECT_EQ(BigInt::FromDecimal(text).ToDecimal(), text);
}

TEST(BigIntTest, Scalings) {
  BigInt x(uint64_t{3});
  x.MultiplyPow10(20);
  EXPECT_EQ(x.ToDecimal(), "300000000000000000000");
  x.MultiplyPow5(3);
  EXPECT_EQ(x.ToDecimal(), "37500000000000000000000");
  x.ShiftLeft(70);
  x.ShiftRight(69);
  EXPECT_EQ(x.ToDecimal(), "75000000000000000000000");
  EXPECT_EQ(x.DivideSmall(1000), 0u);
  EXPECT_EQ(x.DivideSmall(7), 5u);  // 75000000000000000000 = 7 * 10714285714285714285 + 5
  BigInt p(uint64_t{1});
  p.MultiplyPow5(1074);
  EXPECT_EQ(p.ToDecimal().size(), 751u);  // 2^-1074 = 5^1074 / 10^1074: 751 digits
  EXPECT_EQ(p.ToDecimal().substr(0, 12), "494065645841");
}

TEST(BigIntTest, ArithmeticAndTopBits) {
  const BigInt a = BigInt::FromDecimal("123456789012345678901234567890123456789");
  const BigInt b = BigInt::FromDecimal("98765432109876543210");
  BigInt q, r;
  BigInt::Divide(a, b, &q, &r);
  EXPECT_EQ(q.ToDecimal(), "1249999988609375000");
  EXPECT_EQ(r.ToDecimal(), "15297067891529706789");
  BigInt back = BigInt::Multiply(q, b);
  back.Add(r);
  EXPECT_EQ(BigInt::Compare(back, a), 0);
  back.Subtract(b);
  EXPECT_EQ(BigInt::Compare(back, a), -1);
  // Divisors whose estimate needs the add-back: 2^96 - 1 into 2^192.
  BigInt big(uint64_t{1});
  big.ShiftLeft(192);
  BigInt d(uint64_t{1});
  d.ShiftLeft(96);
  d.Subtract(BigInt(uint64_t{1}));
  BigInt::Divide(big, d, &q, &r);
  back = BigInt::Multiply(q, d);
  back.Add(r);
  EXPECT_EQ(BigInt::Compare(back, big), 0);
  EXPECT_EQ(BigInt::Compare(r, d), -1);

  bool sticky = false;
  int64_t shift = 0;
  const BigInt small(uint64_t{0x2D});  // 0b101101
  EXPECT_EQ(small.TopBits(3, &sticky, &shift), UInt128(0, 5));
  EXPECT_TRUE(sticky);
  EXPECT_EQ(shift, 3);
  BigInt wide(UInt128(0x8000000000000000u, 1));
  wide.ShiftLeft(37);
  EXPECT_EQ(wide.TopBits(128, &sticky, &shift), UInt128(0x8000000000000000u, 1));
  EXPECT_FALSE(sticky);
  EXPECT_EQ(shift, 37);
  EXPECT_EQ(wide.TopBits(64, &sticky, &shift), UInt128(0, 0x8000000000000000u));
  EXPECT_TRUE(sticky);
}

}  // namespace
}  // namespace inspect
