// Unsigned integers of any size, for the exact paths of the window's reader
// and writer and of the library. One code over two storages: FixedLimbs, a
// fixed array for the window's bounded inputs (no heap), and a growable
// std::vector<Limb> for the library. Every operation is a function template
// over the storage, which needs only size(), data(), resize(n) (new limbs
// zero) and push_back(limb).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "uint128.h"

namespace numeric {

// Limbs as wide as the machine multiplies natively: 64 bits with a 128-bit
// product where the compiler has one, else 32 bits with a 64-bit product
// (the i686 build: one MUL instruction, no runtime helper).
#if defined(__SIZEOF_INT128__)
using Limb = uint64_t;
using WideLimb = unsigned __int128;
#else
using Limb = uint32_t;
using WideLimb = uint64_t;
#endif
constexpr int kLimbBits = 8 * sizeof(Limb);

constexpr Limb LimbPower(Limb base, int exponent) { return exponent == 0 ? 1 : base * LimbPower(base, exponent - 1); }

// The largest powers of five and ten in a limb: the steps the scalings and
// the decimal digits move in. 5^27 < 2^64 <= 5^28, 10^19 < 2^64; 5^13 < 2^32
// <= 5^14, 10^9 < 2^32.
constexpr int kPow5PerLimb = kLimbBits == 64 ? 27 : 13;
constexpr int kDecimalChunkDigits = kLimbBits == 64 ? 19 : 9;
constexpr Limb kDecimalChunk = LimbPower(10, kDecimalChunkDigits);
static_assert(LimbPower(5, kPow5PerLimb) > ~Limb{0} / 5, "the largest power of five in a limb");
static_assert(kDecimalChunk > ~Limb{0} / 10, "the largest power of ten in a limb");

// A fixed-capacity storage: limb[0..count), lowest first.
template <size_t kCapacity>
struct FixedLimbs {
  Limb limb[kCapacity];
  size_t count = 0;
  size_t size() const { return count; }
  Limb* data() { return limb; }
  const Limb* data() const { return limb; }
  void resize(size_t n) {
    assert(n <= kCapacity);
    for (size_t i = count; i < n; ++i) limb[i] = 0;
    count = n;
  }
  void push_back(Limb value) {
    assert(count < kCapacity);
    limb[count++] = value;
  }
};

// Leading zero bits of a limb; 0 is not asked about.
constexpr int LimbLeadingZeros(Limb x) {
  assert(x != 0);
  return CountLeadingZeros(x) - (64 - kLimbBits);
}

// Drops zero limbs from the top, so that size 0 is zero and the top limb of
// any other value is not zero.
template <class Limbs>
void Trim(Limbs* x) {
  size_t n = x->size();
  while (n > 0 && x->data()[n - 1] == 0) --n;
  x->resize(n);
}

// x = value. Example: 2^40 -> one limb {2^40} (two {0, 2^8} on i686).
template <class Limbs>
void SetValue(Limbs* x, uint64_t value) {
  x->resize(0);
  for (; value != 0; value = kLimbBits == 64 ? 0 : value >> (kLimbBits % 64)) x->push_back(static_cast<Limb>(value));
}

// Bits needed to write x: 0 for zero. Example: 255 -> 8.
template <class Limbs>
int64_t BitLength(const Limbs& x) {
  const size_t n = x.size();
  if (n == 0) return 0;
  return static_cast<int64_t>(n) * kLimbBits - LimbLeadingZeros(x.data()[n - 1]);
}

// -1, 0 or +1 as a is below, equal to or above b (both trimmed).
template <class A, class B>
int Compare(const A& a, const B& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;) {
    if (a.data()[i] != b.data()[i]) return a.data()[i] < b.data()[i] ? -1 : 1;
  }
  return 0;
}

