// The decimal side of a pattern: its exact value, that value rounded to N
// digits in any direction, the two text forms of a decimal, and the exact
// error of a reading. The shortest text that reads back is in shortest.cpp.
//
// Every answer comes from integer arithmetic on the exact value
// significand * 2^exponent; nothing here asks the FPU or a locale.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "big_int.h"
#include "binary_value.h"
#include "decimal_chunks.h"
#include "decimal_digits.h"
#include "decimal_powers.h"
#include "inspect.h"
#include "logarithms.h"
#include "shortest.h"

namespace inspect {

using numeric::EstimateFloorLog10Pow2;
using numeric::FloorLog10Pow2;

namespace {

// ---------------------------------------------------------------- digit strings

// A run of decimal digits: value = (-1)^negative * digits * 10^last, where
// last is the exponent of the final digit. digits has no leading zeros ("" is
// zero); trailing zeros are allowed.
struct DigitRun {
  bool negative = false;
  std::string digits;
  int64_t last = 0;
};

// The scientific form of a run: trailing zeros dropped, "0" for zero (and
// then never negative).
Decimal ToDecimalForm(DigitRun run) {
  size_t end = run.digits.size();
  while (end > 0 && run.digits[end - 1] == '0') --end;
  Decimal decimal;
  if (end == 0) {
    decimal.digits = "0";
    return decimal;
  }
  decimal.negative = run.negative;
  decimal.exponent = run.last + static_cast<int64_t>(run.digits.size()) - 1;
  run.digits.resize(end);
  decimal.digits = std::move(run.digits);
  return decimal;
}

// value = coefficient * 2^power2 * 10^power10, written out: a negative
// power of two becomes five to the same power and a shift of the point.
DigitRun ScaledRun(bool negative, DecimalChunks coefficient, int64_t power2, int64_t power10) {
  if (power2 >= 0) {
    ScaleChunks(&coefficient, static_cast<uint64_t>(power2), 0);
  } else {
    ScaleChunks(&coefficient, 0, static_cast<uint64_t>(-power2));
    power10 += power2;
  }
  return DigitRun{negative, ChunksText(coefficient), power10};
}

// Adds one unit in the last place of digits; returns true when the carry
// ran out of the top ("999" -> "000", carry).
bool IncrementDigits(std::string* digits) {
  for (size_t i = digits->size(); i-- > 0;) {
    if ((*digits)[i] != '9') {
      ++(*digits)[i];
      return false;
    }
    (*digits)[i] = '0';
  }
  return true;
}

// Whether the magnitude goes up by one unit when exact digits are cut:
// lastKept is the last digit kept, rest the digits cut. nudge is the sign of
// an infinitesimal beyond all the digits (0 when they are the whole value);
// it only breaks an exact tie, so it is for the two nearest directions only.
bool RoundsAwayFromZero(bool negative, char lastKept, std::string_view rest, int nudge, Rounding rounding) {
  const size_t firstNonZero = rest.find_first_not_of('0');
  if (firstNonZero == std::string_view::npos) return false;  // exact, or an infinitesimal off it
  switch (rounding) {
    case Rounding::kTowardZero:
      return false;
    case Rounding::kUp:
      return !negative;
    case Rounding::kDown:
      return negative;
    case Rounding::kNearestEven:
    case Rounding::kNearestAway:
      break;
  }
  if (rest[0] != '5') return rest[0] > '5';
  if (rest.find_first_not_of('0', 1) != std::string_view::npos) return true;
  // Exactly half, unless the infinitesimal tips it.
  if (nudge != 0) return nudge > 0;
  if (rounding == Rounding::kNearestAway) return true;
  return ((lastKept - '0') & 1) != 0;
}

// Rounds exact digits to exactly keep significant digits (padding with
// zeros), moving the exponent when the carry adds a digit. nudge: as for
// RoundsAwayFromZero.
// Example: "12345" e0, 3 digits, nearest-even -> "123" e0; "9996" -> "100" e+1.
Decimal RoundDecimal(const Decimal& exact, int keep, int nudge, Rounding rounding) {
  Decimal rounded = exact;
  const size_t width = static_cast<size_t>(keep);
  if (rounded.digits.size() > width) {
    const std::string_view rest = std::string_view(exact.digits).substr(width);
    rounded.digits.resize(width);
    if (RoundsAwayFromZero(exact.negative, rounded.digits.back(), rest, nudge, rounding) &&
        IncrementDigits(&rounded.digits)) {
      rounded.digits.insert(rounded.digits.begin(), '1');
      rounded.digits.pop_back();
      ++rounded.exponent;
    }
  }
  rounded.digits.resize(width, '0');
  return rounded;
}

}  // namespace

// ---------------------------------------------------------------- exact and rounded values

Decimal RoundDecimalDigits(const Decimal& decimal, int significantDigits, Rounding rounding) {
  return RoundDecimal(decimal, significantDigits, 0, rounding);
}

Decimal ExactValue(const Format& format, Pattern pattern) {
  BinaryValue value;
  if (!DecodeFinite(format, pattern, &value)) return Decimal{false, "", 0};
  Decimal decimal = ToDecimalForm(ScaledRun(value.negative, ChunksOfBinary(BigInt(value.significand)), value.exponent, 0));
  // A zero keeps its sign.
  decimal.negative = value.negative;
  return decimal;
}

// Only the digits that matter are made: value / 10^t = q + f with q an
// integer of at least N + 1 digits and 0 <= f < 1, by one big-integer
// division of significand * 2^(exponent - t) * 5^-t. The digits of q, then
// one stand-in digit for f (none if f = 0, "1" below a half, "5" at it, "6"
// above), round exactly as the full expansion would: a rounding looks only
// at the first digit cut and whether any digit after it is non-zero.
Decimal RoundedValue(const Format& format, Pattern pattern, int significantDigits, Rounding rounding) {
  BinaryValue value;
  if (!DecodeFinite(format, pattern, &value)) return Decimal{false, "", 0};
  const int keep = std::max(significantDigits, 1);
  if (IsZero(value.significand)) return RoundDecimal(Decimal{value.negative, "0", 0}, keep, 0, rounding);
  // The leading digit's exponent is within one of the estimate; two digits
  // of margin keep q at N + 1 digits or longer.
  const int64_t leading = FloorLog10Pow2(static_cast<int>(value.exponent + BitLength(value.significand) - 1));
  const int64_t t = leading - keep - 1;
  BigInt numerator(value.significand);
  BigInt denominator(uint64_t{1});
  const int64_t power2 = value.exponent - t;
  if (power2 >= 0) {
    numerator.ShiftLeft(static_cast<uint64_t>(power2));
  } else {
    denominator.ShiftLeft(static_cast<uint64_t>(-power2));
  }
  if (t <= 0) {
    numerator.MultiplyPow5(static_cast<uint64_t>(-t));
  } else {
    denominator.MultiplyPow5(static_cast<uint64_t>(t));
  }
  BigInt quotient, remainder;
  BigInt::Divide(numerator, denominator, &quotient, &remainder);
  Decimal scaled{value.negative, quotient.ToDecimal(), 0};
  if (!remainder.IsZero()) {
    remainder.ShiftLeft(1);
    const int half = BigInt::Compare(remainder, denominator);
    scaled.digits += half < 0 ? '1' : half == 0 ? '5' : '6';
    scaled.exponent = -1;  // the stand-in digit sits below q's last
  }
  scaled.exponent += t + static_cast<int64_t>(scaled.digits.size()) - 1;
  return RoundDecimal(scaled, keep, 0, rounding);
}

// ---------------------------------------------------------------- text forms

namespace {

// "e+XX" (at least two digits) written at out; returns its end.
// Example: -7 -> "e-07".
__attribute__((always_inline)) inline char* WriteExponent(int64_t exponent, char* out) {
  *out++ = 'e';
  *out++ = static_cast<char>('+' + 2 * (exponent < 0 ? 1 : 0));  // '-' two after '+': no branch on the sign
  const uint64_t magnitude = exponent < 0 ? 0 - static_cast<uint64_t>(exponent) : static_cast<uint64_t>(exponent);
#if !defined(__OPTIMIZE_SIZE__)
  if (magnitude < 10000) {
    // Every pattern's exponent, with no branch: the pair of hundreds from
    // its first significant digit on (a pair of the table read from its
    // second byte holds that digit first), then the last pair over what is
    // not kept of it.
    const uint32_t small = static_cast<uint32_t>(magnitude), hundreds = small / 100;
    const int skip = 2 - (small >= 100 ? 1 : 0) - (small >= 1000 ? 1 : 0);
    std::memcpy(out, numeric::kDigitPairs + 2 * hundreds + skip, 2);
    std::memcpy(out + 2 - skip, numeric::kDigitPairs + 2 * (small - 100 * hundreds), 2);
    return out + 4 - skip;
  }
#endif
  if (magnitude < 10) *out++ = '0';
#if !defined(__SIZEOF_INT128__)
  // No 128-bit integers: a 32-bit machine here (the page's module has them): every
  // exponent of a pattern fits 32 bits, and its digits need no 64-bit division.
  if (magnitude <= 0xFFFFFFFFu) return std::to_chars(out, out + 20, static_cast<uint32_t>(magnitude)).ptr;
#endif
  return std::to_chars(out, out + 20, magnitude).ptr;
}

// The text "d.ddde+XX" of the count digits times 10^exponent, written at
// out, which has room for a sign, the digits, the point, "e", a sign and 20
// exponent digits; returns its length.
// Example: "15", exponent 2 -> "1.5e+02", 7.
size_t WriteScientific(bool negative, const char* digits, size_t count, int64_t exponent, char* out) {
  char* const start = out;
  if (negative) *out++ = '-';
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, count - 1);
    out += count - 1;
  }
  return static_cast<size_t>(WriteExponent(exponent, out) - start);
}

}  // namespace

