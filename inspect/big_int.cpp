// Schoolbook arithmetic on 32-bit limbs. Every step's product and carry fit
// a uint64_t: limb * limb + limb + limb < 2^64.
#include "big_int.h"

#include <algorithm>
#include <cstddef>

namespace inspect {

namespace {

// 5^13 = 1220703125 is the largest power of five below 2^32, 10^9 the
// largest power of ten: the chunks the scalings and the decimal digits
// move in.
constexpr uint32_t kPow5Chunk = 1220703125;
constexpr int kPow5ChunkExponent = 13;
constexpr uint32_t kPow10Chunk = 1000000000;
constexpr int kPow10ChunkDigits = 9;

constexpr uint32_t kSmallPow5[kPow5ChunkExponent] = {
    1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625, 48828125, 244140625};
constexpr uint32_t kSmallPow10[kPow10ChunkDigits] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

int LeadingZeros32(uint32_t x) { return CountLeadingZeros(x) - 32; }

}  // namespace

BigInt::BigInt(uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<uint32_t>(value));
    value >>= 32;
  }
}

BigInt::BigInt(UInt128 value) : BigInt(value.low) {
  if (value.high == 0) return;
  limbs_.resize(2, 0);
  limbs_.push_back(static_cast<uint32_t>(value.high));
  limbs_.push_back(static_cast<uint32_t>(value.high >> 32));
  Trim();
}

void BigInt::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

BigInt BigInt::FromDecimal(std::string_view digits) {
  BigInt result;
  result.limbs_.reserve(digits.size() / 9 + 5);
  auto chunkValue = [&digits](size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t k = 0; k < count; ++k) value = value * 10 + static_cast<uint32_t>(digits[at + k] - '0');
    return value;
  };
  // The first size % 36 digits a chunk of nine (or fewer) at a time, then
  // groups of 36: times 10^36 in one chained pass, plus the group's value
  // (below 10^36 < 2^120).
  constexpr size_t kGroupDigits = 4 * kPow10ChunkDigits;
  const size_t head = digits.size() % kGroupDigits;
  size_t i = 0;
  while (i < head) {
    const size_t chunk = (head - i) % kPow10ChunkDigits == 0 ? kPow10ChunkDigits : (head - i) % kPow10ChunkDigits;
    result.MultiplyAdd(chunk == kPow10ChunkDigits ? kPow10Chunk : kSmallPow10[chunk], chunkValue(i, chunk));
    i += chunk;
  }
  for (; i < digits.size(); i += kGroupDigits) {
    UInt128 group;
    for (size_t c = 0; c < 4; ++c) {
      // The member functions hide the 128-bit ones of the same names.
      const UInt128 high = Multiply64x64(group.high, kPow10Chunk);
      const UInt128 low = Multiply64x64(group.low, kPow10Chunk);
      const uint32_t chunk = chunkValue(i + c * kPow10ChunkDigits, kPow10ChunkDigits);
      group = inspect::Add(UInt128{high.low + low.high, low.low}, UInt128{0, chunk});
    }
    result.MultiplyFourTimes(kPow10Chunk);
    result.Add(BigInt(group));
  }
  return result;
}

int64_t BigInt::BitLength() const {
  if (limbs_.empty()) return 0;
  return static_cast<int64_t>(limbs_.size()) * 32 - LeadingZeros32(limbs_.back());
}

uint64_t BigInt::Low64() const {
  uint64_t value = limbs_.empty() ? 0 : limbs_[0];
  if (limbs_.size() > 1) value |= static_cast<uint64_t>(limbs_[1]) << 32;
  return value;
}

void BigInt::MultiplyAdd(uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : limbs_) {
    const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  Trim();
}

void BigInt::MultiplyFourTimes(uint32_t factor) {
  // Four multiplications chained limb by limb: each limb goes through all
  // four before the next one starts, and the four carry chains do not wait
  // on each other.
  constexpr int kChains = 4;
  uint64_t carry[kChains] = {};
  auto step = [&carry, factor](uint64_t x) {
    for (int c = 0; c < kChains; ++c) {
      const uint64_t t = x * factor + carry[c];
      x = static_cast<uint32_t>(t);
      carry[c] = t >> 32;
    }
    return static_cast<uint32_t>(x);
  };
  for (uint32_t& limb : limbs_) limb = step(limb);
  // What the chains still carry comes out as up to four new top limbs.
  for (int extra = 0; extra < kChains; ++extra) limbs_.push_back(step(0));
  Trim();
}