// x = x * factor^kChains + addend, in one pass: each limb goes through the
// kChains multiplications before the next one starts, and the carry chains
// do not wait on each other (four suit the library's long values; the
// window takes one, the smallest code). Limbs are digits of base 2^B, or of
// kBase where it is not 0 (the window's writer keeps decimal chunks of 10^9
// and doubles them): then one chain, a factor at most kBase and an addend
// below it, kBase within 32 bits (why that fits: docs/numeric.md).
// Example: 12, factor 10, addend 3 -> 123 with one chain, 12003 with three.
template <int kChains, uint64_t kBase = 0, class Limbs>
void MultiplyAddChained(Limbs* x, Limb factor, Limb addend) {
  static_assert(kBase <= 0xFFFFFFFFu && (kBase == 0 || kChains == 1), "a product in base kBase fits 64 bits");
  assert(kBase == 0 || (factor <= kBase && addend < kBase));
  Limb carry[kChains] = {};
  carry[kChains - 1] = addend;
  auto step = [&carry, factor](Limb value) {
    for (int c = 0; c < kChains; ++c) {
      const WideLimb product = static_cast<WideLimb>(value) * factor + carry[c];
      if (kBase == 0) {
        value = static_cast<Limb>(product);
        carry[c] = static_cast<Limb>(product >> kLimbBits);
      } else {
        const uint64_t narrow = static_cast<uint64_t>(product);
        value = static_cast<Limb>(narrow % kBase);
        carry[c] = static_cast<Limb>(narrow / kBase);
      }
    }
    return value;
  };
  const size_t n = x->size();
  for (size_t i = 0; i < n; ++i) x->data()[i] = step(x->data()[i]);
  if (kChains == 1) {
    if (carry[0] != 0) x->push_back(carry[0]);
    return;
  }
  // What the chains still carry comes out as up to kChains new top limbs.
  x->resize(n + kChains);
  for (int extra = 0; extra < kChains; ++extra) x->data()[n + extra] = step(0);
  Trim(x);
}

// x = x * factor + addend. Example: 12, factor 10, addend 3 -> 123.
template <class Limbs>
void MultiplyAdd(Limbs* x, Limb factor, Limb addend) {
  MultiplyAddChained<1>(x, factor, addend);
}

// x = x * 5^k, the largest power in a limb at a time, kChains of them a pass.
// Example: 3, k 2 -> 75.
template <int kChains, class Limbs>
void MultiplyPow5(Limbs* x, uint64_t k) {
  constexpr Limb kLimbPow5 = LimbPower(5, kPow5PerLimb);
  struct Powers {
    Limb of5[kPow5PerLimb];
  };
  constexpr Powers kPowers = [] {
    Powers powers{};
    for (int i = 0; i < kPow5PerLimb; ++i) powers.of5[i] = LimbPower(5, i);
    return powers;
  }();
  if (x->size() == 0) return;
  for (; k >= kChains * kPow5PerLimb; k -= kChains * kPow5PerLimb) MultiplyAddChained<kChains>(x, kLimbPow5, 0);
  for (; k >= kPow5PerLimb; k -= kPow5PerLimb) MultiplyAdd(x, kLimbPow5, 0);
  if (k > 0) MultiplyAdd(x, kPowers.of5[k], 0);
}

// x = x * 2^k. Example: 3, k 70 -> 3 * 2^70.
template <class Limbs>
void ShiftLeft(Limbs* x, uint64_t k) {
  const size_t n = x->size();
  if (n == 0 || k == 0) return;
  const size_t whole = static_cast<size_t>(k / kLimbBits);
  const int bits = static_cast<int>(k % kLimbBits);
  const Limb spill = bits == 0 ? 0 : x->data()[n - 1] >> (kLimbBits - bits);
  x->resize(n + whole + (spill != 0));
  Limb* limb = x->data();
  if (bits == 0) {
    for (size_t i = n; i-- > 0;) limb[i + whole] = limb[i];
  } else {
    if (spill != 0) limb[n + whole] = spill;
    for (size_t i = n - 1; i > 0; --i) {
      limb[i + whole] = static_cast<Limb>(limb[i] << bits) | (limb[i - 1] >> (kLimbBits - bits));
    }
    limb[whole] = static_cast<Limb>(limb[0] << bits);
  }
  for (size_t i = 0; i < whole; ++i) limb[i] = 0;
}