// Sized once and filled in place: the text is on the path of every
// shortest answer the command line prints.
std::string ToScientific(const Decimal& decimal) {
  std::string text;
  AppendScientific(decimal, &text);
  return text;
}

void AppendScientific(const Decimal& decimal, std::string* out) {
  if (decimal.digits.empty()) return;
  const size_t count = decimal.digits.size(), at = out->size();
  constexpr size_t kShortRoom = 64;
  if (count + 24 <= kShortRoom) {
    // A short text is written on the stack and appended at its length, so
    // a fresh string stays in its own small buffer, with no allocation.
    char text[kShortRoom];
    out->append(text, WriteScientific(decimal.negative, decimal.digits.data(), count, decimal.exponent, text));
    return;
  }
  // A long one is appended piece by piece: its digits are copied once, with
  // no zero-filled room written first.
  out->reserve(at + count + 24);
  if (decimal.negative) out->push_back('-');
  out->push_back(decimal.digits[0]);
  out->push_back('.');
  out->append(decimal.digits, 1, std::string::npos);
  char exponent[24];
  out->append(exponent, static_cast<size_t>(WriteExponent(decimal.exponent, exponent) - exponent));
}

// FindShortest leaves a byte for the sign and a free one before the digits:
// the first digit moves into the free one and the point takes its place,
// the rest stay where they are.
size_t ShortestScientific(const Format& format, Pattern pattern, char (&text)[kShortestScientificCapacity]) {
  static_assert(kShortestScientificCapacity >= kShortestTextCapacity, "room for what FindShortest writes");
  ShortestDigits shortest;
  if (!FindShortest(format, pattern, text, &shortest)) return 0;
  text[0] = '-';  // kept only for a negative value
  char* const first = text + (shortest.negative ? 1 : 0);
  first[0] = first[1];
  first[1] = '.';
  char* const end = shortest.count > 1 ? first + 1 + shortest.count : first + 1;
  return static_cast<size_t>(WriteExponent(shortest.exponent, end) - text);
}

