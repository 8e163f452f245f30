// Reading text: the strict grammar, then the rounding of what the text says.
//
// The scan walks the text once and keeps the number exactly (every digit).
// A decimal of up to 19 digits with a modest exponent is decided by the fast
// path; anything else goes to the exact path, which cuts the digits after
// the most a rounding boundary of the format can have, keeps a sticky bit for
// the rest, and divides by the power of five in big integers. Hex floats are
// binary already: their first 32 digits and a sticky bit go straight to the
// rounding core.
#include <algorithm>
#include <cstddef>

#include "big_int.h"
#include "binary_value.h"
#include "decimal_fast.h"
#include "inspect.h"

namespace inspect {

namespace {

// Exponent digits stop counting at 2^59; a text is shorter than 2^58 bytes,
// so digit counts added to the exponent never overflow an int64_t and the
// exponent stays beyond every format's range once it saturates.
constexpr int64_t kExponentCap = int64_t{1} << 59;
// 19 decimal digits always fit a uint64_t (10^19 < 2^64).
constexpr size_t kMaxFastDigits = 19;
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

bool IsPayloadByte(unsigned char c) {
  return IsDigitByte(c) || (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '_';
}

// x * base + digit, or false when it passes 2^128 - 1.
bool MultiplyAddWide(UInt128* x, uint32_t base, uint32_t digit) {
  const UInt128 low = Multiply(x->low, base);
  const UInt128 high = Multiply(x->high, base);
  if (high.high != 0) return false;
  UInt128 result(high.low + low.high, low.low);
  if (result.high < high.low) return false;
  const UInt128 sum = Add(result, UInt128(0, digit));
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
  number->payload = ToPattern(payload);
  return true;
}

// An exponent after its letter: a sign and at least one decimal digit.
// Saturates at kExponentCap.
bool ScanExponent(Scanner* s, int64_t* exponent, Failure* failure) {
  bool negative = false;
  if (s->Peek() == '+' || s->Peek() == '-') {
    negative = s->Peek() == '-';
    ++s->at;
  }
  if (!s->HasByte() || !IsDigitByte(s->Peek())) {
    *failure = {ReadError::kBadExponent, s->at};
    return false;
  }
  int64_t value = 0;
  while (s->HasByte() && IsDigitByte(s->Peek())) {
    if (value < kExponentCap) value = value * 10 + (s->Peek() - '0');
    ++s->at;
  }
  *exponent = negative ? -value : value;
  return true;
}

// Digits in the given base with at most one '.', appended to number->digits
// without leading zeros; *fractionDigits counts the digits after the point.
// Returns how many digits (zeros included) there were.
size_t ScanMantissa(Scanner* s, bool hex, NumberText* number, int64_t* fractionDigits) {
  auto isDigit = [hex](unsigned char c) { return hex ? HexDigitValue(c) >= 0 : IsDigitByte(c); };
  size_t count = 0;
  bool point = false;
  *fractionDigits = 0;
  while (s->HasByte()) {
    const unsigned char c = s->Peek();
    if (c == '.' && !point) {
      point = true;
      ++s->at;
      continue;
    }
    if (!isDigit(c)) break;
    // A run of digits at once: most texts are one or two runs.
    const size_t start = s->at;
    while (s->HasByte() && isDigit(s->Peek())) ++s->at;
    const size_t run = s->at - start;
    count += run;
    if (point) *fractionDigits += static_cast<int64_t>(run);
    size_t first = start;
    if (number->digits.empty()) {
      while (first < s->at && s->text[first] == '0') ++first;
    }
    number->digits.append(s->text.data() + first, s->at - first);
  }
  if (hex) {
    for (char& c : number->digits) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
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

bool ScanNumber(Scanner* s, NumberText* number, Failure* failure) {
  if (s->Peek() == '+' || s->Peek() == '-') {
    number->negative = s->Peek() == '-';
    ++s->at;
  }
  const unsigned char c = Lower(s->Peek());
  if (!s->HasByte()) {
    *failure = {ReadError::kNotANumber, s->at};
    return false;
  }
  if (c == '1' && s->Peek(1) == '.' && s->Peek(2) == '#') {
    s->at += 3;
    return ScanRuntimeWord(s, number, failure);
  }
  if (c == 'i' || c == 'n') return ScanWord(s, number, failure);

  const bool hex = c == '0' && Lower(s->Peek(1)) == 'x' && s->HasByte(1);
  if (hex) s->at += 2;
  number->hex = hex;
  int64_t fractionDigits = 0;
  if (ScanMantissa(s, hex, number, &fractionDigits) == 0) {
    // A '.' alone, a sign alone, "0x" without digits: as far as a number
    // could still have gone on.
    *failure = {ReadError::kNotANumber, s->at};
    return false;
  }
  int64_t exponent = 0;
  const unsigned char letter = Lower(s->Peek());
  if (s->HasByte() && (hex ? letter == 'p' : (letter == 'e' || letter == 'd'))) {
    ++s->at;
    if (!ScanExponent(s, &exponent, failure)) return false;
  }
  // Trailing zeros move into the exponent: a decimal digit is a factor 10, a
  // hex digit a factor 2^4.
  const int64_t digitWeight = hex ? 4 : 1;
  size_t end = number->digits.size();
  while (end > 0 && number->digits[end - 1] == '0') --end;
  const int64_t trailing = static_cast<int64_t>(number->digits.size() - end);
  number->digits.resize(end);
  number->exponent = end == 0 ? 0 : exponent + (trailing - fractionDigits) * digitWeight;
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
ReadError Parse(std::string_view text, NumberText* number, size_t* stop) {
  Clear(number);
  Scanner s{text, 0};
  s.SkipSpace();
  if (s.AtEnd()) {
    *stop = text.size();
    return ReadError::kEmpty;
  }
  Failure failure{ReadError::kNone, 0};
  if (!ScanNumber(&s, number, &failure)) {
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

// Upper bounds on log10(2) and log10(5), scaled by 10^5.
constexpr int64_t kLog10Of2 = 30103;
constexpr int64_t kLog10Of5 = 69898;

// More significant digits than any rounding boundary of the format has. The
// boundaries with the most digits are the midpoints m * 2^(emin - p) with
// m < 2^(p + 1): m * 5^(p - emin) / 10^(p - emin), at most
// (p + 1) log10 2 + (p - emin) log10 5 digits (768 for binary64, 11,564 for
// binary128). A text cut there, with a sticky bit for the digits dropped,
// rounds like the whole text: no boundary lies strictly between the two.
int64_t MaxDigitsThatMatter(const Format& format) {
  const int64_t p = format.precision;
  const int64_t emin = 1 - FormatBias(format);
  return ((p + 1) * kLog10Of2 + (p - emin) * kLog10Of5) / 100000 + 2;
}

Pattern RoundDecimalExact(const NumberText& number, const Format& format, Rounding rounding, Flags* flags) {
  const int64_t p = format.precision;
  const int64_t emax = FormatBias(format);
  const int64_t emin = 1 - emax;
  BinaryValue value;
  value.negative = number.negative;

  // The value lies in [10^(point - 1), 10^point).
  const int64_t count = static_cast<int64_t>(number.digits.size());
  const int64_t point = count + number.exponent;
  if (point - 1 > (emax + 1) * kLog10Of2 / 100000 + 1) {
    // At least 2^(emax + 1): beyond the largest finite value in every direction.
    value.significand = UInt128(0, 1);
    value.exponent = emax + 1;
    return RoundBinaryValue(format, value, rounding, flags);
  }
  if (point < (emin - p) * kLog10Of2 / 100000 - 1) {
    // Below 2^(emin - p), half the smallest subnormal: any value in there
    // rounds alike, so one stands for all.
    value.significand = UInt128(0, 1);
    value.exponent = emin - p - 3;
    value.sticky = true;
    return RoundBinaryValue(format, value, rounding, flags);
  }

  const int64_t keep = std::min(count, MaxDigitsThatMatter(format));
  // Digits end in a non-zero one, so a cut always drops something.
  value.sticky = keep < count;
  BigInt scaled = BigInt::FromDecimal(std::string_view(number.digits).substr(0, static_cast<size_t>(keep)));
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
  return RoundBinaryValue(format, value, rounding, flags);
}

Pattern RoundHex(const NumberText& number, const Format& format, Rounding rounding, Flags* flags) {
  BinaryValue value;
  value.negative = number.negative;
  const size_t keep = std::min(number.digits.size(), kMaxHexDigits);
  for (size_t i = 0; i < keep; ++i) {
    value.significand = Add(ShiftLeft(value.significand, 4),
                            UInt128(0, static_cast<uint64_t>(HexDigitValue(static_cast<unsigned char>(number.digits[i])))));
  }
  // The digits end in a non-zero one: anything cut is a sticky bit.
  value.sticky = keep < number.digits.size();
  value.exponent = number.exponent + static_cast<int64_t>(number.digits.size() - keep) * 4;
  return RoundBinaryValue(format, value, rounding, flags);
}

}  // namespace

ParsedText ParseNumberText(std::string_view text) {
  ParsedText parsed;
  parsed.error = Parse(text, &parsed.number, &parsed.stop);
  return parsed;
}

Pattern RoundNumberText(const NumberText& number, const Format& format, Rounding rounding, Flags* flags) {
  if (flags != nullptr) *flags = Flags();
  switch (number.kind) {
    case NumberText::Kind::kInfinity:
      return PackInfinity(format, number.negative);
    case NumberText::Kind::kNaN:
      return PackNaN(format, number.negative, !number.signalling,
                     number.hasPayload ? ToWide(number.payload) : UInt128());
    case NumberText::Kind::kFinite:
      break;
  }
  if (number.digits.empty()) return PackZero(format, number.negative);
  if (number.hex) return RoundHex(number, format, rounding, flags);
  if (number.digits.size() <= kMaxFastDigits) {
    uint64_t w = 0;
    for (char c : number.digits) w = w * 10 + static_cast<uint64_t>(c - '0');
    Pattern pattern;
    if (RoundDecimalFast(w, number.exponent, number.negative, format, rounding, &pattern, flags)) return pattern;
  }
  return RoundDecimalExact(number, format, rounding, flags);
}

void ReadNumber(std::string_view text, const Format& format, Rounding rounding, ReadResult* result) {
  result->error = Parse(text, &result->number, &result->stop);
  result->flags = Flags();
  result->pattern = Pattern();
  if (result->error != ReadError::kNone) return;
  const NumberText& number = result->number;
  if (number.kind == NumberText::Kind::kNaN && number.hasPayload &&
      BitLength(ToWide(number.payload)) > PayloadBits(format)) {
    result->error = ReadError::kBadPayload;
    result->stop = text.find('(') + 1;
    return;
  }
  result->pattern = RoundNumberText(number, format, rounding, &result->flags);
}

ReadResult ReadNumber(std::string_view text, const Format& format, Rounding rounding) {
  ReadResult result;
  ReadNumber(text, format, rounding, &result);
  return result;
}

}  // namespace inspect