// x = floor(x / 2^k). Example: 13, k 2 -> 3.
template <class Limbs>
void ShiftRight(Limbs* x, uint64_t k) {
  const size_t n = x->size();
  const uint64_t whole = k / kLimbBits;
  if (whole >= n) {
    x->resize(0);
    return;
  }
  const int bits = static_cast<int>(k % kLimbBits);
  Limb* limb = x->data();
  const size_t kept = n - static_cast<size_t>(whole);
  for (size_t i = 0; i < kept; ++i) {
    const Limb low = limb[i + whole];
    const Limb above = bits == 0 || i + 1 >= kept ? 0 : static_cast<Limb>(limb[i + whole + 1] << (kLimbBits - bits));
    limb[i] = (low >> bits) | above;
  }
  x->resize(kept);
  Trim(x);
}

// x += y. Limbs are digits of base 2^B, or of kBase where it is not 0 (the
// decimal chunks of decimal_chunks.h, two of which may overflow a limb).
// Example: 2^64 - 1 plus 1 -> 2^64.
template <Limb kBase = 0, class Limbs, class Other>
void Add(Limbs* x, const Other& y) {
  const size_t m = y.size();
  if (x->size() < m) x->resize(m);
  const size_t n = x->size();
  Limb* limb = x->data();
  Limb carry = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i >= m && carry == 0) return;
    const Limb other = i < m ? y.data()[i] : 0;
    if (kBase == 0) {
      const Limb sum = static_cast<Limb>(limb[i] + other);
      const Limb next = static_cast<Limb>(sum + carry);
      carry = (sum < other) | (next < sum);
      limb[i] = next;
    } else {
      // What is left to the base decides the carry without a sum that could overflow.
      const Limb room = static_cast<Limb>(kBase - other - carry);
      const Limb next = limb[i] >= room ? static_cast<Limb>(limb[i] - room) : static_cast<Limb>(limb[i] + other + carry);
      carry = limb[i] >= room;
      limb[i] = next;
    }
  }
  if (carry != 0) x->push_back(carry);
}

// x -= y, y at most x; limbs of base 2^B or kBase, as for Add.
// Example: 2^64 minus 1 -> 2^64 - 1.
template <Limb kBase = 0, class Limbs, class Other>
void Subtract(Limbs* x, const Other& y) {
  const size_t m = y.size();
  const size_t n = x->size();
  assert(m <= n);
  Limb* limb = x->data();
  Limb borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i >= m && borrow == 0) break;
    const Limb other = i < m ? y.data()[i] : 0;
    const Limb difference = static_cast<Limb>(limb[i] - other);
    const Limb next = static_cast<Limb>(difference - borrow);
    const Limb owed = (limb[i] < other) | (difference < borrow);
    limb[i] = kBase != 0 && owed != 0 ? static_cast<Limb>(next + kBase) : next;
    borrow = owed;
  }
  assert(borrow == 0);
  Trim(x);
}

// Division of a two-limb number by one limb through a reciprocal: two
// multiplications in place of the runtime's division of a double limb
// (Moller and Granlund, "Improved division by invariant integers", 2011,
// algorithm 4).
struct LimbDivisor {
  Limb divisor;     // normalised: top bit set
  Limb reciprocal;  // floor((2^(2B) - 1) / divisor) - 2^B
  int shift;        // the divisor asked for is divisor >> shift
};

constexpr LimbDivisor MakeLimbDivisor(Limb d) {
  const int shift = LimbLeadingZeros(d);
  const Limb normal = static_cast<Limb>(d << shift);
  const Limb reciprocal = static_cast<Limb>(~WideLimb{0} / normal - (WideLimb{1} << kLimbBits));
  return LimbDivisor{normal, reciprocal, shift};
}

