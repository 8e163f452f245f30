// The exact stage of the decimal reader: D = N * 10^E against the midpoint
// M = odd * 2^B, both as big integers. With 10^E = 5^E * 2^E the powers of
// two cancel, so the comparison is N * 5^E * 2^(E-B) against odd, each power
// put on the side where its exponent is positive: no division, no rounding.
#include "decimal_exact.h"

#include <cassert>
#include <cstdint>

#include "digit_scan.h"

using numeric::EightDigitsAt;
using numeric::EightDigitsValue;
using numeric::IsDigitByte;
using numeric::kDigitGroup;
using numeric::kDigitGroupScale;
using numeric::kMaxFastDigits;

namespace {

// Limbs as wide as the machine multiplies natively: 64-bit limbs with a
// 128-bit product where the compiler has one, else 32-bit limbs with a 64-bit
// product (the i686 build: one MUL instruction, no runtime helper).
#if defined(__SIZEOF_INT128__)
using Limb = uint64_t;
using WideLimb = unsigned __int128;
constexpr int kPow5PerLimb = 27;    // 5^27 < 2^64 <= 5^28
constexpr int kDigitsPerLimb = 16;  // two groups of eight digits; 10^16 < 2^64
#else
using Limb = uint32_t;
using WideLimb = uint64_t;
constexpr int kPow5PerLimb = 13;    // 5^13 < 2^32 <= 5^14
constexpr int kDigitsPerLimb = 8;   // one group of eight digits; 10^8 < 2^32
#endif
constexpr int kLimbBits = 8 * sizeof(Limb);

constexpr Limb Power(Limb base, int exponent) { return exponent == 0 ? 1 : base * Power(base, exponent - 1); }
static_assert(Power(5, kPow5PerLimb) > ~Limb{0} / 5, "the largest power of five in a limb");
static_assert(Power(10, kDigitsPerLimb) - 1 <= ~Limb{0} && kDigitsPerLimb % kDigitGroup == 0,
              "a limb holds whole groups of digits");

struct PowerTables {
  Limb pow5[kPow5PerLimb + 1];
  Limb pow10[kDigitsPerLimb + 1];
};
constexpr PowerTables MakePowerTables() {
  PowerTables tables{};
  for (int i = 0; i <= kPow5PerLimb; ++i) tables.pow5[i] = Power(5, i);
  for (int i = 0; i <= kDigitsPerLimb; ++i) tables.pow10[i] = Power(10, i);
  return tables;
}
constexpr PowerTables kPowers = MakePowerTables();

// Sizes. E = q + min(digits, 19) - digits read >= kMinExactQ + 19 -
// kMaxExactDigits. Where E < 0 the larger side is odd * 5^-E < 2^54 * 5^1123
// < 2^2672 (log2 5 <
// 2.33); N itself is below 10^800 < 2^2658 (log2 10 < 3.33). D and M lie
// within a factor 1 +- 2^-59 of each other (M is inside the fast path's
// interval around D), so once the powers of two are in place the two sides
// differ in length by at most a bit. Where E >= 0 both stay near D < 2^1024
// times 2^54. One limb of margin for the top carry.
constexpr int kMaxNegativeE = kMaxExactDigits - kMaxFastDigits - kMinExactQ;
constexpr int kMaxBits = 54 + (kMaxNegativeE * 233 + 99) / 100 + 1;
static_assert((kMaxExactDigits * 333 + 99) / 100 <= kMaxBits, "N fits");
constexpr int kMaxLimbs = (kMaxBits + kLimbBits - 1) / kLimbBits + 1;

// A non-negative integer, lowest limb first; size 0 is zero.
struct BigInteger {
  int size;
  Limb limb[kMaxLimbs];
};

// x = x * factor + addend.
void MultiplyAdd(BigInteger* x, Limb factor, Limb addend) {
  Limb carry = addend;
  for (int i = 0; i < x->size; ++i) {
    const WideLimb n = static_cast<WideLimb>(x->limb[i]) * factor + carry;
    x->limb[i] = static_cast<Limb>(n);
    carry = static_cast<Limb>(n >> kLimbBits);
  }
  if (carry != 0) {
    assert(x->size < kMaxLimbs);
    x->limb[x->size++] = carry;
  }
}

// x = x * 5^k, one limb-sized power at a time.
void MultiplyPow5(BigInteger* x, int k) {
  for (; k >= kPow5PerLimb; k -= kPow5PerLimb) MultiplyAdd(x, kPowers.pow5[kPow5PerLimb], 0);
  if (k > 0) MultiplyAdd(x, kPowers.pow5[k], 0);
}

// x = x * 2^k.
void ShiftLeft(BigInteger* x, int k) {
  if (x->size == 0 || k == 0) return;
  const int whole = k / kLimbBits;
  const int bits = k % kLimbBits;
  const int top = x->size - 1;
  int size = x->size + whole;
  assert(size + (bits != 0) <= kMaxLimbs);
  if (bits == 0) {
    for (int i = top; i >= 0; --i) x->limb[i + whole] = x->limb[i];
  } else {
    const Limb spill = x->limb[top] >> (kLimbBits - bits);
    if (spill != 0) x->limb[size++] = spill;
    for (int i = top; i > 0; --i) {
      x->limb[i + whole] = static_cast<Limb>(x->limb[i] << bits) | (x->limb[i - 1] >> (kLimbBits - bits));
    }
    x->limb[whole] = static_cast<Limb>(x->limb[0] << bits);
  }
  for (int i = 0; i < whole; ++i) x->limb[i] = 0;
  x->size = size;
}

int Compare(const BigInteger& a, const BigInteger& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

void SetUint64(BigInteger* x, uint64_t value) {
  x->size = 0;
  while (value != 0) {
    x->limb[x->size++] = static_cast<Limb>(value);
    value = kLimbBits == 64 ? 0 : value >> (kLimbBits % 64);
  }
}

}  // namespace

int CompareDecimalWithMidpoint(const unsigned char* first, bool pointSeen, int q, uint64_t odd, int binaryExponent) {
  assert(q >= kMinExactQ && q <= kMaxExactQ);
  assert(odd != 0 && odd >> 54 == 0);

  // Step 1: N from the digits, kDigitsPerLimb at a time and eight at a time
  // where they come in groups; past kMaxExactDigits only whether one of
  // them is not zero.
  BigInteger n;
  n.size = 0;
  int digits = 0;  // in N
  bool sticky = false;
  Limb chunk = 0;
  int chunkDigits = 0;
  for (const unsigned char* p = first;;) {
    if (chunkDigits + kDigitGroup <= kDigitsPerLimb && digits + kDigitGroup <= kMaxExactDigits && EightDigitsAt(p)) {
      chunk = chunk * kDigitGroupScale + EightDigitsValue(p);
      p += kDigitGroup;
      digits += kDigitGroup;
      chunkDigits += kDigitGroup;
    } else if (IsDigitByte(*p)) {
      if (digits < kMaxExactDigits) {
        chunk = chunk * 10 + static_cast<Limb>(*p - '0');
        ++digits;
        ++chunkDigits;
      } else {
        sticky |= *p != '0';
      }
      ++p;
    } else if (*p == '.' && !pointSeen) {
      pointSeen = true;
      ++p;
      continue;
    } else {
      break;
    }
    if (chunkDigits == kDigitsPerLimb) {
      MultiplyAdd(&n, kPowers.pow10[kDigitsPerLimb], chunk);
      chunk = 0;
      chunkDigits = 0;
    }
  }
  if (chunkDigits > 0) MultiplyAdd(&n, kPowers.pow10[chunkDigits], chunk);

  // Step 2: the powers of five and of two on the side where they are positive.
  BigInteger m;
  SetUint64(&m, odd);
  // w took the first min(digits, 19) digits; digits stops growing only at
  // kMaxExactDigits.
  const int e = q + (digits < kMaxFastDigits ? digits : kMaxFastDigits) - digits;
  if (e >= 0) {
    MultiplyPow5(&n, e);
  } else {
    MultiplyPow5(&m, -e);
  }
  const int twos = e - binaryExponent;
  if (twos >= 0) {
    ShiftLeft(&n, twos);
  } else {
    ShiftLeft(&m, -twos);
  }

  // Step 3: a dropped non-zero digit breaks a tie upwards (see kMaxExactDigits).
  const int order = Compare(n, m);
  return order == 0 && sticky ? 1 : order;
}
