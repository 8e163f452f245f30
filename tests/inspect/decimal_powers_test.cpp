// The powers of two and five in decimal chunks against the big integer's
// own products written in decimal: exponents at the edges of the table's
// blocks, past its last entry (taken again and again), and both powers at
// once, whose common ten only moves the digits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "inspect_internal.h"

namespace inspect {
namespace {

std::string Reference(BigInt value, uint64_t power2, uint64_t power5) {
  value.MultiplyPow5(power5);
  value.ShiftLeft(power2);
  return value.IsZero() ? std::string() : value.ToDecimal();
}

TEST(DecimalPowersTest, ScaledDigitsAgreeWithTheBigInteger) {
  BigInt wide = BigInt::FromDecimal("340282366920938463463374607431768211455123456789");
  const BigInt values[] = {BigInt(), BigInt(uint64_t{1}), BigInt(uint64_t{0xFFFFFFFFFFFFFFFF}),
                           BigInt(UInt128{0x1FFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}), wide};
  struct Powers {
    uint64_t power2, power5;
  };
  // Strides: 5^27 and 2^63 an entry (5^26 and 2^62 on i686), 64 entries a
  // block, 640 in all: blocks start at 5^1728 (5^1664), the table ends at
  // 5^17280 (5^16640).
  const Powers kPowers[] = {
      {0, 0},       {1, 0},      {0, 1},      {62, 0},     {63, 0},     {64, 0},      {0, 26},     {0, 27},
      {0, 28},      {0, 1663},   {0, 1664},   {0, 1727},   {0, 1728},   {0, 1729},    {1074, 0},   {0, 1074},
      {16383, 0},   {0, 16445},  {0, 16494},  {0, 16640},  {0, 16641},  {0, 17279},   {0, 17280},  {0, 17281},
      {0, 40000},   {100000, 0}, {40320, 0},  {40321, 40319}, {5000, 300}, {300, 5000},
  };
  for (const BigInt& value : values) {
    for (const Powers& p : kPowers) {
      EXPECT_EQ(ScaledDigits(value, p.power2, p.power5), Reference(value, p.power2, p.power5))
          << value.ToDecimal() << " * 2^" << p.power2 << " * 5^" << p.power5;
    }
  }
}

TEST(DecimalPowersTest, ChunksOfDigitsAndOfBinaryAgree) {
  const std::string digits[] = {"", "0", "7", "10000000000000000000", "000123456789012345678901234567890"};
  for (const std::string& text : digits) {
    EXPECT_EQ(ChunksOfDigits(text), ChunksOfBinary(BigInt::FromDecimal(text))) << text;
  }
}

}  // namespace
}  // namespace inspect