// (high * 2^B + low) / divisor, high below the divisor; *remainder gets the rest.
inline Limb DivideTwoLimbs(Limb high, Limb low, const LimbDivisor& d, Limb* remainder) {
  assert(high < d.divisor);
  const WideLimb estimate = static_cast<WideLimb>(d.reciprocal) * high + ((static_cast<WideLimb>(high) << kLimbBits) | low);
  Limb quotient = static_cast<Limb>((estimate >> kLimbBits) + 1);
  Limb rest = static_cast<Limb>(low - quotient * d.divisor);
  // Often one too large, unpredictably: a mask, not a branch.
  const Limb over = static_cast<Limb>(0) - static_cast<Limb>(rest > static_cast<Limb>(estimate));
  quotient = static_cast<Limb>(quotient + over);
  rest = static_cast<Limb>(rest + (over & d.divisor));
  if (rest >= d.divisor) {
    ++quotient;
    rest = static_cast<Limb>(rest - d.divisor);
  }
  *remainder = rest;
  return quotient;
}

// One step of x / divisor from the top: the quotient limb of
// remainder * 2^B + limb, the remainder in place (both as asked, unshifted).
inline Limb DivideStep(Limb limb, const LimbDivisor& d, Limb* remainder) {
  const int s = d.shift;
  const Limb high = s == 0 ? *remainder : static_cast<Limb>((*remainder << s) | (limb >> (kLimbBits - s)));
  const Limb quotient = DivideTwoLimbs(high, static_cast<Limb>(limb << s), d, remainder);
  *remainder >>= s;
  return quotient;
}

// x = floor(x / divisor), divisor > 0; returns the remainder.
// Example: 1234567, divisor 1000 -> 1234, returns 567.
template <class Limbs>
Limb DivideSmall(Limbs* x, Limb divisor) {
  assert(divisor != 0);
  const LimbDivisor d = MakeLimbDivisor(divisor);
  Limb remainder = 0;
  for (size_t i = x->size(); i-- > 0;) x->data()[i] = DivideStep(x->data()[i], d, &remainder);
  Trim(x);
  return remainder;
}

// The decimal chunks of x (each below kDecimalChunk, lowest first, at least
// one; the top one not zero unless x is zero): x written in base 10^19 (10^9
// on i686). A pass divides by kChains chunks chained limb by limb, so the
// remainder chains overlap (four suit the library's long values, the window
// takes one). x is used up. Example: 10^19 + 5 -> {5, 1}.
template <int kChains, class Limbs, class Chunks>
void ToDecimalChunks(Limbs* x, Chunks* chunks) {
  const LimbDivisor d = MakeLimbDivisor(kDecimalChunk);
  chunks->resize(0);
  while (x->size() > 0) {
    Limb remainder[kChains] = {};
    for (size_t i = x->size(); i-- > 0;) {
      Limb carry = x->data()[i];
      for (int c = 0; c < kChains; ++c) carry = DivideStep(carry, d, &remainder[c]);
      x->data()[i] = carry;
    }
    for (int c = 0; c < kChains; ++c) chunks->push_back(remainder[c]);
    Trim(x);
  }
  Trim(chunks);
  if (chunks->size() == 0) chunks->resize(1);
}

// x += y * 2^(B * k). Example: 1 plus 1 shifted one limb -> 2^B + 1.
template <class Limbs, class Other>
void AddShifted(Limbs* x, const Other& y, size_t k) {
  const size_t m = y.size();
  if (m == 0) return;
  if (x->size() < k + m) x->resize(k + m);
  const size_t n = x->size();
  Limb* limb = x->data();
  Limb carry = 0;
  for (size_t i = 0; k + i < n; ++i) {
    if (i >= m && carry == 0) return;
    const Limb other = i < m ? y.data()[i] : 0;
    const Limb sum = static_cast<Limb>(limb[k + i] + other);
    const Limb next = static_cast<Limb>(sum + carry);
    carry = (sum < other) | (next < sum);
    limb[k + i] = next;
  }
  if (carry != 0) x->push_back(carry);
}

