// The engine's decimal scan and the product that rounds what it gathered:
// the public interface of the one decimal reader, used by the window's
// ParseDecimalReal and by the inspection library's readers alike.
//
// The scan walks a text once, up to its NUL or its bound (TerminatedText,
// BoundedText): white space, one optional sign, digits with at most one
// '.', and an optional exponent ('E', 'e', 'D' or 'd', an optional sign, at
// least one digit). It gathers every digit into a 64-bit w, counting them
// (leading zeros too), and hands what it found to a reading (see
// ScanDecimal) at the place where it knows the shape of the number, so that
// each reader makes its choice as early as the scan can.
// Nothing here touches the heap, a locale or the FPU.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "char_classes.h"
#include "digit_scan.h"
#include "ieee_layout.h"
#include "logarithms.h"
#include "pow5_table.h"
#include "uint128.h"

// Internal linkage inside each file that includes it: the i686 build then
// calls the helpers that stay out of line in registers, as its own.
namespace decimal_scan {
namespace {

using numeric::BitsToDouble;
using numeric::CountLeadingZeros;
using numeric::DoubleToBits;
using numeric::EightDigitsValue;
using numeric::FloorLog2Pow5;
using numeric::IsDigitByte;
using numeric::IsSpaceByte;
using numeric::kDigitGroup;
using numeric::kDigitGroupScale;
using numeric::kDoubleExponentBias;
using numeric::kDoubleFractionBits;
using numeric::kDoubleSignShift;
using numeric::kFractionScale;
using numeric::kFractionScaleDigits;
using numeric::kMaxFastDigits;
using numeric::kPow5LastExactExponent;
using numeric::kPow5MaxExponent;
using numeric::kPow5MinExponent;
using numeric::kPow5Next64;
using numeric::kPow5NextMaxExponent;
using numeric::kPow5NextMinExponent;
using numeric::kPow5Top64;
using numeric::kSingleExponentBias;
using numeric::kSingleFractionBits;
using numeric::Multiply64x64;
using numeric::UInt128;

constexpr int kWordBits = 64;
// Both factors of the product have their top bit set, so the product's top
// bit is bit 126 or bit 127.
constexpr int kProductLowTopBit = 2 * kWordBits - 2;
// A table entry's top bit, the unit of its exponent.
constexpr int kPow5EntryTopBit = kWordBits - 1;

// Exponent digits stop counting once the exponent reaches 2^59 (it stays
// below 10 * 2^59 + 9 < 2^63). Digit counts are capped at 2^58, more bytes
// than any address space holds, so a capped exponent still puts the decimal
// point beyond the table's range whatever the mantissa: the value is
// infinite or zero, as it would be uncapped. With both caps no sum below can
// overflow int64.
constexpr int64_t kExponentCap = int64_t{1} << 59;
constexpr int64_t kCountCap = int64_t{1} << 58;

// The bit that makes an ASCII capital letter small ('E' | bit == 'e').
constexpr unsigned char kAsciiLowerCaseBit = 'a' - 'A';

// 10^0 .. 10^15: the powers of ten that are integers of at most 53 bits
// (10^15 < 2^53 < 10^16). The first nine also append a part of up to eight
// digits to w, as 32-bit factors.
constexpr int kMaxExactPow10 = 15;
constexpr uint64_t kPow10[kMaxExactPow10 + 1] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000};
static_assert(kPow10[kDigitGroup] == kDigitGroupScale, "a group of eight digits");
static_assert(kPow10[kMaxExactPow10] < (uint64_t{1} << (kDoubleFractionBits + 1)) &&
                  kPow10[kMaxExactPow10] * 10 > (uint64_t{1} << (kDoubleFractionBits + 1)),
              "10^15 < 2^53 < 10^16");

inline uint32_t Pow10UpToGroup(int n) { return static_cast<uint32_t>(kPow10[n]); }

// Where a text ends. The window's field is NUL-terminated; the library's
// text is a string_view, read up to a bound, past which every byte reads as
// 0: no number goes on over a 0, so the scan stops at the bound just as it
// stops at a terminator (and at a NUL inside the text).
struct TerminatedText {
  static constexpr bool kEightAtOnce = false;
  unsigned char At(const unsigned char* p) const { return *p; }
  // Checked byte by byte: no byte after the terminator is read.
  bool EightDigitsAt(const unsigned char* p) const { return numeric::EightDigitsAt(p); }
};
struct BoundedText {
  // The fraction's groups of eight digits read at once: a bounded byte
  // costs a comparison more than a terminated one.
  static constexpr bool kEightAtOnce = true;
  const unsigned char* end;
  unsigned char At(const unsigned char* p) const { return p < end ? *p : 0; }
  // All eight at once where eight bytes are left.
  bool EightDigitsAt(const unsigned char* p) const {
    return end - p >= kDigitGroup && numeric::EightReadableDigitsAt(p);
  }
};

template <typename Text>
inline bool DigitAt(const Text text, const unsigned char* p) {
  return IsDigitByte(text.At(p));
}

// The digit at p as a number below 10, or a number of 10 or more where the
// byte is no digit.
template <typename Text>
inline uint32_t DigitValueAt(const Text text, const unsigned char* p) {
  return static_cast<uint32_t>(text.At(p)) - '0';
}

// Takes the digits at p into w while it has room for them (taken counts
// them up to kMaxFastDigits), in parts of up to eight digits gathered in 32
// bits, a whole group at once where eight come in a row: one 64-bit multiply
// per part, which the i686 build builds from 32-bit ones. Returns where it
// stopped: at a non-digit, or at the first digit w has no room for.
// Example: "1234.5" with w = 0 -> w = 1234, at the '.'.
template <typename Text>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const unsigned char* TakeDigits(const Text text, const unsigned char* p, uint64_t* w, int* taken) {
  uint64_t value = *w;
  int count = *taken;
  while (count < kMaxFastDigits) {
    const int room = kMaxFastDigits - count < kDigitGroup ? kMaxFastDigits - count : kDigitGroup;
    uint32_t part = 0;
    int n = 0;
    if (room == kDigitGroup && text.EightDigitsAt(p)) {
      part = EightDigitsValue(p);
      n = kDigitGroup;
      p += kDigitGroup;
    } else {
      for (; n < room && DigitAt(text, p); ++n, ++p) part = part * 10 + static_cast<uint32_t>(*p - '0');
    }
    value = value * Pow10UpToGroup(n) + part;
    count += n;
    if (n < room) break;
  }
  *w = value;
  *taken = count;
  return p;
}

// TakeDigits for the start of a mantissa, whose run of digits is most often
// short: up to eight digits one at a time first, so that a short run is read
// once, and groups only after that.
template <typename Text>
inline const unsigned char* TakeFirstDigits(const Text text, const unsigned char* p, uint64_t* w, int* taken) {
  uint32_t part = 0;
  int n = 0;
  for (; n < kDigitGroup && DigitAt(text, p); ++n, ++p) part = part * 10 + static_cast<uint32_t>(*p - '0');
  *w = part;
  *taken = n;
  return n == kDigitGroup ? TakeDigits(text, p, w, taken) : p;
}

// Skips the digits w has no room for, noting whether any is not zero;
// eight at a time where the text reads them at once.
template <typename Text>
inline const unsigned char* SkipDroppedDigits(const Text text, const unsigned char* p, bool* truncated) {
  bool nonZero = *truncated;
  if constexpr (Text::kEightAtOnce) {
    constexpr uint64_t kZeros = 0x0101010101010101u * '0';
    for (; text.EightDigitsAt(p); p += kDigitGroup) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      nonZero |= word != kZeros;
    }
  }
  for (; DigitAt(text, p); ++p) nonZero |= *p != '0';
  *truncated = nonZero;
  return p;
}