std::string ToPlain(const Decimal& decimal) {
  std::string text;
  AppendPlain(decimal, &text);
  return text;
}

void AppendPlain(const Decimal& decimal, std::string* out) {
  if (decimal.digits.empty()) return;
  const int64_t length = static_cast<int64_t>(decimal.digits.size());
  if (decimal.negative) *out += '-';
  if (decimal.exponent < 0) {
    *out += "0.";
    out->append(static_cast<size_t>(-decimal.exponent - 1), '0');
    *out += decimal.digits;
  } else if (decimal.exponent >= length - 1) {
    *out += decimal.digits;
    out->append(static_cast<size_t>(decimal.exponent - (length - 1)), '0');
  } else {
    const size_t point = static_cast<size_t>(decimal.exponent + 1);
    out->append(decimal.digits, 0, point);
    *out += '.';
    out->append(decimal.digits, point, std::string::npos);
  }
}

// ---------------------------------------------------------------- the error of a reading

namespace {

// A power of two past this is not written out in full (5^100000 alone has
// 69,898 digits) unless the digits it scales are long enough to bring the
// value back within 2^kFarHexMagnitude of 1, where the stored value may be
// near and only every digit decides (the cost then follows the text's
// length). A hex float past both is bounded instead: it lies so far from any
// stored value that a few dozen digits of it decide the rounding.
constexpr int64_t kMaxExactPower2 = 100000;
constexpr int64_t kFarHexMagnitude = 50000;
// Typed exponents are clamped here first, so that shifting them by an ulp
// exponent cannot overflow; both lie far past every format's range.
constexpr int64_t kExponentClamp = int64_t{1} << 61;
// Digits of the first bounds of a far power of two; each undecided rounding
// retries with four times as many, up to the last.
constexpr int kFirstBoundDigits = 48;
constexpr int kLastBoundDigits = 48 << 8;

bool SameDecimal(const Decimal& a, const Decimal& b) {
  return a.negative == b.negative && a.exponent == b.exponent && a.digits == b.digits;
}

// Drops trailing zeros into last; a zero run becomes "".
void TrimRun(DigitRun* run) {
  size_t end = run->digits.size();
  while (end > 0 && run->digits[end - 1] == '0') --end;
  run->last += static_cast<int64_t>(run->digits.size() - end);
  run->digits.resize(end);
}

// A run's digits seen where they lie (the exact value's, a term's), for the
// steps that only read them: the long exact value is not copied to be
// subtracted from.
struct DigitView {
  bool negative = false;
  std::string_view digits;
  int64_t last = 0;
};
DigitView ViewOf(const DigitRun& run) { return DigitView{run.negative, run.digits, run.last}; }
DigitRun RunOf(const DigitView& view) { return DigitRun{view.negative, std::string(view.digits), view.last}; }

// TrimRun's trailing zeros, and leading ones too (a view may have them).
void TrimView(DigitView* view) {
  const size_t first = std::min(view->digits.find_first_not_of('0'), view->digits.size());
  view->digits.remove_prefix(first);
  size_t end = view->digits.size();
  while (end > 0 && view->digits[end - 1] == '0') --end;
  view->last += static_cast<int64_t>(view->digits.size() - end);
  view->digits = view->digits.substr(0, end);
}

int64_t TopPosition(const DigitView& run) { return run.last + static_cast<int64_t>(run.digits.size()) - 1; }

// |a| against |b|, for trimmed non-zero runs: the same top position, then
// digit by digit from it; where one run is the other and more, the longer is
// larger (its further digits end in a non-zero one).
int CompareMagnitudes(const DigitView& a, const DigitView& b) {
  if (TopPosition(a) != TopPosition(b)) return TopPosition(a) < TopPosition(b) ? -1 : 1;
  const size_t common = std::min(a.digits.size(), b.digits.size());
  const int order = a.digits.compare(0, common, b.digits, 0, common);
  if (order != 0) return order < 0 ? -1 : 1;
  if (a.digits.size() == b.digits.size()) return 0;
  return a.digits.size() < b.digits.size() ? -1 : 1;
}

// |a| + |b| or |a| - |b| (|a| >= |b|) over the positions the two cover, one
// place above for a carry, with the sign given: a's digits laid down, then
// b's added or taken away from its lowest digit up, the carry run out above.
DigitRun CombineMagnitudes(const DigitView& a, const DigitView& b, bool subtract, bool negative) {
  const int64_t low = std::min(a.last, b.last);
  const int64_t high = std::max(TopPosition(a), TopPosition(b)) + 1;
  // digits[i] holds the place high - i.
  std::string digits(static_cast<size_t>(high - low + 1), '0');
  std::memcpy(&digits[static_cast<size_t>(high - TopPosition(a))], a.digits.data(), a.digits.size());
  const size_t bTop = static_cast<size_t>(high - TopPosition(b));
  size_t end = bTop + b.digits.size();  // one past b's lowest place
  int carry = 0;
  // b's places below a's lowest, where a holds zeros: a sum takes b's digits
  // as they are, a difference their complement (nines, and ten for the
  // lowest, not zero in a trimmed run) and a borrow, in plain byte loops.
  const size_t below = a.last > b.last ? static_cast<size_t>(std::min<int64_t>(
                                             static_cast<int64_t>(b.digits.size()), a.last - b.last))
                                       : 0;
  if (below > 0) {
    const char* source = b.digits.data() + (b.digits.size() - below);
    char* target = &digits[end - below];
    if (subtract) {
      for (size_t k = 0; k < below; ++k) target[k] = static_cast<char>('9' + '0' - source[k]);
      ++target[below - 1];
      carry = -1;
    } else {
      std::memcpy(target, source, below);
    }
    end -= below;
  }
  for (size_t i = end; i-- > bTop;) {
    const int other = b.digits[i - bTop] - '0';
    int digit = digits[i] - '0' + (subtract ? -other : other) + carry;
    carry = digit < 0 ? -1 : digit / 10;
    digit -= carry * 10;
    digits[i] = static_cast<char>('0' + digit);
  }
  for (size_t i = bTop; carry != 0 && i-- > 0;) {
    int digit = digits[i] - '0' + carry;
    carry = digit < 0 ? -1 : digit / 10;
    digit -= carry * 10;
    digits[i] = static_cast<char>('0' + digit);
  }
  DigitRun run;
  run.negative = negative;
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  digits.erase(0, first);
  run.digits = std::move(digits);
  run.last = low;
  TrimRun(&run);
  return run;
}

// |a| - |b| (|a| >= |b|, both trimmed) where a reaches below b's lowest
// place, as a long exact value does below a typed text: a's digits under b
// stay as they are, so only the places from b's lowest up are worked out
// (a short head, as |a| >= |b| leaves it no borrow from below), and the
// rest is copied once after it.
// Example: 1.00012 - 1 -> 0.00012, the head "100" - "1" being "0".
DigitRun SubtractAbove(const DigitView& a, const DigitView& b, bool negative) {
  const size_t below = static_cast<size_t>(b.last - a.last);
  const std::string_view tail = a.digits.substr(a.digits.size() - below);
  const DigitRun head = CombineMagnitudes(DigitView{a.negative, a.digits.substr(0, a.digits.size() - below), b.last},
                                          b, true, negative);
  DigitRun run{negative, std::string(), a.last};
  if (head.digits.empty()) {
    run.digits.assign(tail.substr(std::min(tail.find_first_not_of('0'), tail.size())));
  } else {
    // The head's zeros down to b's lowest place went into its last.
    const size_t zeros = static_cast<size_t>(head.last - b.last);
    run.digits.reserve(head.digits.size() + zeros + below);
    run.digits.append(head.digits).append(zeros, '0').append(tail);
  }
  TrimRun(&run);
  return run;
}

// A run, and the sign of an infinitesimal added to its magnitude that it
// leaves out: where two terms lie so far apart that their exact difference
// would have more than kMaxExactErrorDigits digits, the smaller one only
// decides a tie of the rounding.
struct NudgedRun {
  DigitRun run;
  int nudge = 0;
};

// |a| - |b| for |a| > |b|, with the sign given.
DigitRun SubtractMagnitudes(const DigitView& a, const DigitView& b, bool negative) {
  if (a.last < b.last) return SubtractAbove(a, b, negative);
  return CombineMagnitudes(a, b, true, negative);
}

// a - b, exactly unless the two lie that far apart.
NudgedRun SubtractRuns(DigitView a, DigitView b) {
  TrimView(&a);
  TrimView(&b);
  b.negative = !b.negative;
  if (b.digits.empty()) return {RunOf(a), 0};
  if (a.digits.empty()) return {RunOf(b), 0};
  const int nudge = a.negative == b.negative ? 1 : -1;
  if (TopPosition(b) < a.last - kMaxExactErrorDigits) return {RunOf(a), nudge};
  if (TopPosition(a) < b.last - kMaxExactErrorDigits) return {RunOf(b), nudge};
  if (a.negative == b.negative) return {CombineMagnitudes(a, b, false, a.negative), 0};
  const int order = CompareMagnitudes(a, b);
  if (order == 0) return {DigitRun{}, 0};
  return {order > 0 ? SubtractMagnitudes(a, b, a.negative) : SubtractMagnitudes(b, a, b.negative), 0};
}

// A run rounded to kRoundedErrorDigits digits, nearest-even, trailing zeros
// dropped.
Decimal RoundedError(const DigitRun& run, int nudge) {
  Decimal decimal = RoundDecimal(ToDecimalForm(run), kRoundedErrorDigits, nudge, Rounding::kNearestEven);
  return ToDecimalForm(DigitRun{decimal.negative, decimal.digits,
                                decimal.exponent - static_cast<int64_t>(decimal.digits.size()) + 1});
}

// The difference in ulps, rounded: difference / 2^ulp. A long difference is
// cut to its first digits; the quotients of the cut value and of the cut
// value plus one unit enclose the true one, and where both round alike
// that is the answer (rounding is monotone); else more digits are kept.
Decimal RoundedUlps(DigitRun difference, int nudge, int64_t ulp) {
  TrimRun(&difference);
  auto quotient = [&](const DigitRun& run) {
    return ScaledRun(run.negative, ChunksOfDigits(run.digits), -ulp, run.last);
  };
  for (size_t keep = 64; keep < difference.digits.size() && difference.digits.size() > kMaxExactErrorDigits; keep *= 8) {
    DigitRun low{difference.negative, difference.digits.substr(0, keep),
                 difference.last + static_cast<int64_t>(difference.digits.size() - keep)};
    DigitRun high = low;
    if (IncrementDigits(&high.digits)) high.digits.insert(high.digits.begin(), '1');
    const Decimal lowRounded = RoundedError(quotient(low), 0);
    if (SameDecimal(lowRounded, RoundedError(quotient(high), 0))) return lowRounded;
  }
  return RoundedError(quotient(difference), nudge);
}

// Keeps the top bits of *x, rounding down or up; *shift gets what was cut.
void KeepTopBits(BigInt* x, int64_t bits, bool up, int64_t* shift) {
  const int64_t cut = x->BitLength() - bits;
  if (cut <= 0) return;
  BigInt top = *x;
  top.ShiftRight(static_cast<uint64_t>(cut));
  if (up) {
    BigInt back = top;
    back.ShiftLeft(static_cast<uint64_t>(cut));
    if (BigInt::Compare(back, *x) != 0) top.Add(BigInt(uint64_t{1}));
  }
  *x = std::move(top);
  *shift += cut;
}

// low * 2^lowShift <= 5^n <= high * 2^highShift, each kept to bits bits:
// left-to-right powering, every product cut down for the lower bound and
// up for the upper. The relative gap grows by about 2^-bits per product
// and doubles with every squaring, so it stays below n * 2^(2 - bits).
struct PowerBounds {
  BigInt low, high;
  int64_t lowShift = 0, highShift = 0;
};
PowerBounds BoundPowerOfFive(uint64_t n, int64_t bits) {
  PowerBounds bounds{BigInt(uint64_t{1}), BigInt(uint64_t{1})};
  for (int bit = 63; bit >= 0; --bit) {
    bounds.low = BigInt::Multiply(bounds.low, bounds.low);
    bounds.high = BigInt::Multiply(bounds.high, bounds.high);
    bounds.lowShift *= 2;
    bounds.highShift *= 2;
    if (((n >> bit) & 1) != 0) {
      bounds.low.MultiplyAdd(5);
      bounds.high.MultiplyAdd(5);
    }
    KeepTopBits(&bounds.low, bits, false, &bounds.lowShift);
    KeepTopBits(&bounds.high, bits, true, &bounds.highShift);
  }
  return bounds;
}

// Shifts by a signed amount, rounding a right shift down or up.
void ShiftSigned(BigInt* x, int64_t k, bool up) {
  if (k >= 0) {
    x->ShiftLeft(static_cast<uint64_t>(k));
    return;
  }
  x->ShiftRight(static_cast<uint64_t>(-k));
  if (up) x->Add(BigInt(uint64_t{1}));
}

// low * 10^last <= 2^q <= high * 10^last with about keep digits in each, for
// |q| past what is written out in full: 2^q / 10^last is 2^(q - last) / 5^last
// or 2^(q - last) * 5^-last, with the power of five bounded.
void BoundPowerOfTwo(int64_t q, int keep, BigInt* low, BigInt* high, int64_t* last) {
  *last = EstimateFloorLog10Pow2(q) - keep - 3;
  const int64_t bits = 4 * static_cast<int64_t>(keep) + 128;
  if (*last >= 0) {
    const PowerBounds five = BoundPowerOfFive(static_cast<uint64_t>(*last), bits);
    BigInt numerator(uint64_t{1});
    numerator.ShiftLeft(static_cast<uint64_t>(q - *last - five.highShift));
    BigInt::Divide(numerator, five.high, low, nullptr);
    numerator = BigInt(uint64_t{1});
    numerator.ShiftLeft(static_cast<uint64_t>(q - *last - five.lowShift));
    BigInt::Divide(numerator, five.low, high, nullptr);
    high->Add(BigInt(uint64_t{1}));
  } else {
    const PowerBounds five = BoundPowerOfFive(static_cast<uint64_t>(-*last), bits);
    *low = five.low;
    ShiftSigned(low, q - *last + five.lowShift, false);
    *high = five.high;
    ShiftSigned(high, q - *last + five.highShift, true);
  }
}

// Bounds on |typed hex| / 2^shift = digits * 2^q: the digits cut to their top
// bits (the cut part bounded by one unit), and the power of two written out
// when it is near enough, else bounded.
void BoundFarHex(const BigInt& digits, int64_t q, int keep, DigitRun* low, DigitRun* high) {
  BigInt lowDigits = digits;
  int64_t cut = 0;
  KeepTopBits(&lowDigits, 4 * static_cast<int64_t>(keep) + 64, false, &cut);
  q += cut;
  BigInt highDigits = lowDigits;
  if (cut > 0) highDigits.Add(BigInt(uint64_t{1}));
  if (q >= -kMaxExactPower2 && q <= kMaxExactPower2) {
    *low = ScaledRun(false, ChunksOfBinary(lowDigits), q, 0);
    *high = ScaledRun(false, ChunksOfBinary(highDigits), q, 0);
    return;
  }
  BigInt powerLow, powerHigh;
  int64_t last = 0;
  BoundPowerOfTwo(q, keep, &powerLow, &powerHigh, &last);
  *low = DigitRun{false, BigInt::Multiply(lowDigits, powerLow).ToDecimal(), last};
  *high = DigitRun{false, BigInt::Multiply(highDigits, powerHigh).ToDecimal(), last};
}

// (stored - typed) / 2^shift, rounded, for a hex float whose exponent is too
// far out to write out: the typed value is bounded ever more tightly until
// both bounds of the difference round alike. A difference that is exactly a
// tie at kRoundedErrorDigits digits would never be decided; past
// kLastBoundDigits the lower bound's rounding is taken.
Decimal RoundedFarHexError(const BinaryValue& stored, const NumberText& typed, int64_t shift) {
  const DigitRun storedRun = ScaledRun(stored.negative, ChunksOfBinary(BigInt(stored.significand)), stored.exponent - shift, 0);
  const BigInt digits = BigIntFromHex(typed.digits);
  const int64_t q = std::clamp(typed.exponent, -kExponentClamp, kExponentClamp) - shift;
  for (int keep = kFirstBoundDigits;; keep *= 4) {
    DigitRun low, high;
    BoundFarHex(digits, q, keep, &low, &high);
    low.negative = high.negative = typed.negative;
    const NudgedRun a = SubtractRuns(ViewOf(storedRun), ViewOf(low));
    const Decimal rounded = RoundedError(a.run, a.nudge);
    const NudgedRun b = SubtractRuns(ViewOf(storedRun), ViewOf(high));
    if (keep >= kLastBoundDigits || SameDecimal(rounded, RoundedError(b.run, b.nudge))) return rounded;
  }
}

}  // namespace