// Below this many limbs in the shorter factor, schoolbook multiplication
// beats splitting.
constexpr size_t kKaratsubaLimbs = 40;

// out = a[0..n) * b[0..m), trimmed; out is neither factor. Schoolbook for
// short factors; otherwise Karatsuba's three half-size products (a = a1 *
// 2^(Bh) + a0, likewise b: a0 b0, a1 b1 and (a0 + a1)(b0 + b1)), or, for a
// factor less than half the other's length, two products of the long one's
// halves. With kBase (not 0) the limbs are digits of that base, multiplied
// by schoolbook only: a * b + limb + carry stays below kBase * 2^B as long
// as kBase^2 + 2 kBase does (the decimal chunks, 10^19 or 10^9).
template <Limb kBase = 0, class Limbs>
void MultiplyLimbs(Limbs* out, const Limb* a, size_t n, const Limb* b, size_t m) {
  while (n > 0 && a[n - 1] == 0) --n;
  while (m > 0 && b[m - 1] == 0) --m;
  if (n < m) {
    const Limb* t = a;
    a = b;
    b = t;
    const size_t u = n;
    n = m;
    m = u;
  }
  out->resize(0);
  if (m == 0) return;
  if (kBase != 0 || m < kKaratsubaLimbs) {
    constexpr LimbDivisor base = MakeLimbDivisor(kBase != 0 ? kBase : 1);
    out->resize(n + m);
    Limb* limb = out->data();
    for (size_t i = 0; i < m; ++i) {
      const Limb bi = b[i];
      Limb carry = 0;
      for (size_t j = 0; j < n; ++j) {
        const WideLimb t = static_cast<WideLimb>(a[j]) * bi + limb[i + j] + carry;
        if (kBase == 0) {
          limb[i + j] = static_cast<Limb>(t);
          carry = static_cast<Limb>(t >> kLimbBits);
        } else {
          Limb rest = static_cast<Limb>(t >> kLimbBits);
          carry = DivideStep(static_cast<Limb>(t), base, &rest);
          limb[i + j] = rest;
        }
      }
      limb[i + n] = carry;
    }
    Trim(out);
    return;
  }
  const size_t h = (n + 1) / 2;
  if (m <= h) {
    Limbs high;
    MultiplyLimbs(out, a, h, b, m);
    MultiplyLimbs(&high, a + h, n - h, b, m);
    AddShifted(out, high, h);
    return;
  }
  // s = x[0..h) + x[h..length), length - h at most h.
  auto sum = [h](const Limb* x, size_t length, Limbs* s) {
    s->resize(0);
    Limb carry = 0;
    for (size_t i = 0; i < h; ++i) {
      const Limb other = h + i < length ? x[h + i] : 0;
      const Limb low = static_cast<Limb>(x[i] + other);
      const Limb next = static_cast<Limb>(low + carry);
      carry = (low < other) | (next < low);
      s->push_back(next);
    }
    if (carry != 0) s->push_back(carry);
    Trim(s);
  };
  Limbs high, middle, sumA, sumB;
  MultiplyLimbs(out, a, h, b, h);
  MultiplyLimbs(&high, a + h, n - h, b + h, m - h);
  sum(a, n, &sumA);
  sum(b, m, &sumB);
  MultiplyLimbs(&middle, sumA.data(), sumA.size(), sumB.data(), sumB.size());
  Subtract(&middle, *out);
  Subtract(&middle, high);
  AddShifted(out, middle, h);
  AddShifted(out, high, 2 * h);
  Trim(out);
}

// out = a * b; out is neither a nor b. Example: 2^64 * 2^64 -> 2^128.
template <class Limbs, class A, class B>
void Multiply(Limbs* out, const A& a, const B& b) {
  MultiplyLimbs(out, a.data(), a.size(), b.data(), b.size());
}

