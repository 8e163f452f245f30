// The IEEE operations. Every operand is taken apart into sign, integer
// significand and power of two; the operation is done exactly on one, two or
// four 64-bit words, as the precision needs, or, for a quotient or a root,
// to three bits past the precision with the rest summed up as a sticky flag;
// then the one rounding of the library makes the pattern and the flags
// (RoundNormalWord or RoundNormalWide for a normal result of a format of one
// or two words, RoundBinaryValue for everything else). Sums, products and
// fused multiply-adds of normal operands, nearly all of them, are read
// straight from the fields with one test for the rest; specials (zeros,
// infinities, NaNs) are settled by the tables below.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

// GCC would pair a pattern's two words in a vector register where paths
// meet, through memory: two 8-byte stores read back by one 16-byte load,
// which stalls. The operations keep them in general registers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif
#include "big_int.h"
#include "binary_value.h"
#include "inspect.h"

// The rare cases stay out of line, so that the common path is short; the
// common path's shared steps stay in line in each of its entries, except in
// a build for size (the page's module), which leaves that to the compiler.
#if defined(__GNUC__) || defined(__clang__)
#define QUENVAR_NOINLINE __attribute__((noinline))
#else
#define QUENVAR_NOINLINE
#endif
#if (defined(__GNUC__) || defined(__clang__)) && !defined(__OPTIMIZE_SIZE__)
#define QUENVAR_INLINE inline __attribute__((always_inline))
#else
#define QUENVAR_INLINE inline
#endif