void BigInt::MultiplyPow5(uint64_t k) {
  if (limbs_.empty()) return;
  limbs_.reserve(limbs_.size() + static_cast<size_t>(k * 7257 / 100000) + 2);  // log2(5) / 32 limbs a step
  for (; k >= 4 * kPow5ChunkExponent; k -= 4 * kPow5ChunkExponent) MultiplyFourTimes(kPow5Chunk);
  for (; k >= kPow5ChunkExponent; k -= kPow5ChunkExponent) MultiplyAdd(kPow5Chunk);
  if (k > 0) MultiplyAdd(kSmallPow5[k]);
}

void BigInt::MultiplyPow10(uint64_t k) {
  MultiplyPow5(k);
  ShiftLeft(k);
}

void BigInt::ShiftLeft(uint64_t k) {
  if (limbs_.empty() || k == 0) return;
  const size_t limbShift = static_cast<size_t>(k / 32);
  const int bitShift = static_cast<int>(k % 32);
  if (bitShift != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint32_t next = limb >> (32 - bitShift);
      limb = (limb << bitShift) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), limbShift, 0);
}

void BigInt::ShiftRight(uint64_t k) {
  const uint64_t limbShift = k / 32;
  if (limbShift >= limbs_.size()) {
    limbs_.clear();
    return;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<ptrdiff_t>(limbShift));
  const int bitShift = static_cast<int>(k % 32);
  if (bitShift != 0) {
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint32_t above = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> bitShift) | (above << (32 - bitShift));
    }
  }
  Trim();
}

void BigInt::Add(const BigInt& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    const uint64_t sum = static_cast<uint64_t>(limbs_[i]) + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
    limbs_[i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
    if (carry == 0 && i >= other.limbs_.size()) break;
  }
  if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
}

void BigInt::Subtract(const BigInt& other) {
  uint32_t borrow = 0;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    const uint64_t take = static_cast<uint64_t>(i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
    if (take == 0 && i >= other.limbs_.size()) break;
    borrow = limbs_[i] < take ? 1 : 0;
    limbs_[i] = static_cast<uint32_t>(limbs_[i] - take);
  }
  Trim();
}

uint32_t BigInt::DivideSmall(uint32_t divisor) {
  uint64_t remainder = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    const uint64_t n = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<uint32_t>(n / divisor);
    remainder = n % divisor;
  }
  Trim();
  return static_cast<uint32_t>(remainder);
}

