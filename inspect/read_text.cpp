// Reading text: the strict grammar, then the rounding of what the text says.
//
// The scan walks the text once and keeps the number exactly (every digit).
// For formats of up to 53 bits the fast path decides almost every decimal
// with a modest exponent from its first 19 digits; anything else goes to the
// exact path, which cuts the digits after the most a rounding boundary of
// the format can have, keeps a sticky bit for the rest, and divides by the
// power of five in big integers. Hex floats are binary already: their first
// 32 digits and a sticky bit go straight to the rounding core.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "big_int.h"
#include "binary_value.h"
#include "decimal_fast.h"
#include "decimal_wide.h"
#include "digit_scan.h"
#include "inspect.h"
#include "logarithms.h"

namespace inspect {

using numeric::EightDigitsValue;
using numeric::EightReadableDigitsAt;
using numeric::FloorLog10Pow2;
using numeric::kDigitGroup;
using numeric::kDigitGroupScale;

namespace {

// Exponent digits stop counting at 2^59; a text is shorter than 2^58 bytes,
// so digit counts added to the exponent never overflow an int64_t and the
// exponent stays beyond every format's range once it saturates.
constexpr int64_t kExponentCap = int64_t{1} << 59;
constexpr size_t kMaxFastDigits = numeric::kMaxFastDigits;
// 32 hex digits fill 128 bits, at least 125 of them significant.
constexpr size_t kMaxHexDigits = 32;

unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

struct Scanner {
  std::string_view text;
  size_t at = 0;

