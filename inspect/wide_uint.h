// A 128-bit unsigned integer from two 64-bit words, for the significands of
// every format: the i686 build has no 128-bit integer type, so the few
// operations the rounding needs are written out here once.
#pragma once

#include <cstdint>

#include "ieee_bits.h"

namespace inspect {

struct UInt128 {
  uint64_t high = 0;
  uint64_t low = 0;
  constexpr UInt128() = default;
  constexpr UInt128(uint64_t highWord, uint64_t lowWord) : high(highWord), low(lowWord) {}
  friend bool operator==(const UInt128& a, const UInt128& b) { return a.high == b.high && a.low == b.low; }
  friend bool operator!=(const UInt128& a, const UInt128& b) { return !(a == b); }
  friend bool operator<(const UInt128& a, const UInt128& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

inline int CountLeadingZeros(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return x == 0 ? 64 : __builtin_clzll(x);
#else
  int n = 0;
  if (x == 0) return 64;
  while ((x >> 63) == 0) {
    x <<= 1;
    ++n;
  }
  return n;
#endif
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
  if (k >= 64) return {x.high & ((uint64_t{1} << (k - 64)) - 1) , x.low};
  if (k == 0) return {};
  return {0, x.low & ((uint64_t{1} << k) - 1)};
}

inline bool TestBit(UInt128 x, int k) {
  return k >= 64 ? ((x.high >> (k - 64)) & 1) != 0 : ((x.low >> k) & 1) != 0;
}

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

// The full 128-bit product of two 64-bit values (the engine's, from 32-bit
// halves). Example: Multiply(2^63, 4) -> {2, 0}.
inline UInt128 Multiply(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  // Where the compiler has a 128-bit type, one instruction does it.
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
  const Product128 product = Multiply64x64(a, b);
  return {product.high, product.low};
#endif
}

}  // namespace inspect