namespace {

// The digits a decimal run of count significant digits has once scaled by
// 2^k (k >= 0) or by 5^-k (k < 0), as ScaledRun writes them, before any
// trailing zero is dropped: within [low, high]. log10 of the run lies in
// [count - 1, count), and EstimateFloorLog10Pow2 is off by at most one.
void ScaledDigitBounds(size_t count, int64_t k, int64_t* low, int64_t* high) {
  const int64_t n = static_cast<int64_t>(count);
  const int64_t magnitude = k >= 0 ? EstimateFloorLog10Pow2(k) : -k - EstimateFloorLog10Pow2(-k);
  *low = n + magnitude - 3;
  *high = n + magnitude + 3;
}

// (stored - typed) / 2^ulp for a decimal typed text: stored = S * 2^e and
// typed = T * 2^t * 5^t over their common denominator 2^a2 * 5^a5, each term
// written out in decimal chunks already scaled by what the denominator keeps
// beyond its power of ten, so that only the digits the quotient has are made
// (the decimal difference times 2^-ulp would bring thousands of trailing
// zeros with it). Both terms must lie near enough for an exact difference.
DigitRun UlpsOfDecimalReading(const BinaryValue& stored, const NumberText& typed, int64_t ulp) {
  struct Term {
    bool negative;
    DecimalChunks value;
    int64_t power2, power5;
  };
  Term terms[2] = {{stored.negative, ChunksOfBinary(BigInt(stored.significand)), stored.exponent - ulp, 0},
                   {!typed.negative, ChunksOfDigits(typed.digits), typed.exponent - ulp, typed.exponent}};
  // A zero term sets no common denominator (a typed zero may carry any exponent).
  int64_t power2 = 0, power5 = 0;
  bool first = true;
  for (const Term& term : terms) {
    if (term.value.empty()) continue;
    power2 = first ? term.power2 : std::min(power2, term.power2);
    power5 = first ? term.power5 : std::min(power5, term.power5);
    first = false;
  }
  // The ten in both powers of the denominator goes to the run's exponent.
  const int64_t power10 = std::min(power2, power5);
  for (Term& term : terms) {
    if (term.value.empty()) continue;
    ScaleChunks(&term.value, static_cast<uint64_t>(term.power2 - power10), static_cast<uint64_t>(term.power5 - power10));
  }
  Term& a = terms[0];
  Term& b = terms[1];
  if (a.value.empty()) return DigitRun{b.negative, ChunksText(b.value), power10};
  if (b.value.empty() || a.negative == b.negative) {
    numeric::Add<numeric::kDecimalChunk>(&a.value, b.value);
    return DigitRun{a.negative, ChunksText(a.value), power10};
  }
  const int order = numeric::Compare(a.value, b.value);
  if (order == 0) return DigitRun{};
  Term& larger = order > 0 ? a : b;
  numeric::Subtract<numeric::kDecimalChunk>(&larger.value, order > 0 ? b.value : a.value);
  return DigitRun{larger.negative, ChunksText(larger.value), power10};
}

}  // namespace