// quotient = floor(a / b), remainder = a - quotient * b, b not zero; either
// may be nullptr; a scratch copy of a and b in the storage Limbs. Long
// division of normalised limbs, one quotient limb a step: an estimate from
// the top limbs, lowered by a test against the divisor's second limb, then
// at most one add-back (why: docs/numeric.md).
// Example: 100 / 7 -> 14, remainder 2.
template <class Limbs>
void Divide(const Limbs& a, const Limbs& b, Limbs* quotient, Limbs* remainder) {
  assert(b.size() != 0);
  if (Compare(a, b) < 0) {
    if (remainder != nullptr) *remainder = a;
    if (quotient != nullptr) quotient->resize(0);
    return;
  }
  if (b.size() == 1) {
    Limbs q = a;
    const Limb r = DivideSmall(&q, b.data()[0]);
    if (remainder != nullptr) SetValue(remainder, r);
    if (quotient != nullptr) *quotient = q;
    return;
  }
  const int shift = LimbLeadingZeros(b.data()[b.size() - 1]);
  Limbs v = b;
  ShiftLeft(&v, static_cast<uint64_t>(shift));
  Limbs u = a;
  ShiftLeft(&u, static_cast<uint64_t>(shift));
  const size_t n = v.size();
  u.resize(a.size() + 1);  // room for the top limb the shift may add
  const size_t m = u.size() - n;
  Limbs q;
  q.resize(0);
  q.resize(m);
  Limb* un = u.data();
  const Limb* vn = v.data();
  const LimbDivisor top = MakeLimbDivisor(vn[n - 1]);  // normalised already: shift 0

  for (size_t j = m; j-- > 0;) {
    // The estimate qhat of the top two limbs over vn[n - 1], at most the
    // limb's largest value, lowered while the second limb shows it too large.
    Limb qhat;
    Limb rhat;
    bool rhatFits = true;  // rhat < 2^B
    if (un[j + n] >= vn[n - 1]) {
      qhat = ~Limb{0};
      const WideLimb r = ((static_cast<WideLimb>(un[j + n]) << kLimbBits) | un[j + n - 1]) -
                         static_cast<WideLimb>(qhat) * vn[n - 1];
      rhatFits = (r >> kLimbBits) == 0;
      rhat = static_cast<Limb>(r);
    } else {
      qhat = DivideTwoLimbs(un[j + n], un[j + n - 1], top, &rhat);
    }
    while (rhatFits && static_cast<WideLimb>(qhat) * vn[n - 2] > ((static_cast<WideLimb>(rhat) << kLimbBits) | un[j + n - 2])) {
      --qhat;
      const Limb before = rhat;
      rhat = static_cast<Limb>(rhat + vn[n - 1]);
      rhatFits = rhat >= before;
    }
    // un[j..j+n] -= qhat * vn; carry is what the next limb still owes (the
    // product's high limb and the borrow: at most 2^B - 1, since the high
    // limb reaches 2^B - 1 only with a low limb of zero).
    Limb carry = 0;
    for (size_t i = 0; i < n; ++i) {
      const WideLimb product = static_cast<WideLimb>(qhat) * vn[i] + carry;
      const Limb low = static_cast<Limb>(product);
      carry = static_cast<Limb>(static_cast<Limb>(product >> kLimbBits) + (un[i + j] < low));
      un[i + j] = static_cast<Limb>(un[i + j] - low);
    }
    const bool negative = un[j + n] < carry;
    un[j + n] = static_cast<Limb>(un[j + n] - carry);
    if (negative) {
      // One too many: add the divisor back (the carry out cancels the borrow).
      --qhat;
      Limb c = 0;
      for (size_t i = 0; i < n; ++i) {
        const Limb sum = static_cast<Limb>(un[i + j] + vn[i]);
        const Limb next = static_cast<Limb>(sum + c);
        c = (sum < vn[i]) | (next < sum);
        un[i + j] = next;
      }
      un[j + n] = static_cast<Limb>(un[j + n] + c);
    }
    q.data()[j] = qhat;
  }
  if (quotient != nullptr) {
    Trim(&q);
    *quotient = q;
  }
  if (remainder != nullptr) {
    u.resize(n);
    Trim(&u);
    ShiftRight(&u, static_cast<uint64_t>(shift));
    *remainder = u;
  }
}