  bool AtEnd() const { return at >= text.size(); }
  unsigned char Peek(size_t ahead = 0) const {
    return at + ahead < text.size() ? static_cast<unsigned char>(text[at + ahead]) : 0;
  }
  bool HasByte(size_t ahead = 0) const { return at + ahead < text.size(); }
  void SkipSpace() {
    while (HasByte() && IsSpaceByte(Peek())) ++at;
  }
  // Consumes word (lowercase ASCII) in any case. On a mismatch, *matched gets
  // how many of its letters did match and nothing is consumed.
  bool TakeWord(std::string_view word, size_t* matched = nullptr) {
    size_t i = 0;
    while (i < word.size() && HasByte(i) && Lower(Peek(i)) == static_cast<unsigned char>(word[i])) ++i;
    if (matched != nullptr) *matched = i;
    if (i < word.size()) return false;
    at += i;
    return true;
  }
};

struct Failure {
  ReadError error;
  size_t stop;
};

// What the scan learnt on the way for the fast path: a decimal of at most 19
// digits (zeros included) is digits * 10^q.
struct ScannedDecimal {
  bool usable = false;
  uint64_t digits = 0;
  int64_t q = 0;
};

bool IsPayloadByte(unsigned char c) {
  return IsDigitByte(c) || (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '_';
}

// x * base + digit, or false when it passes 2^128 - 1.
bool MultiplyAddWide(UInt128* x, uint32_t base, uint32_t digit) {
  const UInt128 low = Multiply64x64(x->low, base);
  const UInt128 high = Multiply64x64(x->high, base);
  if (high.high != 0) return false;
  UInt128 result{high.low + low.high, low.low};
  if (result.high < high.low) return false;
  const UInt128 sum = Add(result, UInt128{0, digit});
  if (sum < result) return false;
  *x = sum;
  return true;
}

// The payload between the parentheses of "nan(...)": "" (none), "ind",
// "snan", "0x" and hex digits, or decimal digits. A payload must fit 128
// bits here; RoundNumberText cuts it to the format.
bool ReadPayload(std::string_view inside, NumberText* number) {
  if (inside.empty()) return true;
  Scanner s{inside, 0};
  if (s.TakeWord("ind") && s.AtEnd()) return true;
  s.at = 0;
  if (s.TakeWord("snan") && s.AtEnd()) {
    number->signalling = true;
    return true;
  }
  uint32_t base = 10;
  size_t i = 0;
  if (inside.size() > 2 && inside[0] == '0' && Lower(static_cast<unsigned char>(inside[1])) == 'x') {
    base = 16;
    i = 2;
  }
  UInt128 payload;
  for (; i < inside.size(); ++i) {
    const int digit = HexDigitValue(static_cast<unsigned char>(inside[i]));
    if (digit < 0 || static_cast<uint32_t>(digit) >= base) return false;
    if (!MultiplyAddWide(&payload, base, static_cast<uint32_t>(digit))) return false;
  }
  number->hasPayload = true;
  number->payload = payload;
  return true;
}

// An exponent after its letter: a sign and at least one decimal digit.
// Saturates at kExponentCap.
inline bool ScanExponent(Scanner* s, int64_t* exponent, Failure* failure) {
  const char* const begin = s->text.data();
  const char* const end = begin + s->text.size();
  const char* p = begin + s->at;
  // The sign without a branch on it: exponents of both signs come mixed.
  const unsigned char sign = p < end ? static_cast<unsigned char>(*p) : 0;
  const bool negative = sign == '-';
  p += (sign == '+') | (sign == '-');
  if (p == end || !IsDigitByte(static_cast<unsigned char>(*p))) {
    *failure = {ReadError::kBadExponent, static_cast<size_t>(p - begin)};
    return false;
  }
  // The second and third digit without a branch on whether they are there:
  // exponents of two and of three digits come mixed.
  int64_t value = *p++ - '0';
  for (int i = 0; i < 2; ++i) {
    const unsigned char next = p < end ? static_cast<unsigned char>(*p) : 0;
    const bool digit = IsDigitByte(next);
    value = digit ? value * 10 + (next - '0') : value;
    p += digit;  // a byte that is no digit stops both rounds where it stands
  }
  while (p < end && IsDigitByte(static_cast<unsigned char>(*p))) {
    if (value < kExponentCap) value = value * 10 + (*p - '0');
    ++p;
  }
  s->at = static_cast<size_t>(p - begin);
  *exponent = negative ? -value : value;
  return true;
}

// Walks the decimal digits from p, adding them to value (modulo 2^64).
inline const unsigned char* ScanDecimalDigits(const unsigned char* p, const unsigned char* end, uint64_t* value) {
  uint64_t w = *value;
  while (end - p >= kDigitGroup) {
    if (!EightReadableDigitsAt(p)) break;
    w = w * kDigitGroupScale + EightDigitsValue(p);
    p += kDigitGroup;
  }
  for (; p < end && IsDigitByte(*p); ++p) w = w * 10 + static_cast<uint64_t>(*p - '0');
  *value = w;
  return p;
}

// The value of at most 19 decimal digits.
uint64_t DigitsValue(std::string_view digits) {
  uint64_t value = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(digits.data());
  ScanDecimalDigits(p, p + digits.size(), &value);
  return value;
}

// Digits in the given base with at most one '.', into number->digits
// without leading or trailing zeros; *fractionDigits counts the digits after
// the point and *trailingZeros the zeros left off the end. *value gets the
// digits' value modulo 2^64 (every digit, zeros included): exact while there
// are at most 19 of them. Returns how many digits (zeros included) there were.
template <bool kHex>
size_t ScanMantissa(Scanner* s, NumberText* number, int64_t* fractionDigits, int64_t* trailingZeros,
                    uint64_t* value) {
  auto scanRun = [value](const unsigned char* p, const unsigned char* end) {
    if (!kHex) return ScanDecimalDigits(p, end, value);
    while (p < end && HexDigitValue(*p) >= 0) ++p;
    return p;
  };
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(s->text.data());
  const unsigned char* const end = begin + s->text.size();
  // The runs of digits before the point and after it.
  const unsigned char* const integer = begin + s->at;
  const unsigned char* integerEnd = scanRun(integer, end);
  const unsigned char* fraction = integerEnd;
  const unsigned char* fractionEnd = integerEnd;
  if (integerEnd < end && *integerEnd == '.') {
    fraction = integerEnd + 1;
    fractionEnd = scanRun(fraction, end);
  }
  s->at = static_cast<size_t>(fractionEnd - begin);  // past the point even when no digit follows it
  *fractionDigits = fractionEnd - fraction;
  const size_t count = static_cast<size_t>((integerEnd - integer) + (fractionEnd - fraction));

  // Leading zeros off the front, trailing zeros off the back (of the
  // fraction, then of the integer part when the fraction is all zeros).
  const unsigned char* first = integer;
  while (first < integerEnd && *first == '0') ++first;
  const unsigned char* firstOfFraction = fraction;
  if (first == integerEnd) {
    while (firstOfFraction < fractionEnd && *firstOfFraction == '0') ++firstOfFraction;
  }
  const unsigned char* const fullIntegerEnd = integerEnd;
  const unsigned char* const fullFractionEnd = fractionEnd;
  while (fractionEnd > firstOfFraction && fractionEnd[-1] == '0') --fractionEnd;
  if (fractionEnd == firstOfFraction) {
    while (integerEnd > first && integerEnd[-1] == '0') --integerEnd;
  }
  const size_t integerCount = static_cast<size_t>(integerEnd - first);
  const size_t fractionCount = static_cast<size_t>(fractionEnd - firstOfFraction);
  *trailingZeros = (fullIntegerEnd - integerEnd) + (fullFractionEnd - fractionEnd);

  // Appended to the cleared string: within its capacity (a reused result)
  // that is a copy and a length, where assign would check for overlap first.
  std::string& digits = number->digits;
  digits.append(reinterpret_cast<const char*>(first), integerCount);
  digits.append(reinterpret_cast<const char*>(firstOfFraction), fractionCount);
  if (kHex) {
    for (char& c : digits) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
  }
  return count;
}

// The runtime's words after "1.#", each with its digits and an optional
// exponent ("1.#INF00e+000").
bool ScanRuntimeWord(Scanner* s, NumberText* number, Failure* failure) {
  static constexpr struct {
    const char* word;
    bool infinity;
    bool signalling;
  } kWords[] = {{"inf", true, false}, {"qnan", false, false}, {"snan", false, true}, {"ind", false, false}};
  size_t best = 0;
  for (const auto& entry : kWords) {
    size_t matched = 0;
    if (s->TakeWord(entry.word, &matched)) {
      number->kind = entry.infinity ? NumberText::Kind::kInfinity : NumberText::Kind::kNaN;
      number->signalling = entry.signalling;
      while (s->HasByte() && IsDigitByte(s->Peek())) ++s->at;
      if (s->HasByte() && Lower(s->Peek()) == 'e') {
        ++s->at;
        int64_t ignored = 0;
        if (!ScanExponent(s, &ignored, failure)) return false;
      }
      return true;
    }
    best = std::max(best, matched);
  }
  *failure = {ReadError::kNotANumber, s->at + best};
  return false;
}

// The words "inf", "infinity", "nan" and "nan(...)".
bool ScanWord(Scanner* s, NumberText* number, Failure* failure) {
  size_t matchedInf = 0, matchedNan = 0;
  if (s->TakeWord("inf", &matchedInf)) {
    number->kind = NumberText::Kind::kInfinity;
    s->TakeWord("inity");
    return true;
  }
  if (!s->TakeWord("nan", &matchedNan)) {
    *failure = {ReadError::kNotANumber, s->at + std::max(matchedInf, matchedNan)};
    return false;
  }
  number->kind = NumberText::Kind::kNaN;
  if (s->Peek() != '(' || !s->HasByte()) return true;
  const size_t open = ++s->at;
  while (s->HasByte() && IsPayloadByte(s->Peek())) ++s->at;
  if (!s->HasByte() || s->Peek() != ')') {
    *failure = {ReadError::kBadPayload, s->at};
    return false;
  }
  if (!ReadPayload(s->text.substr(open, s->at - open), number)) {
    *failure = {ReadError::kBadPayload, open};
    return false;
  }
  ++s->at;
  return true;
}

// The length of a C floating suffix at the start of text: "f128"/"F128",
// or one of f F l L q Q; else 0. Example: "L" -> 1; "f128" -> 4; "f12" -> 1.
size_t CFloatSuffixLength(std::string_view text) {
  if (text.empty()) return 0;
  const char c = text[0];
  if ((c == 'f' || c == 'F') && text.substr(1, 3) == "128") return 4;
  return c == 'f' || c == 'F' || c == 'l' || c == 'L' || c == 'q' || c == 'Q' ? 1 : 0;
}

bool ScanNumber(Scanner* s, NumberText* number, Failure* failure, ScannedDecimal* scanned) {
  // Raw bytes here: this runs for every number, and most are plain decimals.
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(s->text.data());
  const unsigned char* const end = begin + s->text.size();
  const unsigned char* p = begin + s->at;
  // The sign without a branch on it: signs come as they come, and a missed
  // guess costs more here than the few operations.
  const unsigned char sign = *p;  // Parse has seen a byte that is not space
  number->negative = sign == '-';
  p += (sign == '+') | (sign == '-');
  s->at = static_cast<size_t>(p - begin);
  if (p == end) {
    *failure = {ReadError::kNotANumber, s->at};
    return false;
  }
  const unsigned char c = *p;
  const unsigned char next = p + 1 < end ? p[1] : 0;
  const unsigned char third = p + 2 < end ? p[2] : 0;
  if (third == '#' && c == '1' && next == '.') {  // '#' first: it is the test that nearly always fails
    s->at += 3;
    return ScanRuntimeWord(s, number, failure);
  }
  // Anything but a digit or a point must be a word ("inf", "nan"), or nothing.
  if (!IsDigitByte(c) && c != '.') return ScanWord(s, number, failure);

  // "| 0x20" folds 'X' to 'x' and maps no other byte onto it.
  const bool hex = c == '0' && (next | 0x20) == 'x';
  if (hex) s->at += 2;
  number->hex = hex;
  int64_t fractionDigits = 0;
  int64_t trailing = 0;
  uint64_t value = 0;
  const size_t count = hex ? ScanMantissa<true>(s, number, &fractionDigits, &trailing, &value)
                           : ScanMantissa<false>(s, number, &fractionDigits, &trailing, &value);
  if (count == 0) {
    // A '.' alone, a sign alone, "0x" without digits: as far as a number
    // could still have gone on.
    *failure = {ReadError::kNotANumber, s->at};
    return false;
  }
  int64_t exponent = 0;
  const unsigned char letter = static_cast<unsigned char>(s->Peek() | 0x20);  // as above, for e, d and p
  const bool hasExponent = s->HasByte() && (hex ? letter == 'p' : (letter == 'e' || letter == 'd'));
  if (hasExponent) {
    ++s->at;
    if (!ScanExponent(s, &exponent, failure)) return false;
  }
  // A C suffix changes nothing here; a hex float takes one only after its
  // exponent, as in C, where "0x1.8f" is a digit f.
  if (!hex || hasExponent) s->at += CFloatSuffixLength(s->text.substr(s->at));
  // Trailing zeros move into the exponent: a decimal digit is a factor 10, a
  // hex digit a factor 2^4.
  const int64_t digitWeight = hex ? 4 : 1;
  number->exponent = number->digits.empty() ? 0 : exponent + (trailing - fractionDigits) * digitWeight;
  scanned->usable = !hex && count <= kMaxFastDigits;
  scanned->digits = value;
  scanned->q = exponent - fractionDigits;
  return true;
}

void Clear(NumberText* number) {
  number->kind = NumberText::Kind::kFinite;
  number->negative = false;
  number->hex = false;
  number->digits.clear();
  number->exponent = 0;
  number->signalling = false;
  number->hasPayload = false;
  number->payload = Pattern();
}

// Parses text into *number (its digit string's storage reused); returns the
// error and sets *stop.
ReadError Parse(std::string_view text, NumberText* number, size_t* stop, ScannedDecimal* scanned) {
  Clear(number);
  Scanner s{text, 0};
  s.SkipSpace();
  if (s.AtEnd()) {
    *stop = text.size();
    return ReadError::kEmpty;
  }
  Failure failure{ReadError::kNone, 0};
  if (!ScanNumber(&s, number, &failure, scanned)) {
    *stop = failure.stop;
    return failure.error;
  }
  const size_t numberEnd = s.at;
  s.SkipSpace();
  if (!s.AtEnd()) {
    *stop = s.at;
    return ReadError::kTrailing;
  }
  *stop = numberEnd;
  return ReadError::kNone;
}

// ---------------------------------------------------------------- rounding what a text says

// More significant digits than any rounding boundary of the format has. The
// boundaries with the most digits are the midpoints m * 2^(emin - p) with
// m < 2^(p + 1): m * 5^(p - emin) / 10^(p - emin), at most
// (p + 1) log10 2 + (p - emin) log10 5 digits (768 for binary64, 11,564 for
// binary128). A text cut there, with a sticky bit for the digits dropped,
// rounds like the whole text: no boundary lies strictly between the two.
// With log10 5 = 1 - log10 2 that count is b - (b - a) log10 2 for a = p + 1,
// b = p - emin; one more than its ceiling is kept.
int64_t MaxDigitsThatMatter(const Format& format) {
  const int a = format.precision + 1;
  const int b = format.precision - static_cast<int>(FormatEmin(format));
  return b - FloorLog10Pow2(b - a) + 1;
}

Pattern RoundHex(const NumberText& number, const Format& format, Rounding rounding, Flags* flags, bool saturate) {
  std::string_view digits = number.digits;
  digits.remove_prefix(std::min(digits.size(), digits.find_first_not_of('0')));
  BinaryValue value;
  value.negative = number.negative;
  const size_t keep = std::min(digits.size(), kMaxHexDigits);
  for (size_t i = 0; i < keep; ++i) {
    const int digit = HexDigitValue(static_cast<unsigned char>(digits[i]));
    value.significand = Add(ShiftLeft(value.significand, 4), UInt128{0, static_cast<uint64_t>(digit)});
  }
  value.sticky = digits.find_first_not_of('0', keep) != std::string_view::npos;
  value.exponent = number.exponent + static_cast<int64_t>(digits.size() - keep) * 4;
  return RoundBinaryValue(format, value, rounding, flags, saturate);
}

// A finite non-zero number, with what the scan learnt when there was a scan.
Pattern RoundFinite(const NumberText& number, const ScannedDecimal* scanned, const Format& format, Rounding rounding,
                    Flags* flags, bool saturate) {
  const std::string& digits = number.digits;
  // The fast path on what the scan gathered, or on the first 19 digits (and
  // whether more follow: the digits end in a non-zero one).
  if (number.hex) return RoundHex(number, format, rounding, flags, saturate);
  Pattern pattern;
  if (scanned != nullptr && scanned->usable) {
    if (RoundDecimalFast(scanned->digits, scanned->q, false, number.negative, format, rounding, &pattern, flags,
                         saturate)) {
      return pattern;
    }
  } else {
    const size_t taken = std::min(digits.size(), kMaxFastDigits);
    const std::string_view first = std::string_view(digits).substr(0, taken);
    const bool more = digits.find_first_not_of('0', taken) != std::string::npos;
    const int64_t q = number.exponent + static_cast<int64_t>(digits.size() - taken);
    if (RoundDecimalFast(DigitsValue(first), q, more, number.negative, format, rounding, &pattern, flags, saturate)) {
      return pattern;
    }
  }
  if (RoundDecimalWide(number, format, rounding, &pattern, flags, saturate)) return pattern;
  return RoundDecimalExact(number, format, rounding, flags, saturate);
}

// RoundNumberText, with what the scan learnt when there was a scan.
Pattern RoundParsed(const NumberText& number, const ScannedDecimal* scanned, const Format& format, Rounding rounding,
                    Flags* flags, bool saturate) {
  Flags raised;
  Pattern special;
  switch (number.kind) {
    case NumberText::Kind::kInfinity:
      special = InfinityInto(format, number.negative, saturate, &raised);
      break;
    case NumberText::Kind::kNaN:
      special = NaNInto(format, number.negative, !number.signalling,
                        number.hasPayload ? number.payload : UInt128{}, &raised);
      break;
    case NumberText::Kind::kFinite:
      break;
  }
  const std::string& digits = number.digits;
  if (number.kind == NumberText::Kind::kFinite &&
      (digits.empty() || (digits[0] == '0' && digits.find_first_not_of('0') == std::string::npos))) {
    // Zero, however many zeros spell it.
    special = ZeroInto(format, number.negative, &raised);
  } else if (number.kind == NumberText::Kind::kFinite) {
    return RoundFinite(number, scanned, format, rounding, flags, saturate);
  }
  if (flags != nullptr) *flags = raised;
  return special;
}

}  // namespace

Pattern RoundDecimalExact(const NumberText& number, const Format& format, Rounding rounding, Flags* flags,
                          bool saturate) {
  const int64_t p = format.precision;
  const int64_t emax = FormatEmax(format);
  const int64_t emin = FormatEmin(format);
  BinaryValue value;
  value.negative = number.negative;

  // Leading zeros (in a NumberText built by hand) would misplace the point.
  std::string_view digits = number.digits;
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return RoundBinaryValue(format, value, rounding, flags, saturate);  // a zero
  digits.remove_prefix(first);
  // The value lies in [10^(point - 1), 10^point).
  const int64_t count = static_cast<int64_t>(digits.size());
  const int64_t point = count + number.exponent;
  if (point - 1 > FloorLog10Pow2(static_cast<int>(emax + 1)) + 1) {
    // At least 2^(emax + 1): beyond the largest finite value in every direction.
    value.significand = UInt128{0, 1};
    value.exponent = emax + 1;
    return RoundBinaryValue(format, value, rounding, flags, saturate);
  }
  if (point < -FloorLog10Pow2(static_cast<int>(p - emin)) - 1) {
    // Below 2^(emin - p), half the smallest subnormal: any value in there
    // rounds alike, so one stands for all.
    value.significand = UInt128{0, 1};
    value.exponent = emin - p - 3;
    value.sticky = true;
    return RoundBinaryValue(format, value, rounding, flags, saturate);
  }

  const int64_t keep = std::min(count, MaxDigitsThatMatter(format));
  // A text's digits end in a non-zero one, but a NumberText built by hand
  // may carry trailing zeros: only a non-zero digit cut off is sticky.
  value.sticky = digits.find_first_not_of('0', static_cast<size_t>(keep)) != std::string_view::npos;
  BigInt scaled = BigInt::FromDecimal(digits.substr(0, static_cast<size_t>(keep)));
  const int64_t exponent10 = number.exponent + (count - keep);
  bool sticky = false;
  int64_t shift = 0;
  if (exponent10 >= 0) {
    scaled.MultiplyPow10(static_cast<uint64_t>(exponent10));
    value.significand = scaled.TopBits(128, &sticky, &shift);
    value.exponent = shift;
  } else {
    // value = digits * 2^t / 5^k * 2^(-t - k), with t chosen so that the
    // quotient has p + 3 bits or more: enough below the last kept bit for a
    // sticky remainder.
    const uint64_t k = static_cast<uint64_t>(-exponent10);
    BigInt power(uint64_t{1});
    power.MultiplyPow5(k);
    const int64_t t = std::max<int64_t>(0, power.BitLength() - scaled.BitLength() + p + 3);
    scaled.ShiftLeft(static_cast<uint64_t>(t));
    BigInt quotient, remainder;
    BigInt::Divide(scaled, power, &quotient, &remainder);
    value.significand = quotient.TopBits(128, &sticky, &shift);
    value.exponent = shift - t - static_cast<int64_t>(k);
    sticky = sticky || !remainder.IsZero();
  }
  value.sticky = value.sticky || sticky;
  return RoundBinaryValue(format, value, rounding, flags, saturate);
}

void ParseNumberText(std::string_view text, ParsedText* parsed) {
  ScannedDecimal scanned;
  parsed->error = Parse(text, &parsed->number, &parsed->stop, &scanned);
}

ParsedText ParseNumberText(std::string_view text) {
  ParsedText parsed;
  ParseNumberText(text, &parsed);
  return parsed;
}

bool PayloadFits(std::string_view text, const NumberText& number, const Format& format, size_t* stop) {
  if (number.kind != NumberText::Kind::kNaN || !number.hasPayload ||
      BitLength(number.payload) <= PayloadBits(format))
    return true;
  // Only "nan(...)" gives a payload: it starts after the parenthesis.
  *stop = text.find('(') + 1;
  return false;
}

Pattern RoundNumberText(const NumberText& number, const Format& format, Rounding rounding, Flags* flags,
                        bool saturate) {
  return RoundParsed(number, nullptr, format, rounding, flags, saturate);
}

void ReadNumber(std::string_view text, const Format& format, Rounding rounding, ReadResult* result, bool saturate) {
  ScannedDecimal scanned;
  result->error = Parse(text, &result->number, &result->stop, &scanned);
  result->flags = Flags();
  result->pattern = Pattern();
  if (result->error != ReadError::kNone) return;
  const NumberText& number = result->number;
  if (!PayloadFits(text, number, format, &result->stop)) {
    result->error = ReadError::kBadPayload;
    return;
  }
  result->pattern = RoundParsed(number, &scanned, format, rounding, &result->flags, saturate);
}

ReadResult ReadNumber(std::string_view text, const Format& format, Rounding rounding, bool saturate) {
  ReadResult result;
  ReadNumber(text, format, rounding, &result, saturate);
  return result;
}

IntegerResult ReadInteger(std::string_view text, int width) {
  IntegerResult result;
  auto fail = [&result](ReadError error, size_t at) {
    result.error = error;
    result.stop = at;
    return result;
  };
  size_t i = 0;
  while (i < text.size() && IsSpaceByte(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return fail(ReadError::kEmpty, i);
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  const uint64_t all = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  // A magnitude up to 2^width - 1, or 2^(width-1) when negative.
  const uint64_t limit = negative ? uint64_t{1} << (width - 1) : all;
  const size_t first = i;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigitValue(static_cast<unsigned char>(text[i]));
    if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
    const unsigned d = static_cast<unsigned>(digit);
    if (magnitude > (limit - d) / base) return fail(ReadError::kOutOfRange, i);
    magnitude = magnitude * base + d;
  }
  if (i == first) return fail(ReadError::kNotANumber, i);
  const size_t end = i;
  while (i < text.size() && IsSpaceByte(static_cast<unsigned char>(text[i]))) ++i;
  if (i != text.size()) return fail(ReadError::kTrailing, end);
  result.value = negative ? (0 - magnitude) & all : magnitude;
  result.stop = end;
  return result;
}

}  // namespace inspect