// After a digit loop, the scan's position as one value in a register:
// clang on x86-64 otherwise carries several copies of p through the loop
// (p + 1, end - p, ...) for the code after it, and spills the text's end
// to read it at every digit. Emits no instruction; nothing at all for the
// other compilers, whose code it leaves as it was.
#if defined(__clang__) && defined(__x86_64__)
#define DECIMAL_SCAN_KEEP_ONE_POSITION(p) __asm__("" : "+r"(p))
#else
#define DECIMAL_SCAN_KEEP_ONE_POSITION(p) static_cast<void>(0)
#endif

inline bool IsSignByte(unsigned char c) { return (c == '+') | (c == '-'); }

inline int64_t CapCount(ptrdiff_t count) {
  return static_cast<int64_t>(count) > kCountCap ? kCountCap : static_cast<int64_t>(count);
}

// 'E', 'e', 'D' or 'd', in one comparison: 'd' and 'e' are neighbours.
inline bool IsExponentLetter(unsigned char c) {
  return static_cast<unsigned char>((c | kAsciiLowerCaseBit) - 'd') <= 'e' - 'd';
}

// The exponent at p, where the mantissa ends: a letter ('E', 'e', 'D' or
// 'd'), an optional sign and at least one digit; 0 where there is none ("5",
// "5e" and "5e+" stand as 5), and *end then stays at p. Digits stop counting
// at kExponentCap.
// Where no reading asks for the end (kEnd false), end is left alone.
// Example: "e-12x" -> -12, *end at the 'x'.
template <bool kEnd, typename Text>
inline int64_t ExponentAt(const Text text, const unsigned char* p, const unsigned char** end) {
  if (kEnd) *end = p;
  if (!IsExponentLetter(text.At(p))) return 0;
  const unsigned char* e = p + 1;
  const unsigned char signByte = text.At(e);
  const bool negative = signByte == '-';
  e += IsSignByte(signByte);
  if (!DigitAt(text, e)) return 0;
  int64_t value = *e++ - '0';
  for (uint32_t d; (d = DigitValueAt(text, e)) < 10; ++e) {
    value = value * 10 + d;
    if (value >= kExponentCap) {
      while (DigitAt(text, e)) ++e;
      break;
    }
  }
  if (kEnd) *end = e;
  return negative ? -value : value;
}