namespace inspect {

namespace {

// ---------------------------------------------------------------- the format's layout

// What the operations read off a format's description, worked out once per
// format. ieeeLayout: sign, infinities, IEEE NaNs, subnormals and no pad
// bits, so that the top exponent field alone marks the specials; oneWord:
// such a format of at most 64 bits with an implicit leading bit, whose
// normal results take the one-word rounding.
struct Shape {
  bool ieeeLayout = false;
  bool oneWord = false;
  bool explicitIntegerBit = false;
  int fractionBits = 0;
  int storedBits = 0;  // stored significand bits: fractionBits, + 1 for x87
  int signBit = 0;
  uint32_t maxBiased = 0;
  int64_t bias = 0;
  int64_t emin = 0;
  int64_t emax = 0;
};

Shape ShapeFrom(const Format& format) {
  Shape shape;
  shape.ieeeLayout = format.hasSign && format.hasInfinity && format.hasSubnormals &&
                     format.nan == NaNEncoding::kIeee && format.padBits == 0;
  shape.oneWord = shape.ieeeLayout && format.widthBits <= 64 && !format.explicitIntegerBit;
  shape.explicitIntegerBit = format.explicitIntegerBit;
  shape.fractionBits = FormatFractionBits(format);
  shape.storedBits = shape.fractionBits + (format.explicitIntegerBit ? 1 : 0);
  // Otherwise two words, with the sign and the exponent in the high one.
  shape.ieeeLayout = shape.ieeeLayout && (shape.oneWord || shape.storedBits >= 64);
  shape.signBit = format.exponentBits + shape.storedBits;
  shape.maxBiased = (uint32_t{1} << format.exponentBits) - 1;
  shape.bias = FormatBias(format);
  shape.emin = FormatEmin(format);
  shape.emax = FormatEmax(format);
  return shape;
}

// The shapes of kFormats, in its order (kFormats is constant data, ready
// before this table is made).
const std::array<Shape, kFormatCount> kShapes = [] {
  std::array<Shape, kFormatCount> shapes;
  for (int i = 0; i < kFormatCount; ++i) shapes[i] = ShapeFrom(kFormats[i]);
  return shapes;
}();
const Shape kGeneralShape;

// Whether the description is one of kFormats, at index format.id.
inline bool IsListed(const Format& format) {
  const int id = static_cast<int>(format.id);
  return id >= 0 && id < kFormatCount && &format == &kFormats[id];
}

// The shape of one of kFormats; any other description gets one that sends
// every operand and result the general way.
inline const Shape& ShapeOf(const Format& format) {
  return IsListed(format) ? kShapes[static_cast<int>(format.id)] : kGeneralShape;
}

// ---------------------------------------------------------------- words

// The operations work on the narrowest of three words that holds their
// exact result: one 64-bit word, UInt128, or UInt256 here (a product of two
// binary128 significands, and an fma on it). Each word type has the same
// few operations below, so that one algorithm serves all three.
struct UInt256 {
  UInt128 high;
  UInt128 low;
};

inline UInt128 Or(UInt128 a, UInt128 b) { return {a.high | b.high, a.low | b.low}; }

inline int Length(uint64_t x) { return 64 - CountLeadingZeros(x); }
inline int Length(UInt128 x) { return BitLength(x); }
inline int Length(const UInt256& x) { return IsZero(x.high) ? BitLength(x.low) : 128 + BitLength(x.high); }

template <typename Word> constexpr int kWordBits = 0;
template <> constexpr int kWordBits<uint64_t> = 64;
template <> constexpr int kWordBits<UInt256> = 256;

// x * 2^k and floor(x / 2^k) for 0 <= k < the word's bits.
inline uint64_t Lift(uint64_t x, int k) { return x << k; }
#if defined(__SIZEOF_INT128__)
// Where the compiler has a 128-bit integer, its shifts have no branches.
using Native128 = unsigned __int128;
inline Native128 ToNative(UInt128 x) { return (static_cast<Native128>(x.high) << 64) | x.low; }
inline UInt128 FromNative(Native128 x) { return {static_cast<uint64_t>(x >> 64), static_cast<uint64_t>(x)}; }
#else
// Without it the two-word sums run on UInt128 (see TwoWords below).
template <> constexpr int kWordBits<UInt128> = 128;
inline UInt128 Lift(UInt128 x, int k) { return ShiftLeft(x, k); }
#endif
inline UInt256 Lift(const UInt256& x, int k) {
  if (k >= 128) return {ShiftLeft(x.low, k - 128), UInt128{}};
  if (k == 0) return x;
  return {Or(ShiftLeft(x.high, k), ShiftRight(x.low, 128 - k)), ShiftLeft(x.low, k)};
}
inline UInt256 Drop(const UInt256& x, int k) {
  if (k >= 128) return {UInt128{}, ShiftRight(x.high, k - 128)};
  if (k == 0) return x;
  return {ShiftRight(x.high, k), Or(ShiftRight(x.low, k), ShiftLeft(x.high, 128 - k))};
}

// floor(x / 2^k) with the bits dropped folded into the lowest bit kept
// ("jammed"), for 0 <= k < the word's bits.
inline uint64_t DropJammed(uint64_t x, int k) {
  return (x >> k) | ((x & ((uint64_t{1} << k) - 1)) != 0 ? 1 : 0);
}
#if !defined(__SIZEOF_INT128__)
inline UInt128 DropJammed(UInt128 x, int k) {
  UInt128 kept = ShiftRight(x, k);
  kept.low |= IsZero(LowBits(x, k)) ? 0 : 1;
  return kept;
}
#endif
inline bool Less(uint64_t a, uint64_t b) { return a < b; }
#if !defined(__SIZEOF_INT128__)
inline bool Less(UInt128 a, UInt128 b) { return a < b; }
#endif
inline bool Less(const UInt256& a, const UInt256& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

inline UInt256 DropJammed(const UInt256& x, int k) {
  UInt256 kept = Drop(x, k);
  kept.low.low |= Less(Lift(kept, k), x) ? 1 : 0;
  return kept;
}

inline uint64_t Sum(uint64_t a, uint64_t b) { return a + b; }
#if !defined(__SIZEOF_INT128__)
inline UInt128 Sum(UInt128 a, UInt128 b) { return Add(a, b); }
#endif
inline UInt256 Sum(const UInt256& a, const UInt256& b) {
  const UInt128 low = Add(a.low, b.low);
  return {Add(Add(a.high, b.high), UInt128{0, static_cast<uint64_t>(low < a.low)}), low};
}
inline uint64_t Difference(uint64_t a, uint64_t b) { return a - b; }
#if !defined(__SIZEOF_INT128__)
inline UInt128 Difference(UInt128 a, UInt128 b) { return Subtract(a, b); }
#endif
inline UInt256 Difference(const UInt256& a, const UInt256& b) {
  return {Subtract(Subtract(a.high, b.high), UInt128{0, static_cast<uint64_t>(a.low < b.low)}), Subtract(a.low, b.low)};
}

// Not every build divides or roots in every width: some of these stay unused.
[[maybe_unused]] inline bool IsNil(uint64_t x) { return x == 0; }
#if !defined(__SIZEOF_INT128__)
[[maybe_unused]] inline bool IsNil(UInt128 x) { return IsZero(x); }
#endif
[[maybe_unused]] inline bool IsNil(const UInt256& x) { return IsZero(x.high) && IsZero(x.low); }

inline UInt256 Widen(UInt128 x) { return {UInt128{}, x}; }

// pick ? a : b by masks, not by a branch, for choices that are as good as
// random (which operand is larger, whether the signs agree).
inline uint64_t Select(bool pick, uint64_t a, uint64_t b) { return b ^ ((a ^ b) & (uint64_t{0} - pick)); }
inline int64_t Select(bool pick, int64_t a, int64_t b) {
  return static_cast<int64_t>(Select(pick, static_cast<uint64_t>(a), static_cast<uint64_t>(b)));
}
inline UInt128 Select(bool pick, UInt128 a, UInt128 b) {
  return {Select(pick, a.high, b.high), Select(pick, a.low, b.low)};
}
inline UInt256 Select(bool pick, const UInt256& a, const UInt256& b) {
  return {Select(pick, a.high, b.high), Select(pick, a.low, b.low)};
}

// The two-word sums run on the compiler's 128-bit integer where there is
// one (its additions, shifts and comparisons are a few instructions each),
// else on UInt128.
#if defined(__SIZEOF_INT128__)
template <> constexpr int kWordBits<Native128> = 128;
inline int Length(Native128 x) { return Length(FromNative(x)); }
inline Native128 Lift(Native128 x, int k) { return x << k; }
inline Native128 DropJammed(Native128 x, int k) {
  return (x >> k) | ((x & ((static_cast<Native128>(1) << k) - 1)) != 0 ? 1 : 0);
}
inline bool Less(Native128 a, Native128 b) { return a < b; }
inline Native128 Sum(Native128 a, Native128 b) { return a + b; }
inline Native128 Difference(Native128 a, Native128 b) { return a - b; }
[[maybe_unused]] inline bool IsNil(Native128 x) { return x == 0; }
inline Native128 Select(bool pick, Native128 a, Native128 b) { return pick ? a : b; }
using TwoWords = Native128;
inline TwoWords ToTwoWords(UInt128 x) { return ToNative(x); }
#else
using TwoWords = UInt128;
inline TwoWords ToTwoWords(UInt128 x) { return x; }
#endif

// The full product of two 128-bit values, from four 64 x 64 products.
inline UInt256 MultiplyWide(UInt128 a, UInt128 b) {
  if ((a.high | b.high) == 0) return Widen(Multiply64x64(a.low, b.low));
  const UInt128 ll = Multiply64x64(a.low, b.low), lh = Multiply64x64(a.low, b.high);
  const UInt128 hl = Multiply64x64(a.high, b.low), hh = Multiply64x64(a.high, b.high);
  const UInt128 w1 = Add(Add(UInt128{0, ll.high}, UInt128{0, lh.low}), UInt128{0, hl.low});
  const UInt128 w2 = Add(Add(Add(UInt128{0, w1.high}, UInt128{0, lh.high}), UInt128{0, hl.high}), UInt128{0, hh.low});
  return {UInt128{hh.high + w2.high, w2.low}, UInt128{w1.low, ll.low}};
}

// A 256-bit value cut to its top 128 bits, the rest summed up in sticky and
// the cut added to exponent.
UInt128 Narrow(const UInt256& x, int64_t* exponent, bool* sticky) {
  const int cut = Length(x) - 128;
  if (cut <= 0) return x.low;
  const UInt256 kept = Drop(x, cut);
  *sticky = *sticky || Less(Lift(kept, cut), x);
  *exponent += cut;
  return kept.low;
}

// ---------------------------------------------------------------- estimates

// Approximations that only seed an exact search: the quotient and the root
// below are settled by exact integer residuals, whatever the floating-point
// unit's precision (x87 on i686) or its rounding.
// 2^e as a double, from its bits (-1022 <= e <= 1023).
inline double TwoTo(int e) {
  const uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline double Approximate(const UInt256& x) {
  const int length = Length(x);
  if (length <= 64) return static_cast<double>(x.low.low);
  return static_cast<double>(Drop(x, length - 64).low.low) * TwoTo(length - 64);
}

// A non-negative double below 2^127 as an integer (truncated), from its
// bits: significand * 2^exponent.
inline UInt128 WholePart(double d) {
  uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  if (biased < 1023) return UInt128{};  // below 1 (or -0)
  const UInt128 significand{0, (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)};
  const int exponent = biased - 1075;
  return exponent >= 0 ? ShiftLeft(significand, exponent) : ShiftRight(significand, -exponent);
}

const UInt128 kOne{0, 1};

#if defined(__SIZEOF_INT128__)
// n / d and n mod d for a quotient below 2^64 (n's top word below d): the
// one division instruction where there is one, not the library's general
// 128-bit division. Remainders here are n - q * d: the wasm runtime's
// 128-bit modulo does not link.
inline uint64_t DivideWords(Native128 n, uint64_t d, uint64_t* quotient) {
#if defined(__x86_64__)
  uint64_t rest = 0;
  __asm__("divq %4" : "=a"(*quotient), "=d"(rest) : "a"(static_cast<uint64_t>(n)), "d"(static_cast<uint64_t>(n >> 64)), "rm"(d));
  return rest;
#else
  *quotient = static_cast<uint64_t>(n / d);
  return static_cast<uint64_t>(n) - *quotient * d;
#endif
}
#endif

#if defined(__SIZEOF_INT128__)
// floor((2^192 - 1) / d) - 2^64 for d of two words with its top bit set, a
// word: the reciprocal of the top word from one division, then lowered
// (by four at most) as the carries out of the low word's terms say; the
// choices are as good as random, so they are counted, not branched on.
inline uint64_t ReciprocalWords(UInt128 d) {
  uint64_t v = 0;
  DivideWords(ToNative(UInt128{~d.high, ~uint64_t{0}}), d.high, &v);  // floor((2^128 - 1) / d.high) - 2^64
  uint64_t p = d.high * v + d.low;
  const uint64_t carry = p < d.low, again = carry & (p >= d.high);
  v -= carry + again;
  p -= (d.high & (uint64_t{0} - carry)) + (d.high & (uint64_t{0} - again));
  const UInt128 t = Multiply64x64(v, d.low);
  p += t.high;
  const uint64_t more = p < t.high, last = more & !(UInt128{p, t.low} < d);
  return v - more - last;
}

// One quotient word of u / d, u of three words whose top two are below d,
// d of two with its top bit set and v = ReciprocalWords(d): the estimate
// from v * u2 is at most one high after the first correction (taken about
// half the time, so by a mask) and at most one low, rarely; the rest goes
// to *rest.
inline uint64_t QuotientWord(uint64_t u2, uint64_t u1, uint64_t u0, Native128 d, uint64_t v, Native128* rest) {
  const uint64_t d1 = static_cast<uint64_t>(d >> 64);
  const Native128 estimate = static_cast<Native128>(v) * u2 + ((static_cast<Native128>(u2) << 64) | u1);
  uint64_t q = static_cast<uint64_t>(estimate >> 64);
  const uint64_t below = static_cast<uint64_t>(estimate);
  Native128 r = ((static_cast<Native128>(u1 - q * d1) << 64) | u0) - static_cast<Native128>(q) * static_cast<uint64_t>(d) - d;
  ++q;
  const uint64_t high = uint64_t{0} - (static_cast<uint64_t>(r >> 64) >= below);
  q += high;  // minus one where high is all ones
  r += d & ((static_cast<Native128>(high) << 64) | high);
  if (r >= d) {
    ++q;
    r -= d;
  }
  *rest = r;
  return q;
}

// floor(u / d) for u = top * 2^128 + low with top below d, and d of two
// words with its top bit set: two quotient words from one reciprocal.
inline UInt128 DivideNormalized(Native128 top, Native128 low, Native128 d, bool* exact) {
  const uint64_t v = ReciprocalWords(FromNative(d));
  Native128 rest = 0;
  const uint64_t high = QuotientWord(static_cast<uint64_t>(top >> 64), static_cast<uint64_t>(top),
                                     static_cast<uint64_t>(low >> 64), d, v, &rest);
  const uint64_t next = QuotientWord(static_cast<uint64_t>(rest >> 64), static_cast<uint64_t>(rest),
                                     static_cast<uint64_t>(low), d, v, &rest);
  *exact = rest == 0;
  return UInt128{high, next};
}

// floor(n / d) for a divisor of two words and a quotient below 2^128, word
// by word from the top as on paper, with d shifted to fill its top word.
UInt128 DivideFloorWords(const UInt256& n, UInt128 d, bool* exact) {
  const int s = CountLeadingZeros(d.high);
  const UInt256 u = s == 0 ? n : Lift(n, s);
  return DivideNormalized(ToNative(u.high), ToNative(u.low), ToNative(ShiftLeft(d, s)), exact);
}
#endif

// floor(n / d) for d > 0 and a quotient below 2^126, and whether the
// division is exact: a floating-point estimate corrected by the exact
// residual n - q * d (each round gains some fifty good bits), then unit
// steps, which a good estimate never needs.
UInt128 DivideFloor(const UInt256& n, UInt128 d, bool* exact) {
#if defined(__SIZEOF_INT128__)
  if (d.high != 0) return DivideFloorWords(n, d, exact);
#endif
  const double inverse = 1 / Approximate(Widen(d));
  UInt128 q = WholePart(Approximate(n) * inverse);
  for (int round = 0; round < 4; ++round) {
    const UInt256 product = MultiplyWide(q, d);
    if (!Less(n, product)) {
      const UInt256 residual = Difference(n, product);
      if (Less(residual, Widen(d))) {
        *exact = IsNil(residual);
        return q;
      }
      q = Add(q, std::max(kOne, WholePart(Approximate(residual) * inverse)));
    } else {
      const UInt128 step = std::max(kOne, WholePart(Approximate(Difference(product, n)) * inverse));
      q = step < q ? Subtract(q, step) : UInt128{};
    }
  }
  while (Less(n, MultiplyWide(q, d))) q = Subtract(q, kOne);
  while (!Less(n, MultiplyWide(Add(q, kOne), d))) q = Add(q, kOne);
  *exact = IsNil(Difference(n, MultiplyWide(q, d)));
  return q;
}

#if defined(__SIZEOF_INT128__)
// floor(sqrt(n)) for n below 2^63, n - root^2 to *rest: the double's root
// is within one of it (n and the root are each rounded once to 53 bits),
// and one comparison settles which.
inline uint64_t RootWord(uint64_t n, uint64_t* rest) {
  uint64_t s = static_cast<uint64_t>(static_cast<int64_t>(std::sqrt(static_cast<double>(static_cast<int64_t>(n)))));
  if (s * s > n) {
    --s;
  } else if (n - s * s > 2 * s) {  // (s + 1)^2 <= n
    ++s;
  }
  *rest = n - s * s;
  return s;
}

// n / d and n mod d for a quotient below 2^64, on the word of a root step.
inline uint64_t DivideWords(uint64_t n, uint64_t d, uint64_t* quotient) {
  *quotient = n / d;
  return n - *quotient * d;
}

// One step of the root by halves: from the root s and the rest h - s^2 of
// h >= 2^(2k-2), those of h * 2^(2k) + low (low below 2^(2k)). The next k
// bits of the root are q = (rest * 2^k + low's top half) / 2s, at most one
// high (as s >= 2^(k-1)), which the sign of the new rest tells. On one word
// where h * 2^(2k) has 124 bits or fewer (the new rest is then below 2^63),
// else on two. Example: k 2, h 7 (s 2, rest 3), low 0: q = 12 / 4 = 3,
// root 11, rest 0 - 9 < 0, so root 10, rest 12 (112 = 10^2 + 12).
template <typename Word>
inline void RootStep(Word low, int k, Word* s, Word* rest) {
  const Word mask = (static_cast<Word>(1) << k) - 1;
  uint64_t q = 0;
  const uint64_t u = DivideWords((*rest << k) | (low >> k), static_cast<uint64_t>(*s) << 1, &q);
  const Word root = (*s << k) + q;
  const Word kept = (static_cast<Word>(u) << k) | (low & mask);
  const Word square = static_cast<Word>(q) * q;
  // Both are below half the word, so the top bit of their difference says
  // whether q is high: about as often as not, so a mask, not a branch.
  const Word difference = kept - square;
  const Word high = difference >> (8 * sizeof(Word) - 1);
  *s = root - high;
  *rest = difference + ((2 * root - 1) & (static_cast<Word>(0) - high));
}

// A radicand x * 2^shift, kept apart so that its bits come out of 128-bit
// shifts: those from bit drop up (fewer than 128 of them), and count of
// them from bit drop on (count < 128).
struct Scaled {
  Native128 x;
  int shift;
};
inline int Length(const Scaled& n) { return Length(n.x) + n.shift; }
inline Native128 Bits(const Scaled& n, int drop) {
  return n.shift >= drop ? n.x << (n.shift - drop) : n.x >> (drop - n.shift);
}
inline Native128 Bits(const Scaled& n, int drop, int count) {
  if (n.shift - drop >= count) return 0;
  return Bits(n, drop) & ((static_cast<Native128>(1) << count) - 1);
}

// The steps of a root of a radicand of length or length + 1 bits (below
// 2^252): each takes a quarter of the bits still left (as many as RootStep
// allows) until 62 or fewer are left for RootWord, which then has 63 at
// most. k[0] is the last step; those below wide need two words (they end
// past 124 bits). Example: length 232: k {58, 29}, 58 bits to RootWord,
// then 29 on one word and 58 on two.
struct RootPlan {
  int k[4] = {};
  int count = 0;
  int wide = 0;
  int drop = 0;  // the bits below RootWord's
};

constexpr RootPlan PlanRoot(int length) {
  RootPlan plan;
  for (int left = length; left > 62; left -= 2 * plan.k[plan.count++]) {
    plan.k[plan.count] = (left + 1) / 4;
    plan.drop += 2 * plan.k[plan.count];
  }
  for (int done = length + 1; plan.wide < plan.count && done > 124; done -= 2 * plan.k[plan.wide++]) {
  }
  return plan;
}

// floor(sqrt(n)) by the plan, and whether the root is exact: RootWord on
// the top bits, then the steps, the first on one word, the last on two.
QUENVAR_INLINE UInt128 RootByPlan(const Scaled& n, const RootPlan& plan, bool* exact) {
  int drop = plan.drop, j = plan.count;
  uint64_t root = 0, rest = 0;
  root = RootWord(static_cast<uint64_t>(Bits(n, drop)), &rest);
  for (; j > plan.wide; --j) {
    drop -= 2 * plan.k[j - 1];
    RootStep(static_cast<uint64_t>(Bits(n, drop, 2 * plan.k[j - 1])), plan.k[j - 1], &root, &rest);
  }
  Native128 wideRoot = root, wideRest = rest;
  for (; j > 0; --j) {
    drop -= 2 * plan.k[j - 1];
    RootStep(Bits(n, drop, 2 * plan.k[j - 1]), plan.k[j - 1], &wideRoot, &wideRest);
  }
  *exact = wideRest == 0;
  return FromNative(wideRoot);
}

// The root of a radicand of 2 * (precision + 3) bits or one more, with the
// plan worked out by the compiler, so that every shift of the steps is by
// a constant; and the one for any length.
template <int kPrecision>
UInt128 RootOfPrecision(const Scaled& n, bool* exact) {
  static constexpr RootPlan kPlan = PlanRoot(2 * (kPrecision + 3));
  return RootByPlan(n, kPlan, exact);
}

UInt128 SquareRootFloor(const Scaled& n, bool* exact) { return RootByPlan(n, PlanRoot(Length(n)), exact); }

using RootFunction = UInt128 (*)(const Scaled&, bool*);

// The precisions of the six IEEE formats, whose roots get plans made at
// compile time (and so does any listed format that shares one).
using PlannedPrecisions = std::integer_sequence<int, 8, 11, 24, 53, 64, 113>;

// Any other precision takes SquareRootFloor.
template <int... kPrecision>
RootFunction RootFor(int precision, std::integer_sequence<int, kPrecision...>) {
  RootFunction chosen = SquareRootFloor;
  ((chosen = precision == kPrecision ? RootOfPrecision<kPrecision> : chosen), ...);
  return chosen;
}

const std::array<RootFunction, kFormatCount> kRoots = [] {
  std::array<RootFunction, kFormatCount> roots;
  for (int i = 0; i < kFormatCount; ++i) roots[i] = RootFor(kFormats[i].precision, PlannedPrecisions{});
  return roots;
}();
#else
// floor(sqrt(n)) for n below 2^252, and whether the root is exact: the
// same search with the residual n - r^2 and the step residual / 2r.
UInt128 SquareRootFloor(const UInt256& n, bool* exact) {
  const double seed = std::sqrt(Approximate(n));
  const double inverse = seed >= 1 ? 0.5 / seed : 1;  // 1 / 2r, near enough for every step
  UInt128 r = WholePart(seed);
  for (int round = 0; round < 4; ++round) {
    const UInt256 square = MultiplyWide(r, r);
    if (!Less(n, square)) {
      const UInt256 residual = Difference(n, square);
      if (!Less(Widen(ShiftLeft(r, 1)), residual)) {  // (r + 1)^2 = r^2 + 2r + 1 > n
        *exact = IsNil(residual);
        return r;
      }
      r = Add(r, std::max(kOne, WholePart(Approximate(residual) * inverse)));
    } else {
      const UInt128 step = std::max(kOne, WholePart(Approximate(Difference(square, n)) * inverse));
      r = step < r ? Subtract(r, step) : UInt128{};
    }
  }
  while (Less(n, MultiplyWide(r, r))) r = Subtract(r, kOne);
  while (!Less(n, MultiplyWide(Add(r, kOne), Add(r, kOne)))) r = Add(r, kOne);
  *exact = IsNil(Difference(n, MultiplyWide(r, r)));
  return r;
}

#endif

// ---------------------------------------------------------------- remainders

// n mod d for d > 0 and a quotient below 2^126, the quotient's lowest bit
// to *odd.
UInt128 Modulo(const UInt256& n, UInt128 d, bool* odd) {
#if defined(__SIZEOF_INT128__)
  if (IsZero(n.high)) {
    const Native128 wide = ToNative(n.low), divisor = ToNative(d), q = wide / divisor;
    *odd = (q & 1) != 0;
    return FromNative(wide - q * divisor);
  }
#endif
  bool exact = false;
  const UInt128 q = DivideFloor(n, d, &exact);
  *odd = (q.low & 1) != 0;
  return Difference(n, MultiplyWide(q, d)).low;
}

// a * b mod n for a, b < n < 2^120.
UInt128 MultiplyModulo(UInt128 a, UInt128 b, UInt128 n) {
#if defined(__SIZEOF_INT128__)
  if (n.high == 0) {
    uint64_t unused = 0;
    return UInt128{0, DivideWords(ToNative(Multiply64x64(a.low, b.low)), n.low, &unused)};
  }
#endif
  bool odd = false;
  return Modulo(MultiplyWide(a, b), n, &odd);
}

// 2^e mod n for 0 < n < 2^120: the powers below n as they are, then one
// squaring per further bit of e, doubling where the bit is set.
UInt128 PowerOfTwoModulo(uint64_t e, UInt128 n) {
  if (n == kOne) return UInt128{};
  const uint64_t room = static_cast<uint64_t>(BitLength(n) - 1);  // 2^t < n for t <= room
  int bits = Length(e);
  int top = 0;
  while (bits > 0 && (e >> (bits - 1)) <= room) {
    top = static_cast<int>(e >> (bits - 1));
    --bits;
  }
  UInt128 p = PowerOfTwo(top);
  while (bits > 0) {
    --bits;
    p = MultiplyModulo(p, p, n);
    if (((e >> bits) & 1) != 0) {
      p = ShiftLeft(p, 1);
      if (!(p < n)) p = Subtract(p, n);
    }
  }
  return p;
}

// ---------------------------------------------------------------- operands

// (magnitude + f) * 2^exponent with 0 < f < 1 when sticky, as BinaryValue,
// but of any length: the remainder's, whose operands may lie far apart.
struct Exact {
  bool negative = false;
  BigInt magnitude;
  int64_t exponent = 0;
  bool sticky = false;
};

enum class Kind { kFinite, kInfinity, kNaN };

struct Operand {
  Pattern pattern;
  Kind kind = Kind::kFinite;
  bool negative = false;
  bool signalling = false;  // a signalling NaN, or an x87 encoding the hardware refuses
  bool refused = false;     // x87: pseudo-NaN, pseudo-infinity, unnormal
  UInt128 significand;      // finite: the value is significand * 2^exponent
  int64_t exponent = 0;
  bool IsZero() const { return kind == Kind::kFinite && inspect::IsZero(significand); }
};

// A finite operand: value = significand * 2^exponent.
struct Finite {
  bool negative;
  UInt128 significand;
  int64_t exponent;
};

// Takes a pattern of a format of the IEEE layout apart straight from its
// fields: false for the top exponent field (infinities and NaNs) and for
// x87 unnormals (a biased exponent with the integer bit clear), which take
// the general decoding.
inline bool TakeFinite(const Shape& shape, Pattern pattern, Finite* x) {
  uint32_t biased = 0;
  if (shape.oneWord) {
    const uint64_t bits = pattern.low;
    biased = static_cast<uint32_t>(bits >> shape.storedBits) & shape.maxBiased;
    x->negative = ((bits >> shape.signBit) & 1) != 0;
    x->significand = UInt128{0, (bits & ((uint64_t{1} << shape.storedBits) - 1)) |
                                    (static_cast<uint64_t>(biased != 0) << shape.fractionBits)};
  } else {
    // x87 and binary128: the sign and the exponent lie in the high word.
    const int highStored = shape.storedBits - 64;
    biased = static_cast<uint32_t>(pattern.high >> highStored) & shape.maxBiased;
    x->negative = ((pattern.high >> (shape.signBit - 64)) & 1) != 0;
    x->significand = UInt128{pattern.high & ((uint64_t{1} << highStored) - 1), pattern.low};
    if (shape.explicitIntegerBit) {
      if (biased != 0 && (pattern.low >> 63) == 0) return false;
    } else {
      x->significand.high |= static_cast<uint64_t>(biased != 0) << (shape.fractionBits - 64);
    }
  }
  x->exponent = static_cast<int64_t>(biased == 0 ? 1 : biased) - shape.bias - shape.fractionBits;
  return biased != shape.maxBiased;
}

// The operands nearly every operation gets: finite and non-zero, of a
// format of the IEEE layout. They go straight to the arithmetic, past the
// tables of specials.
inline bool TakeNonZero(const Shape& shape, Pattern pattern, Finite* x) {
  return shape.ieeeLayout && TakeFinite(shape, pattern, x) && !IsZero(x->significand);
}

// A normal operand of a format of the IEEE layout, read from its fields for
// the sums and products: the significand, leading bit included (at bit
// fractionBits), the biased exponent, the sign, and the pattern without its
// sign, whose integer order is the order of the magnitudes. normal is false
// for zeros, subnormals, infinities, NaNs and x87 unnormals, which one test
// of the exponent field (and of x87's integer bit) sends the general way.
template <typename Word>
struct Normal {
  Word significand;
  Word magnitude;
  int64_t biased;
  bool negative;
  bool normal;
};

// A format of one word (shape.oneWord).
// Example: binary32 0xBFC00000 -> significand 0xC00000, magnitude 0x3FC00000,
// biased 127, negative, normal.
inline Normal<uint64_t> TakeNormal(const Shape& shape, uint64_t bits) {
  const uint64_t magnitude = bits & ((uint64_t{1} << shape.signBit) - 1);
  const uint32_t biased = static_cast<uint32_t>(magnitude >> shape.storedBits);
  const uint64_t hidden = uint64_t{1} << shape.fractionBits;
  return {(magnitude & (hidden - 1)) | hidden, magnitude, biased, ((bits >> shape.signBit) & 1) != 0,
          biased - 1 < shape.maxBiased - 1};
}

// x87 and binary128: the sign and the exponent in the high word.
inline Normal<TwoWords> TakeNormal(const Shape& shape, Pattern pattern) {
  const int highStored = shape.storedBits - 64;
  const uint64_t high = pattern.high & ((uint64_t{1} << (shape.signBit - 64)) - 1);
  const uint32_t biased = static_cast<uint32_t>(high >> highStored);
  const uint64_t highFraction = high & ((uint64_t{1} << highStored) - 1);
  // x87 stores its leading bit, which a normal number has set.
  const uint64_t leading = shape.explicitIntegerBit ? pattern.low >> 63 : 1;
  const UInt128 significand{shape.explicitIntegerBit ? 0 : highFraction | (uint64_t{1} << highStored), pattern.low};
  return {ToTwoWords(significand), ToTwoWords(UInt128{high, pattern.low}), biased,
          ((pattern.high >> (shape.signBit - 64)) & 1) != 0, biased - 1 < shape.maxBiased - 1 && leading != 0};
}

// Every operand TakeFinite does not take: specials, and the formats of
// other layouts.
Operand DecodeGeneral(const Format& format, Pattern pattern) {
  Operand op;
  op.pattern = pattern;
  BinaryValue value;
  // Finite values straight from the bits; x87 unnormals are refused.
  if (DecodeFinite(format, pattern, &value) &&
      !(format.explicitIntegerBit && (pattern.high & 0x7FFF) != 0 && (pattern.low >> 63) == 0)) {
    op.negative = value.negative;
    op.significand = value.significand;
    op.exponent = value.exponent;
    return op;
  }
  const Fields fields = DescribeFields(format, pattern);
  op.negative = fields.negative;
  switch (fields.numberClass) {
    case NumberClass::kInfinity: op.kind = Kind::kInfinity; return op;
    case NumberClass::kQuietNaN: op.kind = Kind::kNaN; return op;
    case NumberClass::kSignallingNaN: op.kind = Kind::kNaN; op.signalling = true; return op;
    case NumberClass::kPseudoNaN:
    case NumberClass::kPseudoInfinity:
    case NumberClass::kUnnormal:
      op.kind = Kind::kNaN;
      op.signalling = true;
      op.refused = true;
      return op;
    default: break;
  }
  return op;  // not reached: every finite pattern was taken above
}

inline Operand Decode(const Format& format, Pattern pattern) {
  const Shape& shape = ShapeOf(format);
  Finite x;
  if (!shape.ieeeLayout || !TakeFinite(shape, pattern, &x)) return DecodeGeneral(format, pattern);
  Operand op;
  op.pattern = pattern;
  op.negative = x.negative;
  op.significand = x.significand;
  op.exponent = x.exponent;
  return op;
}

// ---------------------------------------------------------------- rounding

// Rounds (significand + f) * 2^exponent, f as BinaryValue's sticky, and
// writes the flags it raises to *raised, which comes clear: every operation
// rounds once, before any other flag is raised. A sticky value needs
// precision + 2 bits or more.
QUENVAR_NOINLINE Pattern FinishGeneral(const Format& format, bool negative, UInt128 significand, int64_t exponent, bool sticky,
                      Rounding rounding, Flags* raised) {
  BinaryValue value;
  value.negative = negative;
  value.significand = significand;
  value.exponent = exponent;
  value.sticky = sticky;
  return RoundBinaryValue(format, value, rounding, raised);
}

// A normal result of a two-word format (x87, binary128).
QUENVAR_NOINLINE Pattern FinishWide(const Format& format, bool negative, UInt128 significand, bool sticky,
                                    int64_t lead, Rounding rounding, Flags* raised) {
  return RoundNormalWide(format, negative, significand, sticky, lead, rounding, raised);
}

inline Pattern Finish(const Format& format, bool negative, UInt128 significand, int64_t exponent, bool sticky,
                      Rounding rounding, Flags* raised) {
  const Shape& shape = ShapeOf(format);
  const int length = BitLength(significand);
  const int64_t lead = exponent + length - 1;
  if (!shape.ieeeLayout || length == 0 || lead < shape.emin || lead >= shape.emax) {
    // A zero of the IEEE layout is its sign bit alone.
    if (shape.ieeeLayout && length == 0) return negative ? PowerOfTwo(shape.signBit) : UInt128{};
    return FinishGeneral(format, negative, significand, exponent, sticky, rounding, raised);
  }
  if (!shape.oneWord) return FinishWide(format, negative, ShiftLeft(significand, 128 - length), sticky, lead, rounding, raised);
  uint64_t word = 0;
  if (length > 64) {
    sticky = sticky || !IsZero(LowBits(significand, length - 64));
    word = ShiftRight(significand, length - 64).low;
  } else {
    word = significand.low << (64 - length);
  }
  return RoundNormalWord(format, negative, word, sticky, lead, rounding, raised);
}

// The same for a value of one word, the sums of the one-word formats: their
// normal results go to the one-word rounding without a second word.
inline Pattern Finish(const Format& format, bool negative, uint64_t significand, int64_t exponent,
                      Rounding rounding, Flags* raised) {
  const Shape& shape = ShapeOf(format);
  const int length = Length(significand);
  const int64_t lead = exponent + length - 1;
  if (!shape.oneWord || significand == 0 || lead < shape.emin || lead >= shape.emax) {
    return Finish(format, negative, UInt128{0, significand}, exponent, false, rounding, raised);
  }
  return RoundNormalWord(format, negative, significand << (64 - length), false, lead, rounding, raised);
}

inline Pattern Finish(const Format& format, bool negative, UInt128 significand, int64_t exponent,
                      Rounding rounding, Flags* raised) {
  return Finish(format, negative, significand, exponent, false, rounding, raised);
}

#if defined(__SIZEOF_INT128__)
inline Pattern Finish(const Format& format, bool negative, Native128 significand, int64_t exponent,
                      Rounding rounding, Flags* raised) {
  return Finish(format, negative, FromNative(significand), exponent, false, rounding, raised);
}
#endif

Pattern Finish(const Format& format, bool negative, const UInt256& significand, int64_t exponent,
               Rounding rounding, Flags* raised) {
  bool sticky = false;
  const UInt128 top = Narrow(significand, &exponent, &sticky);
  return Finish(format, negative, top, exponent, sticky, rounding, raised);
}

// Rounds the exact value of the remainder: its top 128 bits go to the
// rounding with the rest folded into sticky.
Pattern Round(const Format& format, const Exact& x, Rounding rounding, Flags* flags) {
  bool sticky = false;
  int64_t shift = 0;
  const UInt128 top = x.magnitude.TopBits(128, &sticky, &shift);
  return Finish(format, x.negative, top, x.exponent + shift, sticky || x.sticky, rounding, flags);
}

// A finite operand's value as a pattern of its format: itself, but for an
// x87 pseudo-denormal, which comes out as the normal of its value.
Pattern Canonical(const Format& format, const Operand& op, Flags* flags) {
  return Finish(format, op.negative, op.significand, op.exponent, false, Rounding::kNearestEven, flags);
}

// ---------------------------------------------------------------- NaNs and zeros

Pattern Negate(const Format& format, Pattern pattern) {
  const UInt128 sign = PowerOfTwo(FormatWidthBits(format) - 1);
  pattern.high ^= sign.high;
  pattern.low ^= sign.low;
  return pattern;
}

Pattern Quieted(const Format& format, Pattern pattern) {
  const UInt128 quiet = PowerOfTwo(FormatFractionBits(format) - 1);
  pattern.high |= quiet.high;
  pattern.low |= quiet.low;
  return pattern;
}

Pattern DefaultNaN(const Format& format) { return PackNaN(format, true, true, UInt128{}); }

// The stored significand of a NaN, quiet bit included, for x87's choice.
UInt128 NaNSignificand(const Format& format, Pattern pattern) {
  return LowBits(pattern, FormatFractionBits(format));
}

// If an operand is a NaN, the NaN that comes out (and invalid for a
// signalling one); false when none is.
bool PropagateNaN(const Format& format, const Operand* ops, int count, Flags* flags, Pattern* result) {
  const Operand* chosen = nullptr;
  bool refused = false;
  for (int i = 0; i < count; ++i) {
    const Operand& op = ops[i];
    if (op.kind != Kind::kNaN) continue;
    flags->invalid |= op.signalling;
    refused |= op.refused;
    if (chosen == nullptr) {
      chosen = &op;
    } else if (format.explicitIntegerBit) {
      // x87: a quiet NaN over a signalling one, then the larger significand.
      const bool better = chosen->signalling != op.signalling
                              ? chosen->signalling
                              : NaNSignificand(format, chosen->pattern) < NaNSignificand(format, op.pattern);
      if (better) chosen = &op;
    }
  }
  if (chosen == nullptr) return false;
  *result = refused && format.explicitIntegerBit ? DefaultNaN(format) : Quieted(format, chosen->pattern);
  return true;
}

Pattern Invalid(const Format& format, Flags* flags) {
  flags->invalid = true;
  return DefaultNaN(format);
}

// The sign of an exact zero sum of operands of opposite signs (or of two
// zeros of opposite signs): -0 when rounding down, +0 otherwise.
bool ZeroSumNegative(Rounding rounding) { return rounding == Rounding::kDown; }

// ---------------------------------------------------------------- sums

// Where the fast paths write their flags: straight into the caller's, cleared
// first, or into scratch when the caller wants none. Written in place, the
// flags are never gathered in a local and copied out, a copy whose read of
// freshly written bytes stalls the processor.
inline Flags* Cleared(Flags* flags, Flags* scratch) {
  Flags* into = flags != nullptr ? flags : scratch;
  *into = Flags();
  return into;
}

inline Pattern Done(Pattern result, const Flags& raised, Flags* flags) {
  if (flags != nullptr) *flags = raised;
  return result;
}

// A normal result, its leading bit at the top of its word, lead that bit's
// exponent (emin <= lead < emax), sticky for the bits cut off below it:
// the one-word rounding for a format of one word, with every bit below its
// top 64 summed up as sticky, else the two-word rounding.
inline Pattern RoundTop(const Format& format, const Shape& shape, bool negative, UInt128 top, bool sticky,
                        int64_t lead, Rounding rounding, Flags* flags) {
  if (shape.oneWord) return RoundNormalWord(format, negative, top.high, sticky || top.low != 0, lead, rounding, flags);
  return RoundNormalWide(format, negative, top, sticky, lead, rounding, flags);
}
inline Pattern RoundTop(const Format& format, const Shape&, bool negative, uint64_t top, bool sticky, int64_t lead,
                        Rounding rounding, Flags* flags) {  // words of 64 bits serve formats of one word only
  return RoundNormalWordInLine(format, negative, top, sticky, lead, rounding, flags);
}
#if defined(__SIZEOF_INT128__)
inline Pattern RoundTop(const Format& format, const Shape& shape, bool negative, Native128 top, bool sticky,
                        int64_t lead, Rounding rounding, Flags* flags) {
  return RoundTop(format, shape, negative, FromNative(top), sticky, lead, rounding, flags);
}
#endif
inline Pattern RoundTop(const Format& format, const Shape& shape, bool negative, const UInt256& top, bool sticky,
                        int64_t lead, Rounding rounding, Flags* flags) {
  return RoundTop(format, shape, negative, top.high, sticky || !IsZero(top.low), lead, rounding, flags);
}

inline UInt128 ToPattern(uint64_t x) { return UInt128{0, x}; }
#if defined(__SIZEOF_INT128__)
inline UInt128 ToPattern(Native128 x) { return FromNative(x); }
#else
inline UInt128 ToPattern(UInt128 x) { return x; }
#endif

// x + y for two values whose leading bits sit at bit W - 3 of their words,
// weighing 2^xLead and 2^yLead, for a precision of at most W - 5; swap says
// that y is the larger magnitude. The smaller is shifted into place with the
// bits it loses folded into its lowest bit: a bit is lost only when the two
// lie two places apart or more, and then the sum keeps W - 3 bits or more,
// so that the folded bit lies below the round bit; the two bits on top hold
// the carry. Results that are not normal (zeros, subnormals, the top
// binade) take the general rounding, as do the formats of other layouts.
// Example: binary64 1.5 + (-1): 2^61 * 1.5 - 2^61 = 2^60, lead -1 -> 0.5.
template <typename Word>
QUENVAR_INLINE Pattern SumLifted(const Format& format, const Shape& shape, bool swap, bool xNegative, Word x, int64_t xLead,
                  bool yNegative, Word y, int64_t yLead, Rounding rounding, Flags* flags) {
  constexpr int kBits = kWordBits<Word>;
  const Word big = Select(swap, y, x);
  const int64_t bigLead = Select(swap, yLead, xLead);
  const int64_t apart = bigLead - Select(swap, xLead, yLead);
  const Word moved = DropJammed(Select(swap, x, y), static_cast<int>(std::min<int64_t>(apart, kBits - 1)));
  const Word sum = Select(xNegative != yNegative, Difference(big, moved), Sum(big, moved));
  const bool negative = swap ? yNegative : xNegative;
  const int length = Length(sum);
  const int64_t lead = bigLead + length + 2 - kBits;
  if (length == 0 || !shape.ieeeLayout || lead < shape.emin || lead >= shape.emax) {
    Flags scratch;
    if (length == 0) return Done(PackZero(format, ZeroSumNegative(rounding)), Flags(), flags);
    return Finish(format, negative, sum, bigLead - (kBits - 3), rounding, Cleared(flags, &scratch));
  }
  return RoundTop(format, shape, negative, Lift(sum, kBits - length), false, lead, rounding, flags);
}

// x + y for non-zero x and y of at most W - 3 bits, W the word's bits,
// rounded to a precision of at most W - 5: both lifted so that their
// leading bits sit at bit W - 3, then added by SumLifted. An exact zero
// gets the sign of the direction.
template <typename Word>
Pattern AddAligned(const Format& format, bool xNegative, Word x, int64_t xExponent, bool yNegative, Word y,
                   int64_t yExponent, Rounding rounding, Flags* raised) {
  constexpr int kLead = kWordBits<Word> - 3;
  const int64_t xLead = xExponent + Length(x) - 1, yLead = yExponent + Length(y) - 1;
  x = Lift(x, kLead + 1 - Length(x));
  y = Lift(y, kLead + 1 - Length(y));
  const bool swap = xLead < yLead || (xLead == yLead && Less(x, y));
  return SumLifted(format, ShapeOf(format), swap, xNegative, x, xLead, yNegative, y, yLead, rounding, raised);
}

// ---------------------------------------------------------------- finite operands

// The operations on finite non-zero operands (value = significand *
// 2^exponent), rounded, with the flags added to *raised. Both the one-word
// entry and the general one end here.

Pattern SumFinite(const Format& format, bool xNegative, UInt128 x, int64_t xExponent, bool yNegative, UInt128 y,
                  int64_t yExponent, Rounding rounding, Flags* raised) {
  if (format.precision <= 59) {
    return AddAligned(format, xNegative, x.low, xExponent, yNegative, y.low, yExponent, rounding, raised);
  }
  return AddAligned(format, xNegative, ToTwoWords(x), xExponent, yNegative, ToTwoWords(y), yExponent, rounding,
                    raised);
}

Pattern ProductFinite(const Format& format, bool negative, UInt128 x, UInt128 y, int64_t exponent,
                      Rounding rounding, Flags* raised) {
  if (format.precision <= 32) return Finish(format, negative, x.low * y.low, exponent, rounding, raised);
  if (format.precision <= 64) return Finish(format, negative, Multiply64x64(x.low, y.low), exponent, rounding, raised);
  return Finish(format, negative, MultiplyWide(x, y), exponent, rounding, raised);
}

// A quotient of precision + 3 bits or more, the remainder as sticky: the
// dividend is shifted to precision + 3 + the divisor's bits, at most 229.
Pattern QuotientFinite(const Format& format, bool negative, UInt128 x, int64_t xExponent, UInt128 y,
                       int64_t yExponent, Rounding rounding, Flags* raised) {
  const int shift = std::max(0, format.precision + 3 + BitLength(y) - BitLength(x));
  const int64_t exponent = xExponent - shift - yExponent;
  bool exact = false;
  UInt128 quotient;
#if defined(__SIZEOF_INT128__)
  if (format.precision <= 64) {
    // Significands of one word: the dividend fits the compiler's 128-bit
    // integer, or it is high * 2^64 with high of at most 67 bits, divided
    // in two steps (the second one's quotient is below 2^64, as its
    // dividend's top word, the first remainder, is below y).
    const Native128 divisor = y.low;
    Native128 q = 0, rest = 0;
    if (BitLength(x) + shift <= 128) {
      const Native128 dividend = static_cast<Native128>(x.low) << shift;
      q = dividend / divisor;
      rest = dividend - q * divisor;
    } else {
      const Native128 high = static_cast<Native128>(x.low) << (shift - 64);
      uint64_t first = 0, second = 0;
      const uint64_t r = DivideWords(high, y.low, &first);
      rest = DivideWords(static_cast<Native128>(r) << 64, y.low, &second);
      q = (static_cast<Native128>(first) << 64) | second;
    }
    quotient = FromNative(q);
    exact = rest == 0;
  } else if (y.high != 0) {
    // x * 2^shift and y both shifted to fill y's top word, straight from x
    // (t > 0, and x * 2^t has at most precision + 3 + 128 bits).
    const int s = CountLeadingZeros(y.high), t = shift + s;
    const Native128 wide = ToNative(x);
    const Native128 top = t >= 128 ? wide << (t - 128) : wide >> (128 - t);
    const Native128 low = t >= 128 ? 0 : wide << t;
    quotient = DivideNormalized(top, low, ToNative(y) << s, &exact);
  } else
#endif
  {
    quotient = DivideFloor(Lift(Widen(x), shift), y, &exact);
  }
  return Finish(format, negative, quotient, exponent, !exact, rounding, raised);
}

// a * b + c with a product that is not zero and an addend that may be.
Pattern FusedFinite(const Format& format, bool productNegative, UInt128 a, UInt128 b, int64_t productExponent,
                    bool cNegative, UInt128 c, int64_t cExponent, Rounding rounding, Flags* raised) {
  if (format.precision <= 61) {
    // A product of at most 122 bits, exact in two words, as is its sum.
    const UInt128 product = Multiply64x64(a.low, b.low);
    if (IsZero(c)) return Finish(format, productNegative, product, productExponent, rounding, raised);
    return AddAligned(format, productNegative, ToTwoWords(product), productExponent, cNegative, ToTwoWords(c),
                      cExponent, rounding, raised);
  }
  const UInt256 product = MultiplyWide(a, b);
  if (IsZero(c)) return Finish(format, productNegative, product, productExponent, rounding, raised);
  return AddAligned(format, productNegative, product, productExponent, cNegative, Widen(c), cExponent, rounding,
                    raised);
}

// An even exponent and a radicand of 2 * (precision + 3) bits or more, at
// most 233: a root of precision + 3 bits, the rest as sticky.
Pattern RootFinite(const Format& format, UInt128 x, int64_t exponent, Rounding rounding, Flags* raised) {
  int shift = std::max(0, 2 * (format.precision + 3) - BitLength(x));
  shift += static_cast<int>((exponent - shift) & 1);  // an even exponent, without a branch
  bool exact = false;
  UInt128 root;
#if defined(__SIZEOF_INT128__)
  root = (IsListed(format) ? kRoots[static_cast<int>(format.id)] : SquareRootFloor)(Scaled{ToNative(x), shift}, &exact);
#else
  root = SquareRootFloor(Lift(Widen(x), shift), &exact);
#endif
  return Finish(format, false, root, (exponent - shift) / 2, !exact, rounding, raised);
}

// ---------------------------------------------------------------- normal operands

// x + y for normal operands (y's sign already turned for a difference),
// the larger found by the patterns' order.
template <typename Word>
QUENVAR_INLINE Pattern SumNormal(const Format& format, const Shape& shape, const Normal<Word>& x, const Normal<Word>& y,
                  Rounding rounding, Flags* flags) {
  const int lift = kWordBits<Word> - 3 - shape.fractionBits;
  return SumLifted(format, shape, Less(x.magnitude, y.magnitude), x.negative, Lift(x.significand, lift),
                   x.biased - shape.bias, y.negative, Lift(y.significand, lift), y.biased - shape.bias, rounding,
                   flags);
}

// A product of significands each lifted to the top of its half of the word
// (bit 31, 63 or 127): it lies in [2^(2T), 2^(2T + 2)) for that top bit T,
// so at most one shift puts its leading bit on top, and what falls below the
// word kept is sticky.
struct TopProduct {
  UInt128 top;   // the product's top 128 bits, leading bit at bit 127
  bool sticky;   // bits below them
  int carry;     // 1 when the product reached 2^(2T + 1)
};

inline TopProduct MultiplyToTop(UInt128 x, UInt128 y, int precision) {
  if (precision <= 32) {
    const uint64_t product = (x.low << (32 - precision)) * (y.low << (32 - precision));
    const int carry = static_cast<int>(product >> 63);
    return {UInt128{product << (1 - carry), 0}, false, carry};
  }
  UInt128 high, low;
  if (precision <= 64) {
    high = Multiply64x64(x.low << (64 - precision), y.low << (64 - precision));
  } else {
    const UInt256 product = MultiplyWide(ShiftLeft(x, 128 - precision), ShiftLeft(y, 128 - precision));
    high = product.high;
    low = product.low;
  }
  const uint64_t shift = 1 - (high.high >> 63);
  const int carry = static_cast<int>(1 - shift);
  // Shifted by shift (0 or 1) without a branch: the bit moving up is masked.
  const UInt128 top{(high.high << shift) | ((high.low >> 63) & shift), (high.low << shift) | ((low.high >> 63) & shift)};
  return {top, (low.high << shift | low.low) != 0, carry};
}

// x * y for normal operands; results that are not normal take the general
// rounding. Example: binary32 1.5 * 1.5: 0xC00000 * 0xC00000 at the top of
// 32 bits gives 2.25 * 2^62, lead 1 -> 0x40100000.
template <typename Word>
Pattern ProductNormal(const Format& format, const Shape& shape, const Normal<Word>& x, const Normal<Word>& y,
                      Rounding rounding, Flags* flags) {
  const bool negative = x.negative != y.negative;
  const UInt128 xs = ToPattern(x.significand), ys = ToPattern(y.significand);
  const TopProduct product = MultiplyToTop(xs, ys, format.precision);
  const int64_t lead = x.biased + y.biased - 2 * shape.bias + product.carry;
  if (lead < shape.emin || lead >= shape.emax) {
    Flags scratch;
    return ProductFinite(format, negative, xs, ys, x.biased + y.biased - 2 * (shape.bias + shape.fractionBits),
                         rounding, Cleared(flags, &scratch));
  }
  return RoundTop(format, shape, negative, product.top, product.sticky, lead, rounding, flags);
}

// A significand in the word of an fma's sum, and the exact product of two.
inline void Place(UInt128 x, uint64_t* word) { *word = x.low; }
inline void Place(UInt128 x, TwoWords* word) { *word = ToTwoWords(x); }
inline void Place(UInt128 x, UInt256* word) { *word = Widen(x); }
inline void ExactProduct(UInt128 x, UInt128 y, uint64_t* product) { *product = x.low * y.low; }
inline void ExactProduct(UInt128 x, UInt128 y, TwoWords* product) { *product = ToTwoWords(Multiply64x64(x.low, y.low)); }
inline void ExactProduct(UInt128 x, UInt128 y, UInt256* product) { *product = MultiplyWide(x, y); }

// x * y + z for normal operands, on a word that holds the exact product
// with two bits to spare (2 * precision <= W - 2): as AddAligned, with the
// addend's length known, the product and z lifted to bit W - 3 and added by
// SumLifted, with one rounding.
// Example: binary64 (1 + 2^-52) * (1 - 2^-52) + (-1) = -2^-104 exactly.
template <typename Word, typename Operand>
Pattern FusedNormal(const Format& format, const Shape& shape, const Normal<Operand>& x, const Normal<Operand>& y,
                    const Normal<Operand>& z, Rounding rounding, Flags* flags) {
  constexpr int kBits = kWordBits<Word>;
  Word product;
  ExactProduct(ToPattern(x.significand), ToPattern(y.significand), &product);
  const int length = Length(product);
  const int64_t productLead = x.biased + y.biased - 2 * (shape.bias + shape.fractionBits) + length - 1;
  const Word lifted = Lift(product, kBits - 2 - length);
  Word addend;
  Place(ToPattern(z.significand), &addend);
  addend = Lift(addend, kBits - 3 - shape.fractionBits);
  const int64_t addendLead = z.biased - shape.bias;
  const bool swap = productLead < addendLead || (productLead == addendLead && Less(lifted, addend));
  return SumLifted(format, shape, swap, x.negative != y.negative, lifted, productLead, z.negative, addend,
                   addendLead, rounding, flags);
}

// Everything the one entry above does not take: specials, zeros, the
// formats of other layouts.
QUENVAR_NOINLINE Pattern AddSignedGeneral(const Format& format, Pattern a, Pattern b, bool subtract, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else {
    const bool bNegative = ops[1].negative != subtract;
    if (ops[0].kind == Kind::kInfinity || ops[1].kind == Kind::kInfinity) {
      if (ops[0].kind == Kind::kInfinity && ops[1].kind == Kind::kInfinity && ops[0].negative != bNegative) {
        result = Invalid(format, &raised);
      } else {
        result = PackInfinity(format, ops[0].kind == Kind::kInfinity ? ops[0].negative : bNegative);
      }
    } else if (!ops[0].IsZero() && !ops[1].IsZero()) {
      result = SumFinite(format, ops[0].negative, ops[0].significand, ops[0].exponent, bNegative,
                         ops[1].significand, ops[1].exponent, rounding, &raised);
    } else if (ops[0].IsZero() && ops[1].IsZero()) {
      result = PackZero(format, ops[0].negative == bNegative ? bNegative : ZeroSumNegative(rounding));
    } else {
      result = Canonical(format, ops[0].IsZero() ? ops[1] : ops[0], &raised);
      if (ops[0].IsZero() && bNegative != ops[1].negative) result = Negate(format, result);
    }
  }
  return Done(result, raised, flags);
}

// The sum or the difference, one instance each, so that each entry has it
// in line.
template <bool kSubtract>
Pattern AddSigned(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  const Shape& shape = ShapeOf(format);
  if (shape.oneWord) {
    const Normal<uint64_t> x = TakeNormal(shape, a.low);
    Normal<uint64_t> y = TakeNormal(shape, b.low);
    y.negative = y.negative != kSubtract;
    if (x.normal & y.normal) return SumNormal(format, shape, x, y, rounding, flags);
  } else if (shape.ieeeLayout) {
    const Normal<TwoWords> x = TakeNormal(shape, a);
    Normal<TwoWords> y = TakeNormal(shape, b);
    y.negative = y.negative != kSubtract;
    if (x.normal & y.normal) return SumNormal(format, shape, x, y, rounding, flags);
  }
  return AddSignedGeneral(format, a, b, kSubtract, rounding, flags);
}

}  // namespace

Pattern Add(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  return AddSigned<false>(format, a, b, rounding, flags);
}

Pattern Subtract(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  return AddSigned<true>(format, a, b, rounding, flags);
}

namespace {

QUENVAR_NOINLINE Pattern MultiplyGeneral(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  const bool negative = ops[0].negative != ops[1].negative;
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else if (ops[0].kind == Kind::kInfinity || ops[1].kind == Kind::kInfinity) {
    result = ops[0].IsZero() || ops[1].IsZero() ? Invalid(format, &raised) : PackInfinity(format, negative);
  } else if (ops[0].IsZero() || ops[1].IsZero()) {
    result = PackZero(format, negative);
  } else {
    result = ProductFinite(format, negative, ops[0].significand, ops[1].significand, ops[0].exponent + ops[1].exponent,
                           rounding, &raised);
  }
  return Done(result, raised, flags);
}

}  // namespace

Pattern Multiply(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  const Shape& shape = ShapeOf(format);
  if (shape.oneWord) {
    const Normal<uint64_t> x = TakeNormal(shape, a.low), y = TakeNormal(shape, b.low);
    if (x.normal & y.normal) return ProductNormal(format, shape, x, y, rounding, flags);
  } else if (shape.ieeeLayout) {
    const Normal<TwoWords> x = TakeNormal(shape, a), y = TakeNormal(shape, b);
    if (x.normal & y.normal) return ProductNormal(format, shape, x, y, rounding, flags);
  }
  return MultiplyGeneral(format, a, b, rounding, flags);
}

namespace {

QUENVAR_NOINLINE Pattern DivideGeneral(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  const bool negative = ops[0].negative != ops[1].negative;
  const bool aInfinite = ops[0].kind == Kind::kInfinity;
  const bool bInfinite = ops[1].kind == Kind::kInfinity;
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else if (aInfinite || bInfinite) {
    result = aInfinite && bInfinite ? Invalid(format, &raised)
             : aInfinite            ? PackInfinity(format, negative)
                                    : PackZero(format, negative);
  } else if (ops[1].IsZero()) {
    if (ops[0].IsZero()) {
      result = Invalid(format, &raised);
    } else {
      raised.divideByZero = true;
      result = PackInfinity(format, negative);
    }
  } else if (ops[0].IsZero()) {
    result = PackZero(format, negative);
  } else {
    result = QuotientFinite(format, negative, ops[0].significand, ops[0].exponent, ops[1].significand,
                            ops[1].exponent, rounding, &raised);
  }
  return Done(result, raised, flags);
}

// The page's module, built for size, leaves this path out.
#if defined(__SIZEOF_INT128__) && !defined(__OPTIMIZE_SIZE__)
// x / y for normal operands of a format whose significand takes both words
// (binary128): the quotient of the significands, x's at the top of 255
// bits, y's at the top of 128, is below 2^128 and at least 2^126, so one
// reciprocal division gives it with 126 bits or more to round from.
// Results that are not normal take the general rounding.
// Example: binary128 3 / 2: 1.5 * 2^127 at the top, lead 0 -> 3FFF8000...
Pattern QuotientNormalWide(const Format& format, const Shape& shape, const Normal<TwoWords>& x,
                           const Normal<TwoWords>& y, Rounding rounding, Flags* flags) {
  const bool negative = x.negative != y.negative;
  const int s = 128 - format.precision;
  const Native128 xs = x.significand << s, ys = y.significand << s;
  bool exact = false;
  const UInt128 q = DivideNormalized(xs >> 1, xs << 127, ys, &exact);
  const bool below = (q.high >> 63) == 0;  // the significands' quotient is below 1
  const int64_t lead = x.biased - y.biased - below;
  if (lead < shape.emin || lead >= shape.emax) {
    // The quotient's exponent is xExponent - yExponent: the biased fields
    // serve, their bias and fraction width cancel.
    Flags scratch;
    return QuotientFinite(format, negative, FromNative(x.significand), x.biased, FromNative(y.significand), y.biased,
                          rounding, Cleared(flags, &scratch));
  }
  // Two words (the caller's test), rounded in place.
  return RoundNormalWide(format, negative, FromNative(ToNative(q) << below), !exact, lead, rounding, flags);
}
#endif

}  // namespace

Pattern Divide(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  Flags raised;
  Finite x, y;
  const Shape& shape = ShapeOf(format);
#if defined(__SIZEOF_INT128__) && !defined(__OPTIMIZE_SIZE__)
  if (!shape.oneWord && shape.ieeeLayout && format.precision > 64) {
    const Normal<TwoWords> xn = TakeNormal(shape, a), yn = TakeNormal(shape, b);
    if (xn.normal & yn.normal) return QuotientNormalWide(format, shape, xn, yn, rounding, flags);
  }
#endif
  if (TakeNonZero(shape, a, &x) && TakeNonZero(shape, b, &y)) {
    return Done(QuotientFinite(format, x.negative != y.negative, x.significand, x.exponent,
                               y.significand, y.exponent, rounding, &raised),
                raised, flags);
  }
  return DivideGeneral(format, a, b, rounding, flags);
}

namespace {

QUENVAR_NOINLINE Pattern FusedMultiplyAddGeneral(const Format& format, Pattern a, Pattern b, Pattern c, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[3] = {Decode(format, a), Decode(format, b), Decode(format, c)};
  const bool productNegative = ops[0].negative != ops[1].negative;
  const bool productInfinite = ops[0].kind == Kind::kInfinity || ops[1].kind == Kind::kInfinity;
  const bool productZero = ops[0].IsZero() || ops[1].IsZero();
  Pattern result;
  if (PropagateNaN(format, ops, 3, &raised, &result)) {
  } else if (productInfinite && productZero) {
    result = Invalid(format, &raised);
  } else if (productInfinite || ops[2].kind == Kind::kInfinity) {
    if (productInfinite && ops[2].kind == Kind::kInfinity && productNegative != ops[2].negative) {
      result = Invalid(format, &raised);
    } else {
      result = PackInfinity(format, productInfinite ? productNegative : ops[2].negative);
    }
  } else if (productZero && ops[2].IsZero()) {
    result = PackZero(format, productNegative == ops[2].negative ? productNegative : ZeroSumNegative(rounding));
  } else if (productZero) {
    result = Canonical(format, ops[2], &raised);
  } else {
    result = FusedFinite(format, productNegative, ops[0].significand, ops[1].significand,
                         ops[0].exponent + ops[1].exponent, ops[2].negative, ops[2].significand, ops[2].exponent,
                         rounding, &raised);
  }
  return Done(result, raised, flags);
}

}  // namespace

Pattern FusedMultiplyAdd(const Format& format, Pattern a, Pattern b, Pattern c, Rounding rounding, Flags* flags) {
  const Shape& shape = ShapeOf(format);
  if (shape.oneWord) {
    const Normal<uint64_t> x = TakeNormal(shape, a.low), y = TakeNormal(shape, b.low), z = TakeNormal(shape, c.low);
    if (x.normal & y.normal & z.normal) {
      if (format.precision <= 30) return FusedNormal<uint64_t>(format, shape, x, y, z, rounding, flags);
      return FusedNormal<TwoWords>(format, shape, x, y, z, rounding, flags);
    }
  } else if (shape.ieeeLayout) {
    const Normal<TwoWords> x = TakeNormal(shape, a), y = TakeNormal(shape, b), z = TakeNormal(shape, c);
    if (x.normal & y.normal & z.normal) return FusedNormal<UInt256>(format, shape, x, y, z, rounding, flags);
  }
  return FusedMultiplyAddGeneral(format, a, b, c, rounding, flags);
}

namespace {

QUENVAR_NOINLINE Pattern SquareRootGeneral(const Format& format, Pattern a, Rounding rounding, Flags* flags);

// The page's module, built for size, leaves this path out.
#if defined(__SIZEOF_INT128__) && !defined(__OPTIMIZE_SIZE__)
// The root of a positive normal operand straight from its fields, for a
// listed format of the IEEE layout and a planned precision p, of one word
// below 64 (binary64 and narrower) and of two from 64 on (x87, binary128).
// A normal's root is normal, in range and never a tie. The significand s,
// leading bit at bit p - 1, is lifted to R = s * 2^(2L - p + u), L = p + 3
// and u = 1 when the unbiased exponent E is even (the root's exponent is
// then whole), so that R has 2L + u bits and its root L + u, the leading
// one weighing 2^floor(E/2); every shift of the plan is by a constant. Any
// other operand takes the general path.
// Example: binary64 4.0 (E 2, u 1, L 56): s = 2^52, R = 2^112, root 2^56
// exact, lead 1 -> 0x4000000000000000 (2.0).
template <int kPrecision>
Pattern RootNormal(const Format& format, const Shape& shape, Pattern a, Rounding rounding, Flags* flags) {
  constexpr int kLength = kPrecision + 3;
  static constexpr RootPlan kPlan = PlanRoot(2 * kLength);
  Native128 significand = 0;
  int64_t biased = 0;
  bool positiveNormal = false;
  if constexpr (kPrecision < 64) {
    const Normal<uint64_t> x = TakeNormal(shape, a.low);
    significand = x.significand;
    biased = x.biased;
    positiveNormal = x.normal & !x.negative;
  } else {
    const Normal<TwoWords> x = TakeNormal(shape, a);
    significand = x.significand;
    biased = x.biased;
    positiveNormal = x.normal & !x.negative;
  }
  if (!positiveNormal) return SquareRootGeneral(format, a, rounding, flags);
  const int64_t unbiased = biased - shape.bias;
  const int u = static_cast<int>((unbiased + 1) & 1);
  bool exact = false;
  const UInt128 root = RootByPlan(Scaled{significand << u, 2 * kLength - kPrecision}, kPlan, &exact);
  const UInt128 top = FromNative(ToNative(root) << (128 - kLength - u));
  if constexpr (kPrecision < 64) return RoundNormalWord(format, false, top.high, !exact, unbiased >> 1, rounding, flags);
  return RoundNormalWide(format, false, top, !exact, unbiased >> 1, rounding, flags);
}

using NormalRootFunction = Pattern (*)(const Format&, const Shape&, Pattern, Rounding, Flags*);

// Null for a format that RootNormal does not serve.
template <int... kPrecision>
NormalRootFunction NormalRootFor(const Shape& shape, int precision, std::integer_sequence<int, kPrecision...>) {
  NormalRootFunction chosen = nullptr;
  ((chosen = shape.ieeeLayout && shape.oneWord == (kPrecision < 64) && precision == kPrecision
                 ? RootNormal<kPrecision>
                 : chosen),
   ...);
  return chosen;
}

const std::array<NormalRootFunction, kFormatCount> kNormalRoots = [] {
  std::array<NormalRootFunction, kFormatCount> roots;
  for (int i = 0; i < kFormatCount; ++i) roots[i] = NormalRootFor(kShapes[i], kFormats[i].precision, PlannedPrecisions{});
  return roots;
}();
#endif

QUENVAR_NOINLINE Pattern SquareRootGeneral(const Format& format, Pattern a, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand op = Decode(format, a);
  Pattern result;
  if (PropagateNaN(format, &op, 1, &raised, &result)) {
  } else if (op.IsZero()) {
    result = op.pattern.high == 0 && op.pattern.low == 0 ? op.pattern : PackZero(format, op.negative);
  } else if (op.negative) {
    result = Invalid(format, &raised);
  } else if (op.kind == Kind::kInfinity) {
    result = op.pattern;
  } else {
    result = RootFinite(format, op.significand, op.exponent, rounding, &raised);
  }
  return Done(result, raised, flags);
}

}  // namespace

namespace {

// The root of every operand the root of normals does not serve.
QUENVAR_NOINLINE Pattern SquareRootOther(const Format& format, Pattern a, Rounding rounding, Flags* flags) {
  Flags raised;
  Finite x;
  if (TakeNonZero(ShapeOf(format), a, &x) && !x.negative) {
    return Done(RootFinite(format, x.significand, x.exponent, rounding, &raised), raised, flags);
  }
  return SquareRootGeneral(format, a, rounding, flags);
}

}  // namespace

Pattern SquareRoot(const Format& format, Pattern a, Rounding rounding, Flags* flags) {
#if defined(__SIZEOF_INT128__) && !defined(__OPTIMIZE_SIZE__)
  if (IsListed(format)) {
    const int id = static_cast<int>(format.id);
    if (kNormalRoots[id] != nullptr) return kNormalRoots[id](format, kShapes[id], a, rounding, flags);
  }
#endif
  return SquareRootOther(format, a, rounding, flags);
}

namespace {

// The remainder of two finite non-zero operands, a - n * b with n the
// integer nearest a / b (ties to even). With e = ea - eb >= 0 it is
// ma * 2^e mod mb at eb, the power of two reduced modulo mb by squarings;
// the quotient's parity, which settles a tie, comes from the last doubling:
// if r = ma * 2^(e-1) mod mb, then 2r < mb or 2r - mb is the remainder
// and says whether the quotient is even or odd.
// Example: 10 rem 3 (ma 5, e 1, mb 3): r = 5 mod 3 = 2, 2r - 3 = 1 with the
// quotient 3 odd; 1 is below half of 3, so the remainder is 1.
QUENVAR_NOINLINE Pattern RemainderExact(const Format& format, const Operand& a, const Operand& b, Flags* raised) {
  const int64_t low = std::min(a.exponent, b.exponent);
  BigInt dividend(a.significand);
  BigInt divisor(b.significand);
  dividend.ShiftLeft(static_cast<uint64_t>(a.exponent - low));
  divisor.ShiftLeft(static_cast<uint64_t>(b.exponent - low));
  BigInt quotient;
  Exact rest;
  BigInt::Divide(dividend, divisor, &quotient, &rest.magnitude);
  rest.negative = a.negative;
  rest.exponent = low;
  // The nearest quotient is one more when the remainder passes half the
  // divisor, or is exactly half and the quotient odd.
  BigInt twice = rest.magnitude;
  twice.ShiftLeft(1);
  const int half = BigInt::Compare(twice, divisor);
  if (half > 0 || (half == 0 && (quotient.Low64() & 1) != 0)) {
    BigInt other = divisor;
    other.Subtract(rest.magnitude);
    rest.magnitude = other;
    rest.negative = !rest.negative;
  }
  return rest.magnitude.IsZero() ? PackZero(format, a.negative) : Round(format, rest, Rounding::kNearestEven, raised);
}

Pattern RemainderFinite(const Format& format, const Operand& a, const Operand& b, Flags* raised) {
  const int la = BitLength(a.significand), lb = BitLength(b.significand);
  if (la > 118 || lb > 118) return RemainderExact(format, a, b, raised);
  const int64_t e = a.exponent - b.exponent;
  UInt128 divisor = b.significand, rest;
  bool odd = false;
  if (e < 0) {
    // |a| < |b| / 2 once a's top bit lies two below b's: a is the remainder.
    if (la + 2 <= lb - e) return Canonical(format, a, raised);
    divisor = ShiftLeft(divisor, static_cast<int>(-e));  // below 2^120
    rest = Modulo(Widen(a.significand), divisor, &odd);
  } else if (la + e - lb <= 124) {
    rest = Modulo(Lift(Widen(a.significand), static_cast<int>(e)), divisor, &odd);
  } else {
    bool unused = false;
    const UInt128 reduced = Modulo(Widen(a.significand), divisor, &unused);
    rest = ShiftLeft(MultiplyModulo(reduced, PowerOfTwoModulo(static_cast<uint64_t>(e - 1), divisor), divisor), 1);
    odd = !(rest < divisor);
    if (odd) rest = Subtract(rest, divisor);
  }
  bool negative = a.negative;
  // The nearest quotient is one more when the remainder passes half the
  // divisor, or is exactly half and the quotient odd.
  const UInt128 twice = ShiftLeft(rest, 1);
  if (divisor < twice || (twice == divisor && odd)) {
    rest = Subtract(divisor, rest);
    negative = !negative;
  }
  if (IsZero(rest)) return PackZero(format, a.negative);
  return Finish(format, negative, rest, std::min(a.exponent, b.exponent), false, Rounding::kNearestEven, raised);
}

}  // namespace

Pattern Remainder(const Format& format, Pattern a, Pattern b, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else if (ops[0].kind == Kind::kInfinity || ops[1].IsZero()) {
    result = Invalid(format, &raised);
  } else if (ops[1].kind == Kind::kInfinity || ops[0].IsZero()) {
    result = Canonical(format, ops[0], &raised);  // a itself
  } else {
    result = RemainderFinite(format, ops[0], ops[1], &raised);
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

namespace {

// A finite value rounded to an integer in the direction: the magnitude (cut
// to 128 bits: anything that long is out of every integer range anyway),
// whether it overflowed 128 bits, and whether bits were dropped.
struct Integral {
  UInt128 magnitude;
  bool huge = false;
  bool inexact = false;
};

Integral ToIntegral(bool negative, UInt128 significand, int64_t exponent, Rounding rounding) {
  Integral result;
  if (exponent >= 0) {
    result.huge = BitLength(significand) + exponent > 128;
    result.magnitude = result.huge ? UInt128{} : ShiftLeft(significand, static_cast<int>(exponent));
    return result;
  }
  const numeric::Rounded<UInt128> rounded = numeric::RoundAt(significand, false, -exponent, rounding, negative);
  result.magnitude = rounded.kept;
  result.inexact = rounded.inexact;
  return result;
}

struct IntegerRange {
  const char* name;
  bool isSigned;
  int bits;
};
const IntegerRange kIntegerRanges[] = {{"int32", true, 32}, {"int64", true, 64}, {"uint32", false, 32},
                                       {"uint64", false, 64}};

}  // namespace

namespace {

QUENVAR_NOINLINE Pattern RoundToIntegralGeneral(const Format& format, Pattern a, Rounding rounding, bool raisesInexact, Flags* flags) {
  Flags raised;
  const Operand op = Decode(format, a);
  Pattern result;
  if (PropagateNaN(format, &op, 1, &raised, &result)) {
  } else if (op.kind == Kind::kInfinity) {
    result = op.pattern;
  } else {
    const Integral integral = ToIntegral(op.negative, op.significand, op.exponent, rounding);
    if (op.exponent >= 0) {
      result = Canonical(format, op, &raised);  // already an integer
    } else {
      Flags exact;  // an integer of at most the precision's bits: nothing to raise
      result = Finish(format, op.negative, integral.magnitude, 0, rounding, &exact);
    }
    raised.inexact = raisesInexact && integral.inexact;
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

}  // namespace

Pattern RoundToIntegral(const Format& format, Pattern a, Rounding rounding, bool raisesInexact, Flags* flags) {
  Flags raised;
  Finite x;
  const Shape& shape = ShapeOf(format);
  const uint64_t bits = shape.oneWord ? a.low & ((uint64_t{2} << shape.signBit) - 1) : 0;  // the pattern's own bits
  if (shape.oneWord && (bits >> shape.storedBits & shape.maxBiased) != shape.maxBiased) {
    // A finite value of one word, rounded on its own pattern: the fraction
    // bits below the units dropped by masks and the carry, if any, added
    // to the rest, which steps the exponent field by itself; a value below
    // 1 (zeros and subnormals too) becomes 0 or 1 with its sign. A drop of
    // 0 (an integer already) keeps it whole, without a branch on which it is.
    // Example: binary64 2.5 to nearest-even: round bit 1, rest 0, units
    // even -> 2.0 (0x4000000000000000), inexact.
    const uint64_t sign = bits & (uint64_t{1} << shape.signBit);
    const uint64_t magnitude = bits ^ sign;
    const uint64_t biased = magnitude >> shape.storedBits;
    const int64_t unbiased = static_cast<int64_t>(biased) - shape.bias;
    const uint64_t hidden = uint64_t{1} << shape.fractionBits;
    const uint64_t significand = (magnitude & (hidden - 1)) | (biased != 0 ? hidden : 0);
    // A drop of 55 or more leaves nothing but sticky.
    const uint64_t drop = static_cast<uint64_t>(std::min<int64_t>(std::max<int64_t>(shape.fractionBits - unbiased, 0), 55));
    const uint64_t below = (uint64_t{1} << drop) - 1;  // the bits dropped
    const uint64_t half = (below + 1) >> 1;           // the first of them, 0 when none is
    const bool roundBit = (significand & half) != 0;
    const bool rest = (significand & (below ^ half)) != 0;
    const uint64_t up = RoundsUp(rounding, roundBit, rest, ((significand >> drop) & 1) != 0, sign != 0);
    const uint64_t one = static_cast<uint64_t>(shape.bias) << shape.storedBits;
    const uint64_t rounded = Select(unbiased < 0, one & (uint64_t{0} - up), (magnitude & ~below) + (up << drop));
    raised.inexact = raisesInexact && (roundBit || rest);
    return Done(Pattern{0, sign | rounded}, raised, flags);
  }
  if (TakeNonZero(shape, a, &x)) {
    // Already an integer: itself (TakeFinite takes canonical encodings only).
    if (x.exponent >= 0) return Done(a, raised, flags);
    const Integral integral = ToIntegral(x.negative, x.significand, x.exponent, rounding);
    Flags exact;  // an integer of at most the precision's bits: nothing to raise
    const Pattern result = Finish(format, x.negative, integral.magnitude, 0, rounding, &exact);
    raised.inexact = raisesInexact && integral.inexact;
    return Done(result, raised, flags);
  }
  return RoundToIntegralGeneral(format, a, rounding, raisesInexact, flags);
}

const char* IntegerTypeName(IntegerType type) { return kIntegerRanges[static_cast<int>(type)].name; }

uint64_t ToInteger(const Format& format, Pattern a, IntegerType type, Rounding rounding, Flags* flags) {
  const IntegerRange& range = kIntegerRanges[static_cast<int>(type)];
  const uint64_t mask = range.bits == 64 ? ~uint64_t{0} : (uint64_t{1} << range.bits) - 1;
  const uint64_t indefinite = range.isSigned ? uint64_t{1} << (range.bits - 1) : mask;
  Flags raised;
  const Operand op = Decode(format, a);
  uint64_t result = indefinite;
  bool valid = false;
  if (op.kind == Kind::kFinite) {
    const Integral integral = ToIntegral(op.negative, op.significand, op.exponent, rounding);
    const uint64_t magnitude = integral.magnitude.low;
    const bool fits64 = !integral.huge && integral.magnitude.high == 0;
    if (op.negative) {
      const uint64_t limit = range.isSigned ? uint64_t{1} << (range.bits - 1) : 0;
      valid = fits64 && magnitude <= limit;
      if (valid) result = (uint64_t{0} - magnitude) & mask;
    } else {
      const uint64_t limit = range.isSigned ? (uint64_t{1} << (range.bits - 1)) - 1 : mask;
      valid = fits64 && magnitude <= limit;
      if (valid) result = magnitude;
    }
    raised.inexact = valid && integral.inexact;
  }
  raised.invalid = !valid;
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern FromInteger(const Format& format, IntegerType type, uint64_t bits, Rounding rounding, Flags* flags) {
  const IntegerRange& range = kIntegerRanges[static_cast<int>(type)];
  if (range.bits == 32) bits &= 0xFFFFFFFFu;
  const uint64_t signBit = uint64_t{1} << (range.bits - 1);
  Exact x;
  x.negative = range.isSigned && (bits & signBit) != 0;
  uint64_t magnitude = bits;
  if (x.negative) magnitude = (uint64_t{0} - bits) & (range.bits == 64 ? ~uint64_t{0} : signBit * 2 - 1);
  x.magnitude = BigInt(magnitude);
  Flags raised;
  const Pattern result = Round(format, x, rounding, &raised);
  if (flags != nullptr) *flags = raised;
  return result;
}

namespace {

const char* const kComparisonNames[] = {"equal", "less", "less-equal", "unordered"};

// -1, 0, +1 for finite or infinite a below, equal to, above b.
int CompareValues(const Operand& a, const Operand& b) {
  auto rank = [](const Operand& op) {  // -2 -inf, -1 negative, 0 zero, 1 positive, 2 +inf
    if (op.kind == Kind::kInfinity) return op.negative ? -2 : 2;
    if (op.IsZero()) return 0;
    return op.negative ? -1 : 1;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra != 1 && ra != -1) return 0;
  // Same sign, both non-zero: compare magnitudes by top bit, then aligned.
  const int64_t topA = a.exponent + BitLength(a.significand);
  const int64_t topB = b.exponent + BitLength(b.significand);
  int magnitude = 0;
  if (topA != topB) {
    magnitude = topA < topB ? -1 : 1;
  } else {
    const int64_t low = std::min(a.exponent, b.exponent);
    const UInt128 sa = ShiftLeft(a.significand, static_cast<int>(a.exponent - low));
    const UInt128 sb = ShiftLeft(b.significand, static_cast<int>(b.exponent - low));
    magnitude = sa == sb ? 0 : (sa < sb ? -1 : 1);
  }
  return ra > 0 ? magnitude : -magnitude;
}

}  // namespace

const char* ComparisonName(Comparison comparison) { return kComparisonNames[static_cast<int>(comparison)]; }

bool Compare(const Format& format, Pattern a, Pattern b, Comparison comparison, bool signalling, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  const bool unordered = ops[0].kind == Kind::kNaN || ops[1].kind == Kind::kNaN;
  raised.invalid = ops[0].signalling || ops[1].signalling || (signalling && unordered);
  bool answer = unordered;
  if (!unordered) {
    const int order = CompareValues(ops[0], ops[1]);
    switch (comparison) {
      case Comparison::kEqual: answer = order == 0; break;
      case Comparison::kLess: answer = order < 0; break;
      case Comparison::kLessEqual: answer = order <= 0; break;
      case Comparison::kUnordered: answer = false; break;
    }
  } else {
    answer = comparison == Comparison::kUnordered;
  }
  if (flags != nullptr) *flags = raised;
  return answer;
}

bool TotalOrder(const Format& format, Pattern a, Pattern b) {
  const int signBit = FormatWidthBits(format) - 1;
  const bool aNegative = TestBit(a, signBit);
  const bool bNegative = TestBit(b, signBit);
  if (aNegative != bNegative) return aNegative;
  const UInt128 aBits = LowBits(a, signBit);
  const UInt128 bBits = LowBits(b, signBit);
  // Same sign: by value where both are finite, by the bits otherwise and
  // between equal values (the bits order every IEEE format by value).
  int order = aBits == bBits ? 0 : (aBits < bBits ? -1 : 1);
  BinaryValue va, vb;
  if (DecodeFinite(format, a, &va) && DecodeFinite(format, b, &vb)) {
    Operand oa, ob;
    oa.significand = va.significand;
    oa.exponent = va.exponent;
    ob.significand = vb.significand;
    ob.exponent = vb.exponent;
    const int byValue = CompareValues(oa, ob);
    if (byValue != 0) order = byValue;
  }
  return aNegative ? order >= 0 : order <= 0;
}

}  // namespace inspect
