// The wide fast path of decimal reading: the first 38 digits times 5^q to
// 192 bits (the product of the table's entries for the set bits of |q|)
// with a bound on its error, decided when the whole range the value may lie
// in falls between two neighbouring boundaries of the format. The bound and
// why it suffices: docs/decimal-wide.md.
#include "decimal_wide.h"

#include <string_view>

#include "big_int.h"
#include "binary_value.h"
#include "pow5_wide_table.h"

namespace inspect {

namespace {

// 10^38 < 2^128: 38 digits fit two words.
constexpr size_t kMaxWideDigits = 38;
// 10^19 < 2^64: the digits are gathered 19 at a time.
constexpr size_t kWordDigits = 19;
// 5^56 > 2^128 > w: no larger power of five divides a w.
constexpr int kMaxFifths = 55;

// Unsigned integers as arrays of 64-bit words, the lowest first; plain
// loops over pointers, so that one copy of each serves every width (the
// page's module carries this code).
struct Word192 {
  uint64_t w[3] = {};
};

int WordsBitLength(const uint64_t* x, int n) {
  while (n > 0 && x[n - 1] == 0) --n;
  return n == 0 ? 0 : 64 * n - CountLeadingZeros(x[n - 1]);
}

// floor(x / 2^k) cut to 192 bits, for x of n words and 0 <= k < 64 n;
// returns whether a set bit was shifted out below.
bool ShiftRightTo192(const uint64_t* x, int n, int k, Word192* out) {
  const int word = k / 64, bit = k % 64;
  for (int i = 0; i < 3; ++i) {
    const int from = i + word;
    const uint64_t low = from < n ? x[from] : 0;
    const uint64_t high = from + 1 < n ? x[from + 1] : 0;
    out->w[i] = bit == 0 ? low : (low >> bit) | (high << (64 - bit));
  }
  uint64_t lost = bit == 0 ? 0 : x[word] & ((uint64_t{1} << bit) - 1);
  for (int i = 0; i < word; ++i) lost |= x[i];
  return lost != 0;
}

// a + sign * b modulo 2^192, sign +1 or -1; returns whether it wrapped
// (a carry out of the top, or a borrow).
bool AddSigned192(Word192* a, const Word192& b, int sign) {
  uint64_t c = 0;
  for (int i = 0; i < 3; ++i) {
    const uint64_t x = a->w[i];
    if (sign > 0) {
      const uint64_t s = x + b.w[i];
      a->w[i] = s + c;
      c = (s < x) | (a->w[i] < s);
    } else {
      const uint64_t d = x - b.w[i];
      a->w[i] = d - c;
      c = (x < b.w[i]) | (d < c);
    }
  }
  return c != 0;
}

Word192 Small192(uint64_t x) {
  Word192 out;
  out.w[0] = x;
  return out;
}

Word192 FromEntry(const Pow5Wide& entry) { return Word192{{entry.words[2], entry.words[1], entry.words[0]}}; }

// 5^q as m * 2^*exponent, 2^191 <= m < 2^192, for |q| < 2^kPow5WideCount:
// the product of the entries for the set bits of |q|, each product cut to
// its top 192 bits. Exact for 0 <= q <= kPow5WideLastExact.
Word192 PowerOfFive(int q, int64_t* exponent) {
  const Pow5Wide* table = q >= 0 ? kPow5WideUp : kPow5WideDown;
  const unsigned n = static_cast<unsigned>(q >= 0 ? q : -q);
  Word192 m = Word192{{0, 0, uint64_t{1} << 63}};  // 1 = 2^191 * 2^-191
  *exponent = -191;
  bool first = true;
  for (int i = 0; i < kPow5WideCount; ++i) {
    if (((n >> i) & 1) == 0) continue;
    const Word192 factor = FromEntry(table[i]);
    if (first) {
      m = factor;
      *exponent = table[i].exponent;
      first = false;
      continue;
    }
    // The product lies in [2^382, 2^384): its top 192 bits start at bit 383 or 382.
    uint64_t product[6];
    MultiplyWords(m.w, 3, factor.w, 3, product);
    const int shift = (product[5] >> 63) != 0 ? 192 : 191;
    ShiftRightTo192(product, 6, shift, &m);
    *exponent += table[i].exponent + shift;
  }
  return m;
}

// The value of the decimal digits in text (at most 38 of them).
UInt128 DigitsValue128(std::string_view text) {
  uint64_t high = 0, low = 0;
  const size_t split = text.size() > kWordDigits ? text.size() - kWordDigits : 0;
  for (size_t i = 0; i < split; ++i) high = high * 10 + static_cast<uint64_t>(text[i] - '0');
  uint64_t scale = 1;
  for (size_t i = split; i < text.size(); ++i) {
    low = low * 10 + static_cast<uint64_t>(text[i] - '0');
    scale *= 10;
  }
  return Add(Multiply64x64(high, scale), UInt128{0, low});
}

// w / 5^k when 5^k divides w, for 0 < k <= kMaxFifths: then w * 10^-k is
// the binary number (w / 5^k) * 2^-k. False when it does not divide.
// Example: 25, 2 -> true, 1 (0.25 = 1 * 2^-2).
bool DivideByPowerOfFive(UInt128 w, int k, UInt128* quotient) {
  constexpr int kStep = 13;  // 5^13 < 2^32
  BigInt n(w);
  for (; k > 0; k -= kStep) {
    uint32_t divisor = 1;
    for (int i = 0; i < (k < kStep ? k : kStep); ++i) divisor *= 5;
    if (n.DivideSmall(divisor) != 0) return false;
  }
  bool ignored = false;
  int64_t shift = 0;
  *quotient = n.TopBits(128, &ignored, &shift);  // at most 128 bits: no shift
  return true;
}

}  // namespace

Pow5Wide PowerOfFiveWide(int q) {
  Pow5Wide out;
  const Word192 m = PowerOfFive(q, &out.exponent);
  out.words[0] = m.w[2];
  out.words[1] = m.w[1];
  out.words[2] = m.w[0];
  return out;
}

bool RoundDecimalWide(const NumberText& number, const Format& format, Rounding rounding, Pattern* pattern,
                      Flags* flags, bool saturate) {
  // Leading zeros (in a NumberText built by hand) add nothing.
  std::string_view digits = number.digits;
  const size_t firstDigit = digits.find_first_not_of('0');
  if (firstDigit == std::string_view::npos) return false;
  digits.remove_prefix(firstDigit);
  const size_t taken = digits.size() < kMaxWideDigits ? digits.size() : kMaxWideDigits;
  const bool moreDigits = digits.find_first_not_of('0', taken) != std::string_view::npos;
  const int64_t q = number.exponent + static_cast<int64_t>(digits.size() - taken);
  constexpr int64_t kQLimit = int64_t{1} << kPow5WideCount;
  if (q <= -kQLimit || q >= kQLimit) return false;

  const UInt128 w = DigitsValue128(digits.substr(0, taken));
  const uint64_t wWords[2] = {w.low, w.high};
  int64_t e = 0;
  const Word192 power = PowerOfFive(static_cast<int>(q), &e);
  // Z = w * m has at least 192 bits (w >= 1, m >= 2^191); T is its top 192.
  uint64_t z[5];
  MultiplyWords(wWords, 2, power.w, 3, z);
  const int s = WordsBitLength(z, 5) - 192;
  Word192 top;
  const bool lostBits = ShiftRightTo192(z, 5, s, &top);

  BinaryValue value;
  value.negative = number.negative;
  value.exponent = s + 64 + e + q;  // the significand is T's top 128 bits
  if (!moreDigits && q >= 0 && q <= kPow5WideLastExact) {
    // m is 5^q exactly, so Z * 2^(e + q) is the value itself.
    value.significand = UInt128{top.w[2], top.w[1]};
    value.sticky = lostBits || top.w[0] != 0;
  } else {
    // In units of 2^s the value lies above T - 2^7 and below T + 1 + 2^7,
    // or below T + 1 + ceil(m / 2^s) + 2^8 when more digits follow.
    Word192 reach = Small192(128);  // from T to the last integer below the top end
    if (moreDigits) {
      const bool lost = ShiftRightTo192(power.w, 3, s, &reach);  // s <= 128: Z has at most 320 bits
      AddSigned192(&reach, Small192(lost ? 257 : 256), +1);      // m / 2^s < 2^70 (w >= 10^37): no wrap
    }
    Word192 lower = top, upper = top;
    bool wrapped = AddSigned192(&lower, Small192(128), -1);
    wrapped |= AddSigned192(&upper, reach, +1);
    // Both ends in [2^191, 2^192) and in one cell of 2^g units, g = 191 - p:
    // the value's bits down to the round bit are known and some bit below is set.
    const int g = 191 - format.precision;
    Word192 lowCell, highCell;
    ShiftRightTo192(lower.w, 3, g, &lowCell);
    ShiftRightTo192(upper.w, 3, g, &highCell);
    bool sameCell = true;
    for (int i = 0; i < 3; ++i) sameCell = sameCell && lowCell.w[i] == highCell.w[i];
    if (!wrapped && (lower.w[2] >> 63) != 0 && sameCell) {
      value.significand = UInt128{lower.w[2], lower.w[1]};
      value.sticky = true;
    } else if (!moreDigits && q < 0 && q >= -kMaxFifths &&
               DivideByPowerOfFive(w, static_cast<int>(-q), &value.significand)) {
      // A short decimal that is a binary number ("0.5", "2.75"): it may lie
      // on a boundary, which the range above cannot tell; exact, it can.
      value.exponent = q;
      value.sticky = false;
    } else {
      return false;
    }
  }
  *pattern = RoundBinaryValue(format, value, rounding, flags, saturate);
  return true;
}

}  // namespace inspect