// A reading is a class with a type Result, a constant kNeedsEnd and the
// members Integer, WholeAndFraction, Digits and Long, which the scan calls
// where it knows the number's shape (docs/decimal-scan.md gives what each
// receives). Example: "-12.5e-1x" -> Digits(125, 3, -2, 1 << 63, "12.5e-1x", "x").

// The reading of a mantissa with more significant digits than w holds, at
// mantissa (past any white space and sign): walks it again and keeps the
// first kMaxFastDigits digits in w; the ones after that are only counted
// (each integer digit scales w by 10) and checked for a non-zero one.
template <typename Text, typename Reading>
inline typename Reading::Result ScanLongMantissa(const Text text, const unsigned char* mantissa, uint64_t sign,
                                                 Reading& reading) {
  const unsigned char* p = mantissa;
  while (text.At(p) == '0') ++p;
  uint64_t w = 0;
  int taken = 0;
  // A long run most often starts with eight digits: groups first where the
  // text reads them at once.
  if constexpr (Text::kEightAtOnce) {
    p = TakeDigits(text, p, &w, &taken);
  } else {
    p = TakeFirstDigits(text, p, &w, &taken);
  }
  const unsigned char* const dropped = p;
  bool truncated = false;
  p = SkipDroppedDigits(text, p, &truncated);
  int64_t scale = CapCount(p - dropped);
  if (text.At(p) == '.') {
    const unsigned char* const fraction = ++p;
    if (taken == 0) {
      while (text.At(p) == '0') ++p;
    }
    p = TakeDigits(text, p, &w, &taken);
    scale -= CapCount(p - fraction);
    p = SkipDroppedDigits(text, p, &truncated);
  }
  const unsigned char* end = p;
  const int64_t exponent = ExponentAt<Reading::kNeedsEnd>(text, p, &end);
  return reading.Long(w, exponent + scale, truncated, sign, mantissa, end);
}

// The same for a NUL-terminated text.
template <typename Reading>
inline typename Reading::Result ScanLongMantissa(const unsigned char* mantissa, uint64_t sign, Reading& reading) {
  return ScanLongMantissa(TerminatedText{}, mantissa, sign, reading);
}

