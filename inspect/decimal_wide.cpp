// The wide fast path of decimal reading.
//
// value = w * 10^q = w * 5^q * 2^q with w the first 38 digits. 5^q comes as
// m * 2^e from the product of the table's entries for the set bits of |q|,
// within 2^-186 of it relatively; Z = w * m is exact. The value then lies
// less than 2^-185 * Z from Z * 2^(e + q) (and below (w + 1) * m * 2^(e + q)
// when digits follow the 38th): when both ends of that range fall in one
// cell of the grid of precision + 1 bits, no representable value and no
// midpoint lies inside and the rounding is decided. docs/decimal-wide.md
// has the bound.
#include "decimal_wide.h"

#include <string_view>

#include "binary_value.h"
#include "pow5_wide_table.h"

namespace inspect {

namespace {

// 10^38 < 2^128: 38 digits fit two words.
constexpr size_t kMaxWideDigits = 38;
// 10^19 < 2^64: the digits are gathered 19 at a time.
constexpr size_t kWordDigits = 19;

// Unsigned integers of n 64-bit words, the lowest first.
template <int n>
struct Words {
  uint64_t w[n] = {};
};
using Word192 = Words<3>;

// The exact product of a and b.
template <int na, int nb>
Words<na + nb> MultiplyWords(const Words<na>& a, const Words<nb>& b) {
  Words<na + nb> out;
  for (int i = 0; i < na; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < nb; ++j) {
      // (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1: no sum wraps.
      UInt128 t = Add(Add(Multiply(a.w[i], b.w[j]), UInt128(0, out.w[i + j])), UInt128(0, carry));
      out.w[i + j] = t.low;
      carry = t.high;
    }
    out.w[i + nb] = carry;
  }
  return out;
}

template <int n>
int WordsBitLength(const Words<n>& x) {
  for (int i = n - 1; i >= 0; --i) {
    if (x.w[i] != 0) return 64 * i + 64 - CountLeadingZeros(x.w[i]);
  }
  return 0;
}

// floor(x / 2^k) cut to 192 bits, 0 <= k < 64 * n; *lost says whether a
// set bit was shifted out below.
template <int n>
Word192 ShiftRightTo192(const Words<n>& x, int k, bool* lost) {
  const int word = k / 64, bit = k % 64;
  Word192 out;
  for (int i = 0; i < 3; ++i) {
    const int from = i + word;
    const uint64_t low = from < n ? x.w[from] : 0;
    const uint64_t high = from + 1 < n ? x.w[from + 1] : 0;
    out.w[i] = bit == 0 ? low : (low >> bit) | (high << (64 - bit));
  }
  bool any = false;
  for (int i = 0; i < word && i < n; ++i) any = any || x.w[i] != 0;
  if (bit != 0 && word < n) any = any || (x.w[word] & ((uint64_t{1} << bit) - 1)) != 0;
  *lost = any;
  return out;
}

// a + b and a - b modulo 2^192; *carry says whether the sum or the
// difference wrapped.
Word192 Add192(const Word192& a, const Word192& b, bool* carry) {
  Word192 out;
  uint64_t c = 0;
  for (int i = 0; i < 3; ++i) {
    const uint64_t s = a.w[i] + b.w[i];
    const uint64_t t = s + c;
    c = (s < a.w[i]) | (t < s);
    out.w[i] = t;
  }
  *carry = c != 0;
  return out;
}
Word192 Subtract192(const Word192& a, const Word192& b, bool* borrow) {
  Word192 out;
  uint64_t c = 0;
  for (int i = 0; i < 3; ++i) {
    const uint64_t d = a.w[i] - b.w[i];
    const uint64_t t = d - c;
    c = (a.w[i] < b.w[i]) | (d < c);
    out.w[i] = t;
  }
  *borrow = c != 0;
  return out;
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
  if (n == 0) {
    *exponent = -191;
    return Word192{{0, 0, uint64_t{1} << 63}};
  }
  Word192 m;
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
    const Words<6> product = MultiplyWords(m, factor);
    const int shift = (product.w[5] >> 63) != 0 ? 192 : 191;
    bool lost = false;
    m = ShiftRightTo192(product, shift, &lost);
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
  return Add(Multiply(high, scale), UInt128(0, low));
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
  int64_t e = 0;
  const Word192 power = PowerOfFive(static_cast<int>(q), &e);
  // Z = w * m has at least 192 bits (w >= 1, m >= 2^191); T is its top 192.
  const Words<5> z = MultiplyWords(Words<2>{{w.low, w.high}}, power);
  const int s = WordsBitLength(z) - 192;
  bool lostBits = false;
  const Word192 top = ShiftRightTo192(z, s, &lostBits);

  BinaryValue value;
  value.negative = number.negative;
  value.exponent = s + 64 + e + q;  // the significand is T's top 128 bits
  if (!moreDigits && q >= 0 && q <= kPow5WideLastExact) {
    // m is 5^q exactly, so Z * 2^(e + q) is the value itself.
    value.significand = UInt128(top.w[2], top.w[1]);
    value.sticky = lostBits || top.w[0] != 0;
  } else {
    // In units of 2^s the value lies above T - 2^7 and below T + 1 + 2^7,
    // or below T + 1 + ceil(m / 2^s) + 2^8 when more digits follow.
    bool borrow = false, carry = false, lost = false;
    const Word192 lower = Subtract192(top, Small192(128), &borrow);
    Word192 upper = Add192(top, Small192(128), &carry);  // the last admissible value, T + 1 + 2^7 - 1
    if (moreDigits) {
      const Word192 reach = ShiftRightTo192(Words<3>{power}, s, &lost);
      bool c1 = false, c2 = false;
      upper = Add192(Add192(upper, reach, &c1), Small192(lost ? 129 : 128), &c2);
      carry = c1 || c2;
    }
    // Both ends in [2^191, 2^192) and in one cell of 2^g units, g = 191 - p:
    // the value's bits down to the round bit are known and some bit below is set.
    const int g = 191 - format.precision;
    bool ignored = false;
    const Word192 lowCell = ShiftRightTo192(Words<3>{lower}, g, &ignored);
    const Word192 highCell = ShiftRightTo192(Words<3>{upper}, g, &ignored);
    if (borrow || carry || (lower.w[2] >> 63) == 0 || lowCell.w[0] != highCell.w[0] || lowCell.w[1] != highCell.w[1] ||
        lowCell.w[2] != highCell.w[2]) {
      return false;
    }
    value.significand = UInt128(lower.w[2], lower.w[1]);
    value.sticky = true;
  }
  *pattern = RoundBinaryValue(format, value, rounding, flags, saturate);
  return true;
}

}  // namespace inspect
