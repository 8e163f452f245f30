// The library's big integer: the numeric core's operations on a vector of
// limbs.
#include "big_int.h"

#include <cstddef>

#include "decimal_chunks.h"

namespace inspect {

using numeric::kDecimalChunkDigits;
using numeric::kLimbBits;
using numeric::Limb;

BigInt::BigInt(uint64_t value) { numeric::SetValue(&limbs_, value); }

BigInt::BigInt(UInt128 value) : BigInt(value.high) {
  ShiftLeft(64);
  Add(BigInt(value.low));
}

BigInt BigInt::FromDecimal(std::string_view digits) {
  BigInt result;
  result.limbs_.reserve(digits.size() / kDecimalChunkDigits + 2);
  // The first size % 19 digits (9 on i686), then whole chunks, each one pass
  // of times 10^19 plus the chunk.
  size_t i = 0;
  size_t chunk = digits.size() % kDecimalChunkDigits;
  if (chunk == 0) chunk = kDecimalChunkDigits;
  while (i < digits.size()) {
    Limb value = 0;
    Limb scale = 1;
    for (size_t k = 0; k < chunk; ++k) {
      value = value * 10 + static_cast<Limb>(digits[i + k] - '0');
      scale *= 10;
    }
    numeric::MultiplyAdd(&result.limbs_, scale, value);
    i += chunk;
    chunk = kDecimalChunkDigits;
  }
  numeric::Trim(&result.limbs_);
  return result;
}

int64_t BigInt::BitLength() const { return numeric::BitLength(limbs_); }

uint64_t BigInt::Low64() const { return numeric::BitsAt(limbs_, 0); }

void BigInt::MultiplyAdd(Limb factor, Limb addend) {
  numeric::MultiplyAdd(&limbs_, factor, addend);
  numeric::Trim(&limbs_);
}

namespace {

// 5^(s * 2^j) for j = 0 .. kSquaredPowers - 1, s = numeric::kPow5PerLimb
// (27; 13 on i686): built once by squaring, about 16 KB (the last, 5^13824,
// has 32,097 bits).
constexpr size_t kSquaredPowers = 10;
const std::vector<Limb>* SquaredPowersOfFive() {
  static const std::vector<std::vector<Limb>> powers = [] {
    std::vector<std::vector<Limb>> out(kSquaredPowers);
    numeric::SetValue(&out[0], numeric::LimbPower(5, numeric::kPow5PerLimb));
    for (size_t j = 1; j < kSquaredPowers; ++j) numeric::Multiply(&out[j], out[j - 1], out[j - 1]);
    return out;
  }();
  return powers.data();
}

// Below this many steps of s the passes over the value cost less than the
// products with the table.
constexpr uint64_t kFewSteps = 16;

}  // namespace

void BigInt::MultiplyPow5(uint64_t k) {
  if (limbs_.empty()) return;
  uint64_t steps = k / numeric::kPow5PerLimb;
  if (steps < kFewSteps) {
    numeric::MultiplyPow5<4>(&limbs_, k);
    return;
  }
  // The largest powers of the table first: each product is then of a long
  // factor with a short one, never of two long ones.
  const std::vector<Limb>* powers = SquaredPowersOfFive();
  constexpr uint64_t kLargestSteps = uint64_t{1} << (kSquaredPowers - 1);
  std::vector<Limb> product;
  for (; steps >= 2 * kLargestSteps; steps -= kLargestSteps) {
    numeric::Multiply(&product, limbs_, powers[kSquaredPowers - 1]);
    limbs_.swap(product);
  }
  for (size_t j = kSquaredPowers; j-- > 0;) {
    if (((steps >> j) & 1) == 0) continue;
    numeric::Multiply(&product, limbs_, powers[j]);
    limbs_.swap(product);
  }
  numeric::MultiplyPow5<1>(&limbs_, k % numeric::kPow5PerLimb);
}

void BigInt::MultiplyPow10(uint64_t k) {
  MultiplyPow5(k);
  ShiftLeft(k);
}

void BigInt::ShiftLeft(uint64_t k) { numeric::ShiftLeft(&limbs_, k); }

void BigInt::ShiftRight(uint64_t k) { numeric::ShiftRight(&limbs_, k); }

void BigInt::Add(const BigInt& other) { numeric::Add(&limbs_, other.limbs_); }

void BigInt::Subtract(const BigInt& other) { numeric::Subtract(&limbs_, other.limbs_); }

Limb BigInt::DivideSmall(Limb divisor) { return numeric::DivideSmall(&limbs_, divisor); }

BigInt BigInt::Multiply(const BigInt& a, const BigInt& b) {
  BigInt result;
  numeric::Multiply(&result.limbs_, a.limbs_, b.limbs_);
  return result;
}

int BigInt::Compare(const BigInt& a, const BigInt& b) { return numeric::Compare(a.limbs_, b.limbs_); }

void BigInt::Divide(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder) {
  numeric::Divide(a.limbs_, b.limbs_, quotient == nullptr ? nullptr : &quotient->limbs_,
                  remainder == nullptr ? nullptr : &remainder->limbs_);
}

UInt128 BigInt::TopBits(int n, bool* sticky, int64_t* shift) const {
  const int64_t length = BitLength();
  const int64_t s = length > n ? length - n : 0;
  UInt128 top{numeric::BitsAt(limbs_, static_cast<uint64_t>(s) + 64), numeric::BitsAt(limbs_, static_cast<uint64_t>(s))};
  if (n < 128) top = LowBits(top, n);
  if (sticky != nullptr) *sticky = numeric::AnyBitBelow(limbs_, static_cast<uint64_t>(s));
  if (shift != nullptr) *shift = s;
  return top;
}

std::string BigInt::ToDecimal() const {
  std::vector<Limb> work = limbs_;
  std::vector<Limb> chunks;
  chunks.reserve(work.size() * kLimbBits / (3 * kDecimalChunkDigits) + 8);  // 10^c > 2^(3c)
  numeric::ToDecimalChunksSplit(&work, &chunks);
  std::string text(chunks.size() * kDecimalChunkDigits, '0');
  text.resize(numeric::WriteChunksDecimal(chunks, &text[0]));
  return text;
}

}  // namespace inspect

namespace inspect {

BigInt BigIntFromHex(std::string_view digits) {
  constexpr size_t kDigitsPerWord = 15;  // 60 bits: a uint64_t holds them
  if (digits.size() <= kDigitsPerWord) {
    uint64_t value = 0;
    for (const char c : digits) {
      const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value << 4 | static_cast<uint64_t>(d);
    }
    return BigInt(value);
  }
  const size_t lowDigits = digits.size() / 2;
  BigInt high = BigIntFromHex(digits.substr(0, digits.size() - lowDigits));
  high.ShiftLeft(4 * static_cast<uint64_t>(lowDigits));
  high.Add(BigIntFromHex(digits.substr(digits.size() - lowDigits)));
  return high;
}

}  // namespace inspect

namespace inspect {

BigInt BigInt::SquareRootFloor(const BigInt& n) {
  if (n.IsZero()) return n;
  // From a power of two at or above the root, each step stays above it
  // until the quotient no longer lowers it.
  BigInt x(uint64_t{1});
  x.ShiftLeft(static_cast<uint64_t>((n.BitLength() + 1) / 2));
  for (;;) {
    BigInt next;
    Divide(n, x, &next, nullptr);
    next.Add(x);
    next.ShiftRight(1);
    if (Compare(next, x) >= 0) return x;
    x = next;
  }
}

}  // namespace inspect