// The scan of the text at p, which ends where text says. Every digit goes
// into w and is counted, leading zeros too: a text with more than 19 reads
// again, and zeros alone are w = 0. The integer part one digit at a time,
// in the plainest loop: it is most often short, and a long one costs one
// more pass.
// Example: "  -12.5e-1x" -> Digits(125, 3, -2, sign bit, "12.5e-1x", "x").
template <typename Text, typename Reading>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline typename Reading::Result ScanDecimal(const Text text, const unsigned char* p, Reading& reading) {
  // One test for the common case: no white space lies above ' '.
  if (text.At(p) <= ' ') {
    while (IsSpaceByte(text.At(p))) ++p;
  }
  // Signs without a branch: whether a text has one is a coin toss.
  const unsigned char signByte = text.At(p);
  const uint64_t sign = static_cast<uint64_t>(signByte == '-') << kDoubleSignShift;
  p += IsSignByte(signByte);

  const unsigned char* const mantissa = p;
  uint64_t w = 0;
  for (uint32_t d; (d = DigitValueAt(text, p)) < 10; ++p) w = w * 10 + d;
  DECIMAL_SCAN_KEEP_ONE_POSITION(p);
  ptrdiff_t digits = p - mantissa;
  const unsigned char* end = p;
  if (text.At(p) != '.') {
    if (!IsExponentLetter(text.At(p)) && digits <= kMaxExactPow10) return reading.Integer(w, digits, sign, p);
    const int64_t exponent = ExponentAt<Reading::kNeedsEnd>(text, p, &end);
    return reading.Digits(w, digits, exponent, sign, mantissa, end);
  }

  // The fraction: its first eight digits in 32 bits (one at a time, the
  // length of most fractions, unless the text reads eight at once), kept
  // apart from the whole part so that a reading can add it without a
  // product of the whole part.
  ++p;
  uint32_t part = 0;
  int n = 0;
  if (Text::kEightAtOnce && text.EightDigitsAt(p)) {
    part = EightDigitsValue(p);
    n = kDigitGroup;
    p += kDigitGroup;
  } else {
    for (uint32_t d; n < kDigitGroup && (d = DigitValueAt(text, p)) < 10; ++n, ++p) part = part * 10 + d;
  }
  DECIMAL_SCAN_KEEP_ONE_POSITION(p);
  if (n < kDigitGroup) {
    digits += n;
    const int64_t exponent = ExponentAt<Reading::kNeedsEnd>(text, p, &end);
    // Bitwise: each of the three is a coin toss on some texts.
    if ((exponent == 0) & (digits <= kMaxExactPow10) & (w != 0)) {
      return reading.WholeAndFraction(w, part, n, sign, end);
    }
    return reading.Digits(w * Pow10UpToGroup(n) + part, digits, exponent - n, sign, mantissa, end);
  }
  // A longer fraction: eight more, then up to four one at a time, which
  // is as far as a text of at most 19 digits goes; the scan stops at 20,
  // and the count sends a longer run to ScanLongMantissa (w wraps past 19).
  w = w * kDigitGroupScale + part;
  part = 0;
  if (Text::kEightAtOnce && text.EightDigitsAt(p)) {
    part = EightDigitsValue(p);
    n += kDigitGroup;
    p += kDigitGroup;
  } else {
    for (uint32_t d; n < 2 * kDigitGroup && (d = DigitValueAt(text, p)) < 10; ++n, ++p) part = part * 10 + d;
  }
  w = w * Pow10UpToGroup(n - kDigitGroup) + part;
  if (n == 2 * kDigitGroup) {
    for (uint32_t d; n < kMaxFastDigits + 1 && (d = DigitValueAt(text, p)) < 10; ++n, ++p) w = w * 10 + d;
  }
  const int64_t exponent = ExponentAt<Reading::kNeedsEnd>(text, p, &end);
  return reading.Digits(w, digits + n, exponent - n, sign, mantissa, end);
}

// The scan of a NUL-terminated text.
template <typename Reading>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline typename Reading::Result ScanDecimalText(const char* text, Reading& reading) {
  return ScanDecimal(TerminatedText{}, reinterpret_cast<const unsigned char*>(text), reading);
}

// ---------------------------------------------------------------- the product

static_assert(-kPow5MinExponent <= numeric::kFloorLog2Pow5Range && kPow5MaxExponent <= numeric::kFloorLog2Pow5Range,
              "FloorLog2Pow5 is exact over the table");

// The exponent of the top bit of w * 10^q, from the product of w shifted
// left by shift and the table entry for q, whose high word's top bit is bit
// 63 (upper 1) or 62 (upper 0).
inline int ProductLeadExponent(int q, int upper, int shift) {
  return kProductLowTopBit + upper + FloorLog2Pow5(q) - kPow5EntryTopBit + q - shift;
}

// width - 1 of the interval [Z, Z + width) that holds the exact value (see
// RoundScaledProduct in parse_decimal.cpp), as a 128-bit pair. An exact Z
// counts as width 1, which can never reach a midpoint. With dropped digits:
// (wn + 2^shift)(m + 1) - wn * m - 1 = (m << shift) + wn + 2^shift - 1.
inline UInt128 IntervalSpan(uint64_t wn, uint64_t m, int shift, bool truncated, bool exact) {
  UInt128 span{0, exact ? 0 : wn - 1};
  if (truncated) {
    span.high = shift == 0 ? 0 : m >> (kWordBits - shift);
    span.low = m << shift;
    const uint64_t rest = wn + ((uint64_t{1} << shift) - 1);
    span.high += (rest < wn) + ((span.low += rest) < rest);
  }
  return span;
}

