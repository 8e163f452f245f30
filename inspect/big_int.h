// Unsigned integers of any size, for the exact paths: reading a decimal text
// of any length and writing every digit of a pattern's value. The numeric
// core's big integer on a growable storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "big_integer.h"
#include "wide_uint.h"

namespace inspect {

class BigInt {
 public:
  BigInt() = default;  // zero
  explicit BigInt(uint64_t value);
  explicit BigInt(UInt128 value);

  // The integer a string of decimal digits ('0'-'9' only, "" is zero) writes.
  // Example: FromDecimal("4294967296") -> limbs {0, 1}.
  static BigInt FromDecimal(std::string_view digits);

  bool IsZero() const { return limbs_.empty(); }
  // Bits needed to write the value: 0 for zero. Example: 255 -> 8.
  int64_t BitLength() const;
  // The value modulo 2^64. Example: 2^64 + 7 -> 7.
  uint64_t Low64() const;

  // *this = *this * factor + addend. Example: 12 times 10 plus 3 -> 123.
  void MultiplyAdd(numeric::Limb factor, numeric::Limb addend = 0);
  // *this *= 5^k, 10^k, 2^k. Example: 3, MultiplyPow10(2) -> 300.
  void MultiplyPow5(uint64_t k);
  void MultiplyPow10(uint64_t k);
  void ShiftLeft(uint64_t k);
  // *this = floor(*this / 2^k). Example: 13, ShiftRight(2) -> 3.
  void ShiftRight(uint64_t k);
  // *this += other; *this -= other (other must not exceed *this).
  void Add(const BigInt& other);
  void Subtract(const BigInt& other);
  // *this = floor(*this / divisor), divisor > 0; returns the remainder.
  // Example: 1234567, DivideSmall(1000) -> 1234, returns 567.
  numeric::Limb DivideSmall(numeric::Limb divisor);

  // floor(sqrt(n)), by Newton's iteration from above. Example: 17 -> 4.
  static BigInt SquareRootFloor(const BigInt& n);

  // a * b. Example: 2^32 * 2^32 -> 2^64.
  static BigInt Multiply(const BigInt& a, const BigInt& b);
  // quotient = floor(a / b), remainder = a - quotient * b, b non-zero; either
  // output may be nullptr. Example: 100 / 7 -> 14, remainder 2.
  static void Divide(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder);
  // -1, 0 or +1 as a is below, equal to or above b.
  static int Compare(const BigInt& a, const BigInt& b);

  // floor(value / 2^s) with s = max(0, BitLength() - n), 1 <= n <= 128: the
  // top n bits (all of them for a shorter value); *sticky says whether a bit
  // below them is set. *shift gets s. Example: 0b101101, n = 3 -> 0b101,
  // sticky (0b101 is set), shift 3.
  UInt128 TopBits(int n, bool* sticky, int64_t* shift) const;

  // The value in decimal, without leading zeros ("0" for zero).
  // Example: 2^64 -> "18446744073709551616".
  std::string ToDecimal() const;

  const std::vector<numeric::Limb>& Limbs() const { return limbs_; }

 private:
  std::vector<numeric::Limb> limbs_;  // lowest first; the highest is non-zero
};

}  // namespace inspect

namespace inspect {

// The integer a string of hex digits ('0'-'9', 'a'-'f', 'A'-'F' only, "" is
// zero) writes. Halves are built apart and joined with one shift, so a long
// string costs n log n, not n^2. Example: "1F" -> 31.
BigInt BigIntFromHex(std::string_view digits);

}  // namespace inspect
