// The exact-interval shortest writer: slow, simple, and the reference the
// library's shortest writer is held against on every format. Free-format
// digit generation on exact big integers, one digit a step.
#include "shortest_reference.h"

#include <algorithm>
#include <string>

#include "inspect_internal.h"
#include "logarithms.h"

namespace shortest_reference {

namespace {

using inspect::BigInt;
using inspect::BinaryValue;
using inspect::Decimal;
using inspect::Format;
using inspect::Pattern;
using inspect::UInt128;

// floor(r / s) for r < 10 s, and r becomes the remainder. For a long s the
// top 60 bits of s and the bits of r at the same place give a quotient at
// most one short (s's top part is at least 2^59), so one subtraction of a
// multiple and rarely one more of s do it; a short s is simply subtracted
// until it no longer goes, which is cheaper there.
int TakeQuotientDigit(BigInt* r, const BigInt& s) {
  constexpr int64_t kLongBits = 512;
  int digit = 0;
  if (s.BitLength() >= kLongBits && BigInt::Compare(*r, s) >= 0) {
    const int64_t shift = s.BitLength() - 60;
    const uint64_t sTop = s.TopBits(60, nullptr, nullptr).low;
    const uint64_t rTop = r->TopBits(static_cast<int>(r->BitLength() - shift), nullptr, nullptr).low;
    digit = static_cast<int>(rTop / (sTop + 1));
  }
  if (digit > 0) {
    BigInt multiple = s;
    multiple.MultiplyAdd(static_cast<uint32_t>(digit));
    r->Subtract(multiple);
  }
  while (BigInt::Compare(*r, s) >= 0) {
    r->Subtract(s);
    ++digit;
  }
  return digit;
}

}  // namespace

// Digits come from the exact interval of values that read back to the
// pattern, scaled so that value = r / s and the interval is
// [(r - below) / s, (r + above) / s], closed when the significand is even
// (ties-to-even reads a bound back to it). This is the free-format digit
// generation: each step emits the next digit of the value and stops at the
// first length at which the value cut there, or that plus one unit, lies in
// the interval; where both do, the nearer wins, and the even one on a tie.
Decimal ShortestByIntervals(const Format& format, Pattern pattern) {
  BinaryValue value;
  if (!inspect::DecodeFinite(format, pattern, &value)) return Decimal{false, "", 0};
  UInt128 significand = value.significand;
  int64_t exponent = value.exponent;
  Decimal decimal;
  decimal.negative = value.negative;
  if (IsZero(significand)) {
    decimal.digits = "0";
    return decimal;
  }
  // The pattern a reading gives back is the canonical one: normalise
  // (x87 unnormals and pseudo-denormals spell values whose canonical pattern
  // has its leading bit at the top).
  const int precision = format.precision;
  const int64_t minimum = inspect::FormatEmin(format) - inspect::FormatFractionBits(format);
  const int shift = static_cast<int>(std::min<int64_t>(precision - BitLength(significand), exponent - minimum));
  if (shift > 0) {
    significand = ShiftLeft(significand, shift);
    exponent -= shift;
  }
  // At a power of two above the smallest normal the gap below is half the
  // gap above; work in quarter units there, half units elsewhere.
  const bool narrowBelow = significand == inspect::PowerOfTwo(precision - 1) && exponent > minimum;
  const bool closed = !TestBit(significand, 0);

  // In units of 2^(exponent - g), g = 2 at a power of two and 1 elsewhere:
  // value = significand * 2^g, half gaps above and below of 2 and 1, or 1
  // and 1. Then value / 10^k = r / s, with the twos and fives that a
  // division by 10^k brings put on whichever side keeps both integers.
  // Scale so that 1/10 <= value < 1: the first digit is then the value's
  // first. (Scaling to the interval's top instead would miss, at the bottom
  // of a decade, a nearer candidate of the same length below it: bfloat16
  // 2^-133 = 9.18e-41 is 9e-41, not 1e-40.)
  const int g = narrowBelow ? 2 : 1;
  int64_t k = numeric::FloorLog10Pow2(static_cast<int>(exponent + BitLength(significand) - 1)) + 1;
  BigInt r(significand);
  r.ShiftLeft(static_cast<uint64_t>(g));
  BigInt s(uint64_t{1});
  BigInt above(uint64_t{narrowBelow ? 2u : 1u});
  BigInt below(uint64_t{1});  // kept apart only where it differs from above
  const int64_t power2 = exponent - g - k;
  const int64_t power5 = -k;
  auto scale = [&](bool shift, uint64_t count) {
    for (BigInt* x : {&r, &above, &below}) {
      if (x == &below && !narrowBelow) continue;
      if (shift) {
        x->ShiftLeft(count);
      } else {
        x->MultiplyPow5(count);
      }
    }
  };
  if (power2 >= 0) {
    scale(true, static_cast<uint64_t>(power2));
  } else {
    s.ShiftLeft(static_cast<uint64_t>(-power2));
  }
  if (power5 >= 0) {
    scale(false, static_cast<uint64_t>(power5));
  } else {
    s.MultiplyPow5(static_cast<uint64_t>(-power5));
  }
  const BigInt& lower = narrowBelow ? below : above;
  auto timesTen = [&] {
    r.MultiplyAdd(10);
    above.MultiplyAdd(10);
    if (narrowBelow) below.MultiplyAdd(10);
  };
  while (BigInt::Compare(r, s) >= 0) {
    s.MultiplyAdd(10);
    ++k;
  }
  for (;;) {
    BigInt tenfold = r;
    tenfold.MultiplyAdd(10);
    if (BigInt::Compare(tenfold, s) >= 0) break;
    timesTen();
    --k;
  }

  for (;;) {
    timesTen();
    int digit = TakeQuotientDigit(&r, s);
    const int lowOrder = BigInt::Compare(r, lower);
    const bool lowFits = closed ? lowOrder <= 0 : lowOrder < 0;
    BigInt top = r;
    top.Add(above);
    const int highOrder = BigInt::Compare(top, s);
    const bool highFits = closed ? highOrder >= 0 : highOrder > 0;
    if (!lowFits && !highFits) {
      decimal.digits += static_cast<char>('0' + digit);
      continue;
    }
    if (lowFits && highFits) {
      BigInt twice = r;
      twice.ShiftLeft(1);
      const int order = BigInt::Compare(twice, s);
      if (order > 0 || (order == 0 && (digit & 1) != 0)) ++digit;
    } else if (highFits) {
      ++digit;
    }
    if (digit == 10) {
      // 9 raised: only at the first digit (at a later one it would be the
      // cut one step earlier plus a unit, which did not fit), so the text
      // is the next power of ten.
      decimal.digits = "1";
      ++k;
    } else {
      decimal.digits += static_cast<char>('0' + digit);
    }
    break;
  }
  decimal.exponent = k - 1;
  const size_t end = decimal.digits.find_last_not_of('0');
  decimal.digits.resize(end + 1);
  return decimal;
}

}  // namespace shortest_reference