// The decimal chunks of x, as ToDecimalChunks writes them, for long values:
// x splits at a power 10^(19 * 2^j) (10^(9 * 2^j) on i686) near its square
// root, quotient and remainder each written the same way, down to values of
// kDirectLimbs, written directly. With the long division underneath this
// costs about as many limb products as the chained passes do divisions, and
// a product is several times cheaper. x is used up.
// Example: 10^38 + 7 -> {7, 0, 1}.
template <class Limbs, class Chunks>
void ToDecimalChunksSplit(Limbs* x, Chunks* chunks) {
  constexpr size_t kDirectLimbs = 24;
  if (x->size() <= kDirectLimbs) {
    ToDecimalChunks<4>(x, chunks);
    return;
  }
  // powers[j] = 10^(c * 2^j), c the chunk's digits, up to the first whose
  // square is sure to exceed x: a power of b bits is at least 2^(b - 1), its
  // square at least 2^(2b - 2). That square is not needed (2^48 chunks are
  // more than any memory holds).
  constexpr size_t kMostLevels = 48;
  Limbs powers[kMostLevels];
  size_t split = 0;
  SetValue(&powers[0], kDecimalChunk);
  while (BitLength(*x) > 2 * BitLength(powers[split]) - 2) {
    assert(split + 2 < kMostLevels);
    Multiply(&powers[split + 1], powers[split], powers[split]);
    ++split;
  }
  const size_t top = split + 1;  // x < powers[top]
  chunks->resize(0);
  chunks->resize(size_t{1} << top);
  // Writes the 2^level chunks of value < powers[level] from offset on.
  struct Writer {
    const Limbs* powers;
    Chunks* chunks;
    void Write(Limbs* value, size_t level, size_t offset) {
      if (value->size() <= kDirectLimbs) {
        Chunks direct;
        ToDecimalChunks<4>(value, &direct);
        for (size_t i = 0; i < direct.size(); ++i) chunks->data()[offset + i] = direct.data()[i];
        return;
      }
      Limbs quotient, remainder;
      Divide(*value, powers[level - 1], &quotient, &remainder);
      Write(&remainder, level - 1, offset);
      Write(&quotient, level - 1, offset + (size_t{1} << (level - 1)));
    }
  };
  Writer{powers, chunks}.Write(x, top, 0);
  x->resize(0);
  Trim(chunks);
  if (chunks->size() == 0) chunks->resize(1);
}

// The 64 bits of x from bit offset upward (bits past the top are zero).
template <class Limbs>
uint64_t BitsAt(const Limbs& x, uint64_t offset) {
  uint64_t word = 0;
  for (int got = 0; got < 64;) {
    const uint64_t at = offset + static_cast<uint64_t>(got);
    const size_t index = static_cast<size_t>(at / kLimbBits);
    if (index >= x.size()) break;
    const int bit = static_cast<int>(at % kLimbBits);
    word |= static_cast<uint64_t>(x.data()[index] >> bit) << got;
    got += kLimbBits - bit;
  }
  return word;
}

// Whether a bit of x below bit k is set.
template <class Limbs>
bool AnyBitBelow(const Limbs& x, uint64_t k) {
  const size_t whole = static_cast<size_t>(k / kLimbBits);
  for (size_t i = 0; i < whole && i < x.size(); ++i) {
    if (x.data()[i] != 0) return true;
  }
  const int part = static_cast<int>(k % kLimbBits);
  return part != 0 && whole < x.size() && (x.data()[whole] & ((Limb{1} << part) - 1)) != 0;
}

}  // namespace numeric
