// A 128-bit unsigned integer from two 64-bit words: the patterns of every
// format and the wide products of the readers and writers. The i686 build has
// no 128-bit integer type, so the few operations needed are written out here
// once, without a runtime helper.
#pragma once

#include <cstdint>

namespace numeric {

// value = high * 2^64 + low, built with braces: UInt128{high, low}. An
// aggregate on purpose: a constructor makes the i686 engine's code larger.
struct UInt128 {
  uint64_t high = 0;
  uint64_t low = 0;
  friend constexpr bool operator==(const UInt128& a, const UInt128& b) { return a.high == b.high && a.low == b.low; }
  friend constexpr bool operator!=(const UInt128& a, const UInt128& b) { return !(a == b); }
  friend constexpr bool operator<(const UInt128& a, const UInt128& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

// Leading zero bits of a 64-bit word: 64 for 0. Example: CountLeadingZeros(1) -> 63.
constexpr int CountLeadingZeros(uint64_t x) {
  if (x == 0) return 64;
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_clzll(x);
#else
  int n = 0;
  for (int step = 32; step > 0; step >>= 1) {
    if ((x >> (64 - step)) == 0) {
      n += step;
      x <<= step;
    }
  }
  return n;
#endif
}

// The same for a 32-bit word, in one instruction on 32-bit machines too: 32
// for 0. Example: CountLeadingZeros32(1) -> 31.
constexpr int CountLeadingZeros32(uint32_t x) {
  if (x == 0) return 32;
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_clz(x);
#else
  return CountLeadingZeros(x) - 32;
#endif
}

// Trailing zero bits of a 64-bit word: 64 for 0. Example: CountTrailingZeros(8) -> 3.
constexpr int CountTrailingZeros(uint64_t x) {
  if (x == 0) return 64;
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_ctzll(x);
#else
  int n = 0;
  for (; (x & 1) == 0; x >>= 1) ++n;
  return n;
#endif
}

// Trailing zero bits of x: 128 for 0. Example: CountTrailingZeros({1, 0}) -> 64.
inline int CountTrailingZeros(UInt128 x) {
  return x.low != 0 ? CountTrailingZeros(x.low) : 64 + CountTrailingZeros(x.high);
}

// Bits needed to write x: 0 for 0. Example: BitLength({0, 5}) -> 3.
inline int BitLength(UInt128 x) {
  return x.high != 0 ? 128 - CountLeadingZeros(x.high) : 64 - CountLeadingZeros(x.low);
}

// x * 2^k and floor(x / 2^k) for any k >= 0 (bits shifted past either end
// are lost). Example: ShiftLeft({0, 1}, 64) -> {1, 0}.
inline UInt128 ShiftLeft(UInt128 x, int k) {
  if (k >= 128) return {};
  if (k >= 64) return {x.low << (k - 64), 0};
  if (k == 0) return x;
  return {(x.high << k) | (x.low >> (64 - k)), x.low << k};
}
inline UInt128 ShiftRight(UInt128 x, int k) {
  if (k >= 128) return {};
  if (k >= 64) return {0, x.high >> (k - 64)};
  if (k == 0) return x;
  return {x.high >> k, (x.low >> k) | (x.high << (64 - k))};
}

// The low k bits of x (0 <= k <= 128). Example: LowBits({1, 6}, 2) -> {0, 2}.
inline UInt128 LowBits(UInt128 x, int k) {
  if (k >= 128) return x;
  if (k >= 64) return {x.high & ((uint64_t{1} << (k - 64)) - 1), x.low};
  if (k == 0) return {};
  return {0, x.low & ((uint64_t{1} << k) - 1)};
}

// Bit k of x (0 <= k < 128). Example: TestBit({1, 0}, 64) -> true.
inline bool TestBit(UInt128 x, int k) {
  return k >= 64 ? ((x.high >> (k - 64)) & 1) != 0 : ((x.low >> k) & 1) != 0;
}

// 2^k, 0 for k >= 128. Example: PowerOfTwo(65) -> {2, 0}.
inline UInt128 PowerOfTwo(int k) { return ShiftLeft({0, 1}, k); }

// Sums and differences modulo 2^128. Example: Add({0, ~0ull}, {0, 1}) -> {1, 0}.
inline UInt128 Add(UInt128 a, UInt128 b) {
  const uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}
inline UInt128 Subtract(UInt128 a, UInt128 b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

inline bool IsZero(UInt128 x) { return x.high == 0 && x.low == 0; }

// The full 128-bit product of two 64-bit values. Where the compiler has a
// 128-bit type it is one instruction; elsewhere (the i686 build) four 32x32
// products. Example: Multiply64x64(2^63, 4) -> {2, 0}.
inline UInt128 Multiply64x64(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return UInt128{static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
  const uint64_t aLow = static_cast<uint32_t>(a), aHigh = a >> 32;
  const uint64_t bLow = static_cast<uint32_t>(b), bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t highHigh = aHigh * bHigh;
  // Three terms below 2^32 each: the middle sum cannot overflow.
  const uint64_t middle = (lowLow >> 32) + static_cast<uint32_t>(lowHigh) + static_cast<uint32_t>(highLow);
  UInt128 product;
  product.low = (middle << 32) | static_cast<uint32_t>(lowLow);
  product.high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
  return product;
#endif
}

// out[0, na + nb) = a[0, na) * b[0, nb), exactly: unsigned integers as
// arrays of 64-bit words, the lowest first, out apart from a and b.
// Example: a {2^63}, b {4} -> out {0, 2}.
inline void MultiplyWords(const uint64_t* a, int na, const uint64_t* b, int nb, uint64_t* out) {
  for (int i = 0; i < na + nb; ++i) out[i] = 0;
  for (int i = 0; i < na; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < nb; ++j) {
      // (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1: no sum wraps.
      const UInt128 t = Add(Add(Multiply64x64(a[i], b[j]), UInt128{0, out[i + j]}), UInt128{0, carry});
      out[i + j] = t.low;
      carry = t.high;
    }
    out[i + nb] = carry;
  }
}

}  // namespace numeric