ReadingError ErrorOfReading(const NumberText& typed, const Format& format, Pattern stored) {
  return ErrorOfReading(typed, format, stored, ExactValue(format, stored));
}

ReadingError ErrorOfReading(const NumberText& typed, const Format& format, Pattern stored, const Decimal& exact) {
  ReadingError error;
  BinaryValue value;
  if (typed.kind != NumberText::Kind::kFinite || !DecodeFinite(format, stored, &value)) return error;
  const int64_t ulp = UlpExponent(format, stored);

  // Step 1: the typed value written out, unless it is a hex float too far
  // out for that.
  DigitRun typedRun;
  if (typed.hex) {
    const int64_t q = std::clamp(typed.exponent, -kExponentClamp, kExponentClamp);
    BigInt digits = BigIntFromHex(typed.digits);
    const int64_t magnitude = q + digits.BitLength();
    if ((q < -kMaxExactPower2 || q > kMaxExactPower2) &&
        (magnitude < -kFarHexMagnitude || magnitude > kFarHexMagnitude)) {
      error.absolute = RoundedFarHexError(value, typed, 0);
      error.ulps = RoundedFarHexError(value, typed, ulp);
      return error;
    }
    typedRun = ScaledRun(typed.negative, ChunksOfBinary(digits), q, 0);
  } else {
    typedRun = DigitRun{typed.negative, typed.digits, typed.exponent};
  }

  // Step 2: the difference, exact while the two lie near enough; the stored
  // value's digits are the exact value's, read where they are.
  const DigitView storedView{exact.negative, exact.digits, exact.exponent - static_cast<int64_t>(exact.digits.size()) + 1};
  NudgedRun difference = SubtractRuns(storedView, ViewOf(typedRun));

  // Step 3: in ulps; exact answers where both are short enough.
  if (difference.nudge == 0 && difference.run.digits.size() <= kMaxExactErrorDigits) {
    int64_t low = 0, high = 0;
    ScaledDigitBounds(difference.run.digits.size(), -ulp, &low, &high);
    if (!typed.hex && (difference.run.digits.empty() || high <= kMaxExactErrorDigits)) {
      error.absolute = ToDecimalForm(std::move(difference.run));
      error.ulps = ToDecimalForm(UlpsOfDecimalReading(value, typed, ulp));
      error.exact = true;
      return error;
    }
    if (typed.hex || low <= kMaxExactErrorDigits) {
      const DigitRun ulps = ScaledRun(difference.run.negative, ChunksOfDigits(difference.run.digits), -ulp,
                                      difference.run.last);
      if (ulps.digits.size() <= kMaxExactErrorDigits) {
        error.absolute = ToDecimalForm(std::move(difference.run));
        error.ulps = ToDecimalForm(ulps);
        error.exact = true;
        return error;
      }
    }
  }
  error.absolute = RoundedError(difference.run, difference.nudge);
  error.ulps = RoundedUlps(difference.run, difference.nudge, ulp);
  return error;
}

}  // namespace inspect