// Whether Z + span carries into the round bit, the high word's bit above
// belowMask: the interval then reaches the midpoint above Z.
inline bool ReachesRoundBit(const UInt128& z, const UInt128& span, uint64_t belowMask) {
  const uint64_t carry = z.low + span.low < span.low;
  return span.high + carry > belowMask - (z.high & belowMask);
}

// The layout of a binary format that the product rounds to: significant
// bits (the hidden one included), the bias, and the range of powers of ten
// q for which w * 10^q (1 <= w < 2^64) is always a normal number, known
// before the product is: 10^q at or above the smallest normal, and
// 1.9 * 10^(q + 19) below the largest finite value's binade end.
template <int kPrecision, int kBias, int kAlwaysNormalMinQ, int kAlwaysNormalMaxQ>
struct ProductLayout {
  static constexpr int kSignificandBits = kPrecision;
  static constexpr int kFractionBits = kPrecision - 1;
  static constexpr int kExponentBias = kBias;
  static constexpr int kMinNormalExponent = 1 - kBias;
  static constexpr int kMaxExponent = kBias;
  static constexpr int kNormalMinQ = kAlwaysNormalMinQ;
  static constexpr int kNormalMaxQ = kAlwaysNormalMaxQ;
};
// binary64: 10^-307 > 2^-1022, 1.9 * 10^307 < 2^1024.
using Binary64Layout = ProductLayout<kDoubleFractionBits + 1, kDoubleExponentBias, -307, 288>;
// binary32: 10^-37 > 2^-126 (1.18e-38), 1.9 * 10^38 < 2^128 (3.4e38).
using Binary32Layout = ProductLayout<kSingleFractionBits + 1, kSingleExponentBias, -37, 19>;

// The common case of the fast path, kept short: a normal result that the
// product decides, to nearest with ties to even (docs/decimal-scan.md gives
// the method). Returns false, bits untouched, for results below the smallest
// normal or above the largest finite value, and for intervals that may hold
// a midpoint. When it returns true, *inexactBelow tells whether any bit of
// an exact product lay below the kept ones (meaningful only when the entry
// is exact, 0 <= q <= 27, and no digit was dropped); it may be nullptr.
// Needs 0 < w and kPow5MinExponent <= q <= kPow5MaxExponent.
// Example (binary64): w = 1, q = -1 -> 3FB999999999999A.
template <typename Layout>
inline bool RoundNormalProduct(uint64_t w, int q, bool truncated, uint64_t* bits, bool* inexactBelow) {
  const int shift = CountLeadingZeros(w);
  const uint64_t wn = w << shift;
  const uint64_t m = kPow5Top64[q - kPow5MinExponent];
  const UInt128 z = Multiply64x64(wn, m);
  const int upper = static_cast<int>(z.high >> (kWordBits - 1));
  // The lead exponent's field in the pattern, less one: the hidden bit adds
  // the one back.
  const int field = ProductLeadExponent(q, upper, shift) + Layout::kExponentBias - 1;
  if ((q < Layout::kNormalMinQ || q > Layout::kNormalMaxQ) &&
      static_cast<unsigned>(field) > static_cast<unsigned>(Layout::kMaxExponent - Layout::kMinNormalExponent)) {
    return false;
  }
  const int s = kProductLowTopBit - Layout::kSignificandBits - kWordBits + upper;
  const uint64_t belowMask = (uint64_t{1} << s) - 1;
  const uint64_t roundAndKept = z.high >> s;
  // One unsigned comparison: the sign of q is a coin toss on most texts.
  const bool exact = !truncated && static_cast<unsigned>(q) <= static_cast<unsigned>(kPow5LastExactExponent);
  uint64_t tieDown = 0;
  if (exact) {
    tieDown = (roundAndKept & 3) == 1 && (z.high & belowMask) == 0 && z.low == 0;
  } else if (ReachesRoundBit(z, IntervalSpan(wn, m, shift, truncated, false), belowMask)) {
    // Whether Z lies below the midpoint is not asked: an interval above it
    // that reaches the next bit passes a pattern, not a midpoint, and only
    // sends the text, rarely, to the general path, which sorts it out.
    return false;
  }
  if (inexactBelow != nullptr) *inexactBelow = ((roundAndKept & 1) | (z.high & belowMask) | z.low) != 0;
  *bits = (static_cast<uint64_t>(field) << Layout::kFractionBits) + ((roundAndKept + 1 - tieDown) >> 1);
  return true;
}