BigInt BigInt::Multiply(const BigInt& a, const BigInt& b) {
  BigInt result;
  if (a.IsZero() || b.IsZero()) return result;
  result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (size_t i = 0; i < a.limbs_.size(); ++i) {
    uint64_t carry = 0;
    const uint64_t ai = a.limbs_[i];
    for (size_t j = 0; j < b.limbs_.size(); ++j) {
      const uint64_t t = ai * b.limbs_[j] + result.limbs_[i + j] + carry;
      result.limbs_[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    result.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
  }
  result.Trim();
  return result;
}

int BigInt::Compare(const BigInt& a, const BigInt& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

// Long division of normalised limbs, one quotient limb a step: the estimate
// from the top two limbs of the remainder over the top limb of the divisor is
// at most two too large once the divisor's top bit is set, and the test
// against the second limb leaves at most one correction for the add-back.
void BigInt::Divide(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder) {
  if (Compare(a, b) < 0) {
    if (remainder != nullptr) *remainder = a;
    if (quotient != nullptr) *quotient = BigInt();
    return;
  }
  if (b.limbs_.size() == 1) {
    BigInt q = a;
    const uint32_t r = q.DivideSmall(b.limbs_[0]);
    if (quotient != nullptr) *quotient = std::move(q);
    if (remainder != nullptr) *remainder = BigInt(uint64_t{r});
    return;
  }

  const int shift = LeadingZeros32(b.limbs_.back());
  BigInt v = b;
  v.ShiftLeft(static_cast<uint64_t>(shift));
  BigInt u = a;
  u.ShiftLeft(static_cast<uint64_t>(shift));
  const size_t n = v.limbs_.size();
  u.limbs_.resize(a.limbs_.size() + 1, 0);  // room for the top limb the shift may add
  const size_t m = u.limbs_.size() - n;
  BigInt q;
  q.limbs_.assign(m, 0);
  std::vector<uint32_t>& un = u.limbs_;
  const std::vector<uint32_t>& vn = v.limbs_;
  const uint64_t base = uint64_t{1} << 32;

  for (size_t j = m; j-- > 0;) {
    const uint64_t top = (static_cast<uint64_t>(un[j + n]) << 32) | un[j + n - 1];
    uint64_t qhat = top / vn[n - 1];
    uint64_t rhat = top % vn[n - 1];
    while (qhat >= base || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= base) break;
    }
    // un[j..j+n] -= qhat * vn.
    uint64_t carry = 0;
    uint32_t borrow = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t product = qhat * vn[i] + carry;
      carry = product >> 32;
      const uint64_t take = static_cast<uint64_t>(static_cast<uint32_t>(product)) + borrow;
      borrow = un[i + j] < take ? 1 : 0;
      un[i + j] = static_cast<uint32_t>(un[i + j] - take);
    }
    const uint64_t take = carry + borrow;
    const bool negative = un[j + n] < take;
    un[j + n] = static_cast<uint32_t>(un[j + n] - take);
    if (negative) {
      // One too many: add the divisor back (the carry out cancels the borrow).
      --qhat;
      uint64_t c = 0;
      for (size_t i = 0; i < n; ++i) {
        const uint64_t t = static_cast<uint64_t>(un[i + j]) + vn[i] + c;
        un[i + j] = static_cast<uint32_t>(t);
        c = t >> 32;
      }
      un[j + n] = static_cast<uint32_t>(un[j + n] + c);
    }
    q.limbs_[j] = static_cast<uint32_t>(qhat);
  }
  if (quotient != nullptr) {
    q.Trim();
    *quotient = std::move(q);
  }
  if (remainder != nullptr) {
    u.limbs_.resize(n);
    u.Trim();
    u.ShiftRight(static_cast<uint64_t>(shift));
    *remainder = std::move(u);
  }
}

UInt128 BigInt::TopBits(int n, bool* sticky, int64_t* shift) const {
  const int64_t length = BitLength();
  const int64_t s = length > n ? length - n : 0;
  // The 64 bits from bit offset upward: three limbs hold them whatever the
  // offset within a limb.
  auto limb = [this](size_t i) -> uint64_t { return i < limbs_.size() ? limbs_[i] : 0; };
  auto word = [&limb](int64_t offset) {
    const size_t index = static_cast<size_t>(offset / 32);
    const int bit = static_cast<int>(offset % 32);
    const uint64_t low = limb(index) | (limb(index + 1) << 32);
    return bit == 0 ? low : (low >> bit) | (limb(index + 2) << (64 - bit));
  };
  UInt128 top{word(s + 64), word(s)};
  if (n < 128) top = LowBits(top, n);
  bool below = false;
  const size_t whole = static_cast<size_t>(s / 32);
  for (size_t i = 0; i < whole && i < limbs_.size() && !below; ++i) below = limbs_[i] != 0;
  const int part = static_cast<int>(s % 32);
  if (!below && part != 0 && whole < limbs_.size()) below = (limbs_[whole] & ((uint32_t{1} << part) - 1)) != 0;
  if (sticky != nullptr) *sticky = below;
  if (shift != nullptr) *shift = s;
  return top;
}

std::string BigInt::ToDecimal() const {
  if (limbs_.empty()) return "0";
  // Chunks of nine digits, lowest first. A pass divides by 10^27 as three
  // divisions by 10^9 chained limb by limb: the three remainder chains do
  // not wait on each other, so the processor overlaps them, and the divisor
  // is a constant the compiler turns into a multiplication.
  constexpr int kChains = 4;
  std::vector<uint32_t> work = limbs_;
  std::vector<uint32_t> chunks;
  chunks.reserve(work.size() * 32 / 29 + kChains);  // 10^9 > 2^29
  size_t size = work.size();
  while (size > 0) {
    uint64_t remainder[kChains] = {};
    for (size_t i = size; i-- > 0;) {
      uint64_t carry = work[i];
      for (int c = 0; c < kChains; ++c) {
        const uint64_t n = (remainder[c] << 32) | carry;
        carry = n / kPow10Chunk;
        remainder[c] = n - carry * kPow10Chunk;
      }
      work[i] = static_cast<uint32_t>(carry);
    }
    for (int c = 0; c < kChains; ++c) chunks.push_back(static_cast<uint32_t>(remainder[c]));
    while (size > 0 && work[size - 1] == 0) --size;
  }
  while (chunks.size() > 1 && chunks.back() == 0) chunks.pop_back();
  std::string text;
  text.reserve(chunks.size() * kPow10ChunkDigits);
  char buffer[kPow10ChunkDigits];
  for (size_t c = chunks.size(); c-- > 0;) {
    uint32_t value = chunks[c];
    for (int k = kPow10ChunkDigits - 1; k >= 0; --k) {
      buffer[k] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    int start = 0;
    if (c + 1 == chunks.size()) {
      while (start < kPow10ChunkDigits - 1 && buffer[start] == '0') ++start;
    }
    text.append(buffer + start, static_cast<size_t>(kPow10ChunkDigits - start));
  }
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