// ---------------------------------------------------------------- binary64's short paths

// For binary64 to nearest, ties to even, texts of up to 15 digits with a
// small power of ten round without the product. The choice hangs on where
// the scan stopped, not on the digits' value, so that it is made early.
enum class ShortPath { kNone, kInteger, kQuotient };
inline ShortPath ChooseShortPath(ptrdiff_t digits, int64_t q) {
  if (q >= 0) return digits + q <= kMaxExactPow10 ? ShortPath::kInteger : ShortPath::kNone;
  return q >= kPow5NextMinExponent && digits <= kMaxExactPow10 ? ShortPath::kQuotient : ShortPath::kNone;
}

// The short path's quotients: a text of at most 15 digits (w < 10^15 <
// 2^53) with -21 <= q <= -1 is w / 10^k, k = -q, and the bits of w times 5^q
// to 128 bits round right as they stand, without a check
// (docs/decimal-scan.md has the proof). w = 0 gives 0, without a branch.
// For a layout narrower than binary64 the caller keeps out the values that
// may be its midpoints: those where 5^k divides w.
// Example: w = 5, q = -1 -> 0.5 = 3FE0000000000000.
static_assert(kPow5NextMaxExponent == -1, "the quotients take every q from the table's first up to -1");
template <typename Layout = Binary64Layout>
inline uint64_t RoundShortQuotient(uint64_t w, int q) {
  const int shift = CountLeadingZeros(w | 1);
  const UInt128 top = Multiply64x64(w, kPow5Top64[q - kPow5MinExponent]);
  const uint64_t next = Multiply64x64(w, kPow5Next64[q - kPow5NextMinExponent]).high;
  const uint64_t middle = top.low + next;
  const uint64_t upperWord = top.high + (middle < next);
  // w < 2^53 gives shift >= 11: both shifts stay below 64.
  const uint64_t high = (upperWord << shift) | (middle >> (kWordBits - shift));
  const int upper = static_cast<int>(high >> (kWordBits - 1));
  const int s = kProductLowTopBit - Layout::kSignificandBits - kWordBits + upper;
  const int field = ProductLeadExponent(q, upper, shift) + Layout::kExponentBias - 1;
  const uint64_t bits = (static_cast<uint64_t>(field) << Layout::kFractionBits) + (((high >> s) + 1) >> 1);
  return bits & (uint64_t{0} - (w != 0));
}

// The pattern of w * 10^q, 0 <= q, for a product of at most 15 digits: an
// integer below 2^53, which the conversion to double takes exactly, in any
// rounding mode and at any precision (x87 loads it whole).
// Example: w = 25, q = 1 -> 250 = 406F400000000000.
inline uint64_t ExactIntegerBits(uint64_t w, int q) {
  return DoubleToBits(static_cast<double>(static_cast<int64_t>(w * kPow10[q])));
}

// The short path's sums: a text such as "123.45", a whole part of at least
// 1, a fraction of n <= 7 digits, no exponent, at most 15 digits in all, is
// whole + part / 10^n; the whole part's bits joined to part times
// 2^128 / 10^n round right as they stand, without a product of the whole
// part and without a check (docs/decimal-scan.md has the proof). sign is
// the layout's sign bit or 0. For a layout narrower than binary64 the caller
// keeps out the values that may be its midpoints: those where 5^n divides
// part.
// Example: whole = 1, part = 5, n = 1 -> 1.5 = 3FF8000000000000.
static_assert(kFractionScaleDigits == kDigitGroup - 1, "a scale for every fraction shorter than a group");
template <typename Layout = Binary64Layout>
inline uint64_t RoundWholeAndFraction(uint64_t whole, uint32_t part, int n, uint64_t sign) {
  const uint64_t fraction = part * kFractionScale[n][0] + Multiply64x64(part, kFractionScale[n][1]).high;
  const int shift = CountLeadingZeros(whole);
  const uint64_t high = (whole << shift) | (fraction >> (kWordBits - shift));
  const uint64_t field = static_cast<uint64_t>(kWordBits - 1 - shift + Layout::kExponentBias - 1);
  return ((field << Layout::kFractionBits) | sign) + (((high >> (kWordBits - Layout::kFractionBits - 2)) + 1) >> 1);
}

}  // namespace
}  // namespace decimal_scan
