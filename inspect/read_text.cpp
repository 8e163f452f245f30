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
#include <type_traits>

#include "big_int.h"
#include "binary_value.h"
#include "decimal_fast.h"
#include "decimal_scan.h"
#include "decimal_wide.h"
#include "digit_scan.h"
#include "inspect.h"
#include "logarithms.h"

namespace inspect {

using numeric::kDoubleFractionBits;
using numeric::kDoubleSignBit;
using numeric::kMaxFastDigits;
using numeric::kPow5LastExactExponent;
using numeric::kPow5MaxExponent;
using numeric::kPow5MinExponent;
using numeric::FloorLog10Pow2;

namespace {

// Exponent digits stop counting at 2^59; a text is shorter than 2^58 bytes,
// so digit counts added to the exponent never overflow an int64_t and the
// exponent stays beyond every format's range once it saturates.
constexpr int64_t kExponentCap = int64_t{1} << 59;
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

// The library's reading of the scan (see decimal_scan.h) for every format
// and direction: value = (w + less than 1 if truncated) * 10^q, or false
// where there was no digit at all. Past 19 digits kLongMantissa reads the
// mantissa again for its first 19; without it the reading only notes that
// w has wrapped (end may then lie inside the fraction), for a caller that
// walks such a mantissa itself.
template <bool kLongMantissa>
struct ScanReading {
  using Result = bool;
  static constexpr bool kNeedsEnd = true;
  decimal_scan::BoundedText text;
  uint64_t w = 0;
  int64_t q = 0;
  bool truncated = false;
  bool negative = false;
  bool wrapped = false;
  const unsigned char* end = nullptr;

  bool Take(uint64_t value, int64_t power, bool dropped, uint64_t sign, const unsigned char* at) {
    w = value;
    q = power;
    truncated = dropped;
    negative = sign != 0;
    end = at;
    return true;
  }
  bool Integer(uint64_t value, ptrdiff_t digits, uint64_t sign, const unsigned char* at) {
    return Take(value, 0, false, sign, at) && digits != 0;
  }
  bool WholeAndFraction(uint64_t whole, uint32_t part, int n, uint64_t sign, const unsigned char* at) {
    return Take(whole * decimal_scan::kPow10[n] + part, -n, false, sign, at);
  }
  bool Digits(uint64_t value, ptrdiff_t digits, int64_t power, uint64_t sign, const unsigned char* mantissa,
              const unsigned char* at) {
    if constexpr (kLongMantissa) {
      if (digits > kMaxFastDigits) return decimal_scan::ScanLongMantissa(text, mantissa, sign, *this);
    }
    wrapped = digits > kMaxFastDigits;
    return Take(value, power, false, sign, at) && digits != 0;
  }
  bool Long(uint64_t value, int64_t power, bool dropped, uint64_t sign, const unsigned char*,
            const unsigned char* at) {
    return Take(value, power, dropped, sign, at);
  }
};
using LibraryReading = ScanReading<true>;
// The parser's: a mantissa of more than 19 digits it walks anyway.
using TextScan = ScanReading<false>;

// Digits in the given base with at most one '.', into number->digits
// without leading or trailing zeros; *fractionDigits counts the digits after
// the point and *trailingZeros the zeros left off the end. Returns how many
// digits (zeros included) there were. One function for both bases: the
// page's module keeps one copy.
size_t ScanMantissa(Scanner* s, bool hex, NumberText* number, int64_t* fractionDigits, int64_t* trailingZeros) {
  auto scanRun = [hex](const unsigned char* p, const unsigned char* end) {
    if (hex) {
      while (p < end && HexDigitValue(*p) >= 0) ++p;
      return p;
    }
    // Decimal digits eight at a time where eight bytes are left.
    while (end - p >= numeric::kDigitGroup && numeric::EightReadableDigitsAt(p)) p += numeric::kDigitGroup;
    while (p < end && IsDigitByte(*p)) ++p;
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
  // A part of one digit (as a scientific text's integer part) is pushed,
  // inline, and an empty part left alone: each append is a call.
  std::string& digits = number->digits;
  auto appendPart = [&digits](const unsigned char* part, size_t count) {
    if (count == 1) {
      digits.push_back(static_cast<char>(*part));
    } else if (count != 0) {
      digits.append(reinterpret_cast<const char*>(part), count);
    }
  };
  appendPart(first, integerCount);
  appendPart(firstOfFraction, fractionCount);
  if (hex) {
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

// A hex float after its "0x": hex digits with one optional '.', then an
// optional binary exponent and, only after one, a C suffix ("0x1.8f" ends
// in the digit f, as in C).
bool ScanHexFloat(Scanner* s, NumberText* number, Failure* failure) {
  s->at += 2;
  number->hex = true;
  int64_t fractionDigits = 0;
  int64_t trailing = 0;
  if (ScanMantissa(s, true, number, &fractionDigits, &trailing) == 0) {
    // "0x" without digits: as far as a number could still have gone on.
    *failure = {ReadError::kNotANumber, s->at};
    return false;
  }
  int64_t exponent = 0;
  if ((s->Peek() | 0x20) == 'p') {  // "| 0x20" as for the 'x'
    ++s->at;
    if (!ScanExponent(s, &exponent, failure)) return false;
    s->at += CFloatSuffixLength(s->text.substr(s->at));
  }
  // Trailing zeros move into the exponent, each hex digit a factor 2^4.
  number->exponent = number->digits.empty() ? 0 : exponent + (trailing - fractionDigits) * 4;
  return true;
}

// The digits of the decimal that the scan has read into *scan, its mantissa
// at s->at, into number->digits as written, without leading or trailing
// zeros, and number->exponent; s->at moves to the mantissa's end, *end to
// the number's (past its exponent).
// Example: "0.0012300e4" (w 12300, q -3) -> digits "123", exponent -1.
void TakeScannedDigits(Scanner* s, const TextScan& scan, NumberText* number, const unsigned char** end) {
  int64_t fractionDigits = 0;
  int64_t trailing = 0;
  ScanMantissa(s, false, number, &fractionDigits, &trailing);
  // q is the exponent of every digit as written; past 19 digits the scan
  // stopped counting, and the exponent is read where the digits end.
  int64_t exponent = scan.q;
  *end = scan.end;
  if (scan.wrapped) {
    const unsigned char* const mantissaEnd = reinterpret_cast<const unsigned char*>(s->text.data()) + s->at;
    exponent = decimal_scan::ExponentAt<true>(scan.text, mantissaEnd, end) - fractionDigits;
  }
  number->exponent = number->digits.empty() ? 0 : exponent + trailing;
}

// What is not a decimal with digits (the scan reads those): a hex float,
// a runtime word, a word, or no number.
bool ScanNumber(Scanner* s, NumberText* number, Failure* failure) {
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
  if (c == '0' && (next | 0x20) == 'x') return ScanHexFloat(s, number, failure);
  // A '.' without digits: as far as a number could still have gone on.
  *failure = {ReadError::kNotANumber, s->at + 1};
  return false;
}

// Whether the number at p, where the scan found digits, is a hex float or
// a runtime word instead ("0x1p3", "1.#INF"), which ScanNumber reads.
bool IsHexOrRuntimeWord(const decimal_scan::BoundedText text, const unsigned char* p) {
  const unsigned char next = text.At(p + 1);
  return (p[0] == '0' && (next | 0x20) == 'x') || (p[0] == '1' && next == '.' && text.At(p + 2) == '#');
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
// error and sets *stop. A decimal leaves the scan's reading in *scan.
ReadError Parse(std::string_view text, NumberText* number, size_t* stop, TextScan* scan) {
  Clear(number);
  // Most texts are plain decimals: the engine's scan reads one from the
  // first byte, its white space and sign included, as ReadValue does.
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text.data());
  scan->text.end = begin + text.size();
  Scanner s{text, 0};
  bool decimal = decimal_scan::ScanDecimal(scan->text, begin, *scan);
  if (decimal) {
    // The scan found a digit: the white space and the sign before it end
    // inside the text.
    while (IsSpaceByte(begin[s.at])) ++s.at;
    s.at += decimal_scan::IsSignByte(begin[s.at]);
    decimal = !IsHexOrRuntimeWord(scan->text, begin + s.at);
  }
  if (decimal) {
    number->negative = scan->negative;
    const unsigned char* end = nullptr;
    TakeScannedDigits(&s, *scan, number, &end);
    if (end == begin + s.at && decimal_scan::IsExponentLetter(scan->text.At(end))) {
      // A letter the scan left where it stands: no digit after it and its
      // sign, and no exponent read.
      number->exponent = 0;
      *stop = s.at + 1 + decimal_scan::IsSignByte(scan->text.At(end + 1));
      return ReadError::kBadExponent;
    }
    s.at = static_cast<size_t>(end - begin);
    if (s.at == text.size()) {  // most often the number ends the text
      *stop = s.at;
      return ReadError::kNone;
    }
    s.at += CFloatSuffixLength(text.substr(s.at));
  } else {
    *scan = TextScan();
    s.at = 0;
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

// The powers 5^0 .. 5^27 that a 64-bit word can hold (5^28 > 2^64), as
// their inverses modulo 2^64 and the largest multiple's quotient: w is a
// multiple of 5^k exactly when w * inverse (mod 2^64) is at most
// (2^64 - 1) / 5^k, and that product is then the quotient. No division.
struct Pow5Divisors {
  uint64_t inverse[kPow5LastExactExponent + 1];
  uint64_t maxQuotient[kPow5LastExactExponent + 1];
};
constexpr Pow5Divisors MakePow5Divisors() {
  constexpr uint64_t kInverseOf5 = 0xCCCCCCCCCCCCCCCDu;  // 5 * it = 4 * 2^64 + 1
  Pow5Divisors divisors{};
  uint64_t inverse = 1, power = 1;
  for (int k = 0; k <= kPow5LastExactExponent; ++k) {
    divisors.inverse[k] = inverse;
    divisors.maxQuotient[k] = ~uint64_t{0} / power;
    inverse *= kInverseOf5;
    power *= 5;
  }
  return divisors;
}
constexpr Pow5Divisors kPow5Divisors = MakePow5Divisors();
static_assert(kPow5Divisors.inverse[1] * 5 == 1 && kPow5Divisors.maxQuotient[27] == ~uint64_t{0} / 7450580596923828125u,
              "inverses of the powers of five");

// Whether w * 10^-k (0 <= w < 2^64, k >= 0) is a binary fraction, w / 5^k
// * 2^-k: whether 5^k divides w, with the quotient. Beyond k = 27 only for
// w = 0, which no caller passes.
// Example: 75, 2 -> true, 3 (0.75 = 3 / 4).
inline bool DividesByPow5(uint64_t w, int64_t k, uint64_t* quotient) {
  if (k > kPow5LastExactExponent) return false;
  const uint64_t candidate = w * kPow5Divisors.inverse[k];
  if (candidate > kPow5Divisors.maxQuotient[k]) return false;
  *quotient = candidate;
  return true;
}

// Whether w * 10^-k has at most precision significant bits.
inline bool QuotientFits(uint64_t w, int k, int precision) {
  uint64_t quotient;
  return DividesByPow5(w, k, &quotient) &&
         64 - CountLeadingZeros(quotient >> numeric::CountTrailingZeros(quotient)) <= precision;
}

// quotient * 2^exponent (quotient > 0), exact, as a normal pattern of the
// layout: false where it lies outside the normal range or has more
// significant bits than the layout holds.
// Example (binary32): 5, -1 -> 2.5 = 0x40200000.
template <typename Layout>
inline bool PackBinaryFraction(uint64_t quotient, int exponent, bool negative, Pattern* pattern, Flags* flags) {
  constexpr uint64_t kSign = uint64_t{2 * Layout::kExponentBias + 2} << Layout::kFractionBits;
  const int length = 64 - CountLeadingZeros(quotient);
  const int lead = length - 1 + exponent;
  if (lead < Layout::kMinNormalExponent || lead > Layout::kMaxExponent) return false;
  const int shift = Layout::kSignificandBits - length;
  if (shift < 0 && (quotient & ((uint64_t{1} << -shift) - 1)) != 0) return false;
  const uint64_t significand = shift >= 0 ? quotient << shift : quotient >> -shift;
  // The hidden bit lands on the exponent field's lowest bit, hence the -1.
  const uint64_t bits = (static_cast<uint64_t>(lead + Layout::kExponentBias - 1) << Layout::kFractionBits) + significand;
  *pattern = Pattern{0, bits | (negative ? kSign : 0)};
  if (flags != nullptr) *flags = Flags();
  return true;
}

// binary64 and binary32 as the product rounds them, with the powers of ten
// beyond which w * 10^q (1 <= w < 2^64) lies past the largest finite value
// whatever w (10^q >= 2^(emax + 1): binary64 10^309, binary32 10^39), or
// below half the smallest subnormal (2^64 * 10^q < 2^(emin - p): 10^-344,
// 10^-65): an infinity, or a zero.
template <typename Layout, int kOverflowQ, int kZeroQ>
struct ReadingLayout : Layout {
  static constexpr int kOverflowMinQ = kOverflowQ;
  static constexpr int kZeroMaxQ = kZeroQ;
  // The sign bit: the exponent field's top plus one, 2^exponentBits.
  static constexpr uint64_t kSignBit = uint64_t{2 * Layout::kExponentBias + 2} << Layout::kFractionBits;
};
using Binary64Reading = ReadingLayout<decimal_scan::Binary64Layout, 309, -344>;
using Binary32Reading = ReadingLayout<decimal_scan::Binary32Layout, 39, -65>;

// A value beyond the largest finite value's binade (above) or below half
// the smallest subnormal, rounded in direction rounding: the largest finite
// value or zero, or one step further out (the infinity, the smallest
// subnormal) where a round bit set above, clear below, with bits under it,
// rounds up. flags may be nullptr.
// Example (binary32, toward zero): above -> 0x7F7FFFFF, overflow and inexact.
template <typename Layout>
inline void RoundOutOfRange(bool above, Rounding rounding, bool negative, Pattern* pattern, Flags* flags) {
  constexpr uint64_t kLargest = (uint64_t{2 * Layout::kExponentBias + 1} << Layout::kFractionBits) - 1;
  const uint64_t bits = (above ? kLargest : 0) + numeric::RoundsUp(rounding, above, true, above, negative);
  *pattern = Pattern{0, bits | (negative ? Layout::kSignBit : 0)};
  if (flags != nullptr) {
    *flags = Flags();
    flags->inexact = true;
    flags->overflow = above;
    flags->underflow = !above;
  }
}

// The engine's product for binary32 and binary64 to nearest, ties to even
// (without saturation): a normal finite result that the product decides, an
// infinity or a zero far out of range, or false. The product says whether
// bits fell below the kept ones when its entry is exact (0 <= q <= 27); for
// q < 0 the value is exact only when 5^-q divides w, and for q > 27 never
// (5^q alone has more than 64 bits).
template <typename Layout>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool RoundNearestByProduct(uint64_t w, int64_t q, bool truncated, bool negative, Pattern* pattern, Flags* flags) {
  constexpr uint64_t kInfinity = uint64_t{2 * Layout::kExponentBias + 1} << Layout::kFractionBits;
  constexpr uint64_t kSign = Layout::kSignBit;
  if (q >= Layout::kOverflowMinQ || q <= Layout::kZeroMaxQ) {
    RoundOutOfRange<Layout>(q >= Layout::kOverflowMinQ, Rounding::kNearestEven, negative, pattern, flags);
    return true;
  }
  if (q < kPow5MinExponent || q > kPow5MaxExponent) return false;
  uint64_t bits;
  bool inexactBelow = false;
  const int power = static_cast<int>(q);
  if (!decimal_scan::RoundNormalProduct<Layout>(w, power, truncated, &bits, &inexactBelow)) {
    // Most often a binary fraction (2.5), which the product sees only as an
    // interval that holds a pattern.
    uint64_t quotient;
    return !truncated && power < 0 && DividesByPow5(w, -power, &quotient) &&
           PackBinaryFraction<Layout>(quotient, power, negative, pattern, flags);
  }
  // A carry onto the infinity: the general rounding says what overflow gives.
  if (bits == kInfinity) return false;
  *pattern = Pattern{0, bits | (negative ? kSign : 0)};
  if (flags != nullptr) {
    *flags = Flags();
    if (truncated || power > kPow5LastExactExponent) {
      flags->inexact = true;
    } else if (power >= 0) {
      flags->inexact = inexactBelow;
    } else {
      flags->inexact = !QuotientFits(w, -power, Layout::kSignificandBits);
    }
  }
  return true;
}

// (w + less than 1 if truncated) * 10^q, 0 < w < 10^19, rounded by the fast
// paths: the engine's product for binary32 and binary64 to nearest-even;
// a binary fraction (0.5, 2.25: 5^-q divides w), which is exact as it
// stands; else RoundDecimalFast. False where none decides (the value lies
// too near a rounding boundary, or beyond the table, or the format is wider
// than 53 bits): the exact path takes those.
// Example: 1, -1, binary32, nearest-even -> true, 0x3DCCCCCD, inexact.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool RoundScannedDecimal(uint64_t w, int64_t q, bool truncated, bool negative, const Format& format,
                                Rounding rounding, Pattern* pattern, Flags* flags, bool saturate) {
#if !defined(__OPTIMIZE_SIZE__)
  // Left out of builds for size (the page's module): the paths below give
  // the same answers, a little later.
  if (rounding == Rounding::kNearestEven && !saturate) {
    if (format.id == FormatId::kBinary64 &&
        RoundNearestByProduct<Binary64Reading>(w, q, truncated, negative, pattern, flags)) {
      return true;
    }
    if (format.id == FormatId::kBinary32 &&
        RoundNearestByProduct<Binary32Reading>(w, q, truncated, negative, pattern, flags)) {
      return true;
    }
  }
#endif
  uint64_t quotient;
  if (!truncated && q < 0 && DividesByPow5(w, -q, &quotient)) {
    BinaryValue value;
    value.negative = negative;
    value.significand = UInt128{0, quotient};
    value.exponent = q;
    *pattern = RoundBinaryValue(format, value, rounding, flags, saturate);
    return true;
  }
  return RoundDecimalFast(w, q, truncated, negative, format, rounding, pattern, flags, saturate);
}

// A finite non-zero decimal, (w + less than 1 if truncated) * 10^q by its
// first 19 digits: the fast paths on those, else the exact path on all.
Pattern RoundFiniteDecimal(const NumberText& number, uint64_t w, int64_t q, bool truncated, const Format& format,
                           Rounding rounding, Flags* flags, bool saturate) {
  Pattern pattern;
  // w is 0 only where a NumberText built by hand starts with zeros.
  if (w != 0 && RoundScannedDecimal(w, q, truncated, number.negative, format, rounding, &pattern, flags, saturate)) {
    return pattern;
  }
  if (RoundDecimalWide(number, format, rounding, &pattern, flags, saturate)) return pattern;
  return RoundDecimalExact(number, format, rounding, flags, saturate);
}

// A finite non-zero number: a decimal by its first 19 digits (and whether
// a non-zero digit follows them), or a hex float.
Pattern RoundFinite(const NumberText& number, const Format& format, Rounding rounding, Flags* flags, bool saturate) {
  if (number.hex) return RoundHex(number, format, rounding, flags, saturate);
  const std::string& digits = number.digits;
  uint64_t w = 0;
  int taken = 0;
  decimal_scan::TakeFirstDigits(decimal_scan::TerminatedText{}, reinterpret_cast<const unsigned char*>(digits.c_str()),
                                &w, &taken);
  const bool more = digits.find_first_not_of('0', static_cast<size_t>(taken)) != std::string::npos;
  const int64_t q = number.exponent + static_cast<int64_t>(digits.size() - static_cast<size_t>(taken));
  return RoundFiniteDecimal(number, w, q, more, format, rounding, flags, saturate);
}

// RoundNumberText.
Pattern RoundParsed(const NumberText& number, const Format& format, Rounding rounding, Flags* flags, bool saturate) {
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
    return RoundFinite(number, format, rounding, flags, saturate);
  }
  if (flags != nullptr) *flags = raised;
  return special;
}

// ---------------------------------------------------------------- the lean path

// The number, then perhaps a C suffix and white space, ends the text:
// *stop, the number's end, moves past the suffix. The scan stops at the
// first byte that cannot continue the number, a NUL included.
inline bool OnlySuffixFollows(std::string_view text, size_t* stop) {
  if (*stop == text.size()) return true;
  *stop += CFloatSuffixLength(text.substr(*stop));
  size_t at = *stop;
  while (at < text.size() && IsSpaceByte(static_cast<unsigned char>(text[at]))) ++at;
  return at == text.size();
}

// A plain decimal text read by the engine's scan and the fast paths: true
// with *result filled, or false where the text is anything else (a word, a
// hex float, an error) or its value needs the exact path. Out of line:
// ReadValue inlines everything else.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool ReadPlainDecimal(std::string_view text, const Format& format, Rounding rounding, bool saturate,
                             ValueResult* result) {
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text.data());
  LibraryReading reading;
  reading.text.end = begin + text.size();
  if (!decimal_scan::ScanDecimal(reading.text, begin, reading)) return false;
  size_t stop = static_cast<size_t>(reading.end - begin);
  if (!OnlySuffixFollows(text, &stop)) return false;
  result->error = ReadError::kNone;
  result->stop = stop;
  if (reading.w == 0) {
    result->flags = Flags();
    result->pattern = ZeroInto(format, reading.negative, &result->flags);
    return true;
  }
  return RoundScannedDecimal(reading.w, reading.q, reading.truncated, reading.negative, format, rounding,
                             &result->pattern, &result->flags, saturate);
}

// ReadValue inlines the binary64 and binary32 reading whole; clang's
// flatten stops at the first level of calls, so its parts say it too (for
// g++, whose flatten goes all the way, that would only cost registers).
#if defined(__clang__)
#define QUENVAR_READ_INLINE __attribute__((always_inline)) inline
#else
#define QUENVAR_READ_INLINE inline
#endif

// RoundProductInDirection's subnormal results: z = wn * m, the product
// of a value whose top bit lies places below the smallest normal's; its
// round bit would be bit s of the high word for a normal value, and lies
// that many places higher. Only where places is 3 or more (the value's own
// top bit, at most one above z's, lies two or more below): the value is
// tiny whatever the rounding, and never exact (below 2^-126, 10^q needs
// 5^-q > 2^64, which no w divides), so that where the interval crosses no
// boundary the result is inexact and underflows. False elsewhere. Out of
// line: the readings' hot paths keep their registers (i686's most).
// Example (binary32, nearest): w = 1, q = -40 -> 0x000116C2, 1e-40.
template <typename Layout>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool RoundSubnormalProduct(UInt128 z, uint64_t wn, uint64_t m, int shift, int s, int places, bool truncated,
                           Rounding rounding, bool negative, Pattern* pattern, Flags* flags) {
  using decimal_scan::kWordBits;
  if (places < 3) return false;
  const int at = s + places;
  // A round bit above the high word leaves nothing kept and a value below
  // it, which no interval of the product can reach: only its direction says.
  uint64_t kept = 0;
  bool roundBit = false;
  if (at < kWordBits) {
    const bool nearest = rounding == Rounding::kNearestEven || rounding == Rounding::kNearestAway;
    const int boundary = nearest ? at : at + 1;
    if (boundary < kWordBits &&
        decimal_scan::ReachesRoundBit(z, decimal_scan::IntervalSpan(wn, m, shift, truncated, false),
                                      (uint64_t{1} << boundary) - 1)) {
      return false;
    }
    kept = at + 1 < kWordBits ? z.high >> (at + 1) : 0;
    roundBit = ((z.high >> at) & 1) != 0;
  }
  const uint64_t bits = kept + numeric::RoundsUp(rounding, roundBit, true, (kept & 1) != 0, negative);
  *pattern = Pattern{0, bits | (negative ? Layout::kSignBit : 0)};
  *flags = Flags();
  flags->inexact = true;
  flags->underflow = true;
  return true;
}

// The engine's product for binary32 and binary64 in any direction: a
// normal finite result or an overflow that the product decides, or false.
// The value lies in the interval [Z, Z + span] of the product (see
// IntervalSpan in decimal_scan.h), a point where the entry is exact and no
// digit was dropped; where the interval crosses no boundary of the kept bits
// (to nearest, no midpoint), every value in it rounds alike. A Z beyond the
// largest finite value's binade overflows whatever the interval.
// Example (binary32, up): w = 1, q = -1 -> 0x3DCCCCCD, inexact.
template <typename Layout>
QUENVAR_READ_INLINE bool RoundProductInDirection(uint64_t w, int q, bool truncated, Rounding rounding, bool negative,
                                 Pattern* pattern, Flags* flags) {
  using decimal_scan::kProductLowTopBit;
  using decimal_scan::kWordBits;
  constexpr uint64_t kInfinity = uint64_t{2 * Layout::kExponentBias + 1} << Layout::kFractionBits;
  const int shift = CountLeadingZeros(w);
  const uint64_t wn = w << shift;
  const uint64_t m = numeric::kPow5Top64[q - kPow5MinExponent];
  const UInt128 z = Multiply64x64(wn, m);
  const int upper = static_cast<int>(z.high >> (kWordBits - 1));
  const int field = decimal_scan::ProductLeadExponent(q, upper, shift) + Layout::kExponentBias - 1;
  // The round bit's place in the high word; the kept bits lie above it.
  const int s = kProductLowTopBit - Layout::kSignificandBits - kWordBits + upper;
  const bool nearest = rounding == Rounding::kNearestEven || rounding == Rounding::kNearestAway;
  if (static_cast<unsigned>(field) > static_cast<unsigned>(Layout::kMaxExponent - Layout::kMinNormalExponent)) {
    if (field < 0) return RoundSubnormalProduct<Layout>(z, wn, m, shift, s, -field, truncated, rounding, negative,
                                                        pattern, flags);
    RoundOutOfRange<Layout>(true, rounding, negative, pattern, flags);
    return true;
  }
  const bool exact = !truncated && static_cast<unsigned>(q) <= static_cast<unsigned>(kPow5LastExactExponent);
  const int boundary = nearest ? s : s + 1;
  if (!exact &&
      decimal_scan::ReachesRoundBit(z, decimal_scan::IntervalSpan(wn, m, shift, truncated, false),
                                    (uint64_t{1} << boundary) - 1)) {
    return false;
  }
  const uint64_t kept = z.high >> (s + 1);
  const bool roundBit = ((z.high >> s) & 1) != 0;
  const bool rest = !exact || (z.high & ((uint64_t{1} << s) - 1)) != 0 || z.low != 0;
  const uint64_t bits =
      (static_cast<uint64_t>(field) << Layout::kFractionBits) + kept + numeric::RoundsUp(rounding, roundBit, rest, (kept & 1) != 0, negative);
  // A carry onto the infinity: the general rounding says what overflow gives.
  if (bits >= kInfinity) return false;
  *pattern = Pattern{0, bits | (negative ? Layout::kSignBit : 0)};
  *flags = Flags();
  flags->inexact = roundBit || rest;
  return true;
}

// The reading of the scan for binary64 or binary32 without saturation,
// which rounds as soon as the scan knows the shape: an integer or a binary
// fraction exactly, to nearest-even the short paths of the window's engine
// (decimal_scan.h, on the layout's widths), else the product. kNearestEven
// fixes the direction; otherwise it is rounding. Each member returns false
// where the text is no number or the product leaves it.
template <typename Layout, bool kNearestEven>
struct ProductReading {
  using Result = bool;
  // Fives a step of NearestOfLongBinaryFraction's division: 5^13 < 2^32.
  static constexpr int64_t kPow5Step = 13;
  static_assert((decimal_scan::kPow10[kPow5Step] >> kPow5Step) >> 32 == 0, "a step's divisor fits 32 bits");
  static constexpr bool kNeedsEnd = true;
  // Integers below 10^15 < 2^53: exact in binary64 in every direction.
  static constexpr bool kExactIntegers = std::is_same<Layout, Binary64Reading>::value;
  static constexpr bool kShortPaths = kNearestEven;
  decimal_scan::BoundedText text;
  const Format* format;
  Rounding rounding;
  Pattern* pattern;
  Flags* flags;
  const unsigned char* end = nullptr;

  // The layout's sign bit for the scan's (binary64's) one.
  static QUENVAR_READ_INLINE uint64_t SignBit(uint64_t sign) { return sign != 0 ? Layout::kSignBit : 0; }
  QUENVAR_READ_INLINE bool Zero(uint64_t sign) {
    *pattern = Pattern{0, SignBit(sign)};
    *flags = Flags();
    return true;
  }
  QUENVAR_READ_INLINE bool Exact(uint64_t bits) {
    *pattern = Pattern{0, bits};
    *flags = Flags();
    return true;
  }
  // v * 2^exponent, v > 0, a normal value of the layout, to nearest-even:
  // the exact value's own bits, no product (binary32's integers and binary
  // fractions on the short paths, which may be its midpoints).
  QUENVAR_READ_INLINE bool NearestOfExact(uint64_t v, int exponent, uint64_t sign) {
    const int shift = CountLeadingZeros(v);
    const numeric::Rounded<uint64_t> kept = numeric::RoundWord<uint64_t>(
        v << shift, 64 - Layout::kSignificandBits, false, Rounding::kNearestEven, false);
    Exact(SignBit(sign) | numeric::JoinMagnitude<uint64_t>(true, 63 - shift + exponent, Layout::kExponentBias,
                                                           Layout::kFractionBits, kept.kept));
    flags->inexact = kept.inexact;
    return true;
  }
  // w * 10^q, w > 0, at most 19 digits, or more than that (truncated);
  // what the product leaves (subnormals, overflow, binary fractions, values
  // near a boundary) goes to the library's other fast paths.
  QUENVAR_READ_INLINE bool Product(uint64_t w, int64_t q, bool truncated, uint64_t sign) {
    const bool negative = sign != 0;
    if (kNearestEven && RoundNearestByProduct<Layout>(w, q, truncated, negative, pattern, flags)) return true;
    if (q >= Layout::kOverflowMinQ || q <= Layout::kZeroMaxQ) {
      RoundOutOfRange<Layout>(q >= Layout::kOverflowMinQ, rounding, negative, pattern, flags);
      return true;
    }
    if (q >= kPow5MinExponent && q <= kPow5MaxExponent &&
        RoundProductInDirection<Layout>(w, static_cast<int>(q), truncated, rounding, negative, pattern, flags)) {
      return true;
    }
    return RoundScannedDecimal(w, q, truncated, negative, *format, rounding, pattern, flags, false);
  }

  QUENVAR_READ_INLINE bool Integer(uint64_t w, ptrdiff_t digits, uint64_t sign, const unsigned char* at) {
    end = at;
    if (digits == 0) return false;
    if (kExactIntegers) return Exact(sign | decimal_scan::ExactIntegerBits(w, 0));
    if (w == 0) return Zero(sign);
    // Below 2^p the integer is its own significand, exact in any direction.
    if (w >> Layout::kSignificandBits == 0) {
      const int shift = CountLeadingZeros(w);
      return Exact(SignBit(sign) | numeric::JoinMagnitude<uint64_t>(true, 63 - shift, Layout::kExponentBias,
                                                                    Layout::kFractionBits,
                                                                    w << (shift - (63 - Layout::kFractionBits))));
    }
    if (kShortPaths) return NearestOfExact(w, 0, sign);
    // Exact where it fits the significand, else rounded by the product.
    return PackBinaryFraction<Layout>(w, 0, sign != 0, pattern, flags) || Product(w, 0, false, sign);
  }
  QUENVAR_READ_INLINE bool WholeAndFraction(uint64_t whole, uint32_t part, int n, uint64_t sign, const unsigned char* at) {
    end = at;
    if (!kShortPaths) return Product(whole * decimal_scan::kPow10[n] + part, -n, false, sign);
    // whole + part / 10^n is a binary fraction when 5^n divides part, and
    // then it has at most the bits of whole * 10^n + part < 2^53.
    uint64_t quotient;
    const bool binaryFraction = DividesByPow5(part, n, &quotient);
    if (!kExactIntegers && binaryFraction) return NearestOfExact((whole << n) + quotient, -n, sign);
    Exact(decimal_scan::RoundWholeAndFraction<Layout>(whole, part, n, SignBit(sign)));
    flags->inexact = !binaryFraction;
    return true;
  }
  QUENVAR_READ_INLINE bool Digits(uint64_t w, ptrdiff_t digits, int64_t q, uint64_t sign, const unsigned char* mantissa,
              const unsigned char* at) {
    end = at;
    if (digits > kMaxFastDigits) {
      return OutOfRangeRun(mantissa, digits, q, sign) || decimal_scan::ScanLongMantissa(text, mantissa, sign, *this);
    }
    if (w == 0) return digits != 0 && Zero(sign);
    // Both short paths need at most 15 digits: binary32's 17-digit texts
    // go to the product after one test.
    if (kExactIntegers || (kShortPaths && digits <= decimal_scan::kMaxExactPow10)) {
      const int power = static_cast<int>(q);
      switch (decimal_scan::ChooseShortPath(digits, q)) {
        case decimal_scan::ShortPath::kInteger:
          if (kExactIntegers) return Exact(sign | decimal_scan::ExactIntegerBits(w, power));
          return NearestOfExact(w * decimal_scan::kPow10[power], 0, sign);
        case decimal_scan::ShortPath::kQuotient:
          if (!kShortPaths) break;
          if (kExactIntegers) {
            Exact(sign | decimal_scan::RoundShortQuotient(w, power));
            flags->inexact = !QuotientFits(w, -power, Layout::kSignificandBits);
            return true;
          }
          {
            uint64_t quotient;
            if (DividesByPow5(w, -power, &quotient)) return NearestOfExact(quotient, power, sign);
          }
          Exact(SignBit(sign) | decimal_scan::RoundShortQuotient<Layout>(w, power));
          flags->inexact = true;
          return true;
        case decimal_scan::ShortPath::kNone:
          break;
      }
    }
    return Product(w, q, false, sign);
  }
  // A mantissa of more than 19 digits that is one run of digits at
  // mantissa (the byte after them is no digit; q is then the text's
  // exponent), N * 10^q with 10^(digits - 1) <= N < 10^digits where its
  // first digit is not 0: beyond the layout's range whatever the other
  // digits, rounded as the product rounds a value that far out, or false.
  // Example (binary64): 34 digits "1000...0" and q = -4149 -> true, a zero.
  QUENVAR_READ_INLINE bool OutOfRangeRun(const unsigned char* mantissa, ptrdiff_t digits, int64_t q, uint64_t sign) {
    if (decimal_scan::DigitAt(text, mantissa + digits) || *mantissa == '0') return false;
    // N * 10^q < 10^19 * 10^(q + digits - 19); at least 10^(q + digits - 1).
    const bool below = q + digits - kMaxFastDigits <= Layout::kZeroMaxQ;
    if (!below && q + digits - 1 < Layout::kOverflowMinQ) return false;
    RoundOutOfRange<Layout>(!below, rounding, sign != 0, pattern, flags);
    return true;
  }
  // A text of more than 19 significant digits, from mantissa on, read
  // whole into 128 bits, D * 10^q' (q the exponent of the first 19): when
  // 5^-q' divides D the value is the binary fraction D / 5^-q' * 2^q',
  // which rounds exactly here. These are the patterns written out in full
  // ("9.7334384918212890625e-05"), which the product's interval straddles.
  // False for any other text, and past 38 digits or outside the normal range.
  bool NearestOfLongBinaryFraction(const unsigned char* mantissa, int64_t q, uint64_t sign) {
    UInt128 d{};
    int64_t count = 0;
    bool point = false;
    for (const unsigned char* p = mantissa;; ++p) {
      const unsigned char c = text.At(p);
      if (c == '.' && !point) {
        point = true;
        continue;
      }
      const uint32_t digit = static_cast<uint32_t>(c) - '0';
      if (digit >= 10) break;
      if (IsZero(d) && digit == 0) continue;
      if (!MultiplyAddWide(&d, 10, digit)) return false;
      ++count;
    }
    int64_t k = count - kMaxFastDigits - q;
    if (k <= 0) return false;
    // Divide by 5^k, kPow5Step fives at a time, in 32-bit halves; each step exact.
    int exponent = static_cast<int>(-k);
    for (; k > 0; k -= kPow5Step) {
      const uint64_t divisor = decimal_scan::kPow10[std::min<int64_t>(k, kPow5Step)] >> std::min<int64_t>(k, kPow5Step);
      const uint64_t top = d.high % divisor;
      const uint64_t middle = (top << 32) | (d.low >> 32);
      const uint64_t bottom = ((middle % divisor) << 32) | (d.low & 0xFFFFFFFFu);
      if (bottom % divisor != 0) return false;
      d = UInt128{d.high / divisor, ((middle / divisor) << 32) | (bottom / divisor)};
    }
    const int zeros = numeric::CountTrailingZeros(d);
    d = ShiftRight(d, zeros);
    exponent += zeros;
    if (d.high != 0) return false;
    const int top = 63 - CountLeadingZeros(d.low) + exponent;
    if (top < 1 - Layout::kExponentBias || top >= Layout::kExponentBias) return false;
    return NearestOfExact(d.low, exponent, sign);
  }
  QUENVAR_READ_INLINE bool Long(uint64_t w, int64_t q, bool truncated, uint64_t sign, const unsigned char*, const unsigned char* at) {
    end = at;
    return w == 0 ? Zero(sign) : Product(w, q, truncated, sign);
  }
};

// The same scan once more for a text the product left, to nearest-even:
// only a text with digits dropped past the first 19, read as a binary
// fraction (NearestOfLongBinaryFraction); every other shape is false.
template <typename Layout>
struct LongFractionReading : ProductReading<Layout, true> {
  bool Integer(uint64_t, ptrdiff_t, uint64_t, const unsigned char*) { return false; }
  bool WholeAndFraction(uint64_t, uint32_t, int, uint64_t, const unsigned char*) { return false; }
  bool Digits(uint64_t, ptrdiff_t digits, int64_t, uint64_t sign, const unsigned char* mantissa,
              const unsigned char*) {
    return digits > kMaxFastDigits && decimal_scan::ScanLongMantissa(this->text, mantissa, sign, *this);
  }
  bool Long(uint64_t, int64_t q, bool truncated, uint64_t sign, const unsigned char* mantissa,
            const unsigned char* at) {
    this->end = at;
    return truncated && this->NearestOfLongBinaryFraction(mantissa, q, sign);
  }
};

// The scan of text by reading, which ends at text's end and fills
// *result's pattern and flags: true with *result filled where the reading
// rounds the number and only a suffix follows it.
template <typename Reading>
QUENVAR_READ_INLINE bool ScanIntoResult(std::string_view text, Reading& reading, ValueResult* result) {
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text.data());
  if (!decimal_scan::ScanDecimal(reading.text, begin, reading)) return false;
  size_t stop = static_cast<size_t>(reading.end - begin);
  if (!OnlySuffixFollows(text, &stop)) return false;
  result->error = ReadError::kNone;
  result->stop = stop;
  return true;
}

// ReadValue for binary64 or binary32 without saturation: true with
// *result filled, false where ReadNumber's way must answer.
template <typename Layout, bool kNearestEven>
QUENVAR_READ_INLINE bool ReadByProduct(std::string_view text, const Format& format, Rounding rounding,
                                       ValueResult* result) {
  ProductReading<Layout, kNearestEven> reading{
      {reinterpret_cast<const unsigned char*>(text.data()) + text.size()}, &format, rounding, &result->pattern,
      &result->flags};
  return ScanIntoResult(text, reading, result);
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
  TextScan scan;
  parsed->error = Parse(text, &parsed->number, &parsed->stop, &scan);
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
  return RoundParsed(number, format, rounding, flags, saturate);
}

void ReadNumber(std::string_view text, const Format& format, Rounding rounding, ReadResult* result, bool saturate) {
  TextScan scan;
  result->error = Parse(text, &result->number, &result->stop, &scan);
  result->flags = Flags();
  result->pattern = Pattern();
  if (result->error != ReadError::kNone) return;
  const NumberText& number = result->number;
  if (scan.end != nullptr && !scan.wrapped && !number.digits.empty()) {
    // A decimal of up to 19 digits rounds from what the scan gathered, not
    // from its digits again (the scan has no end where the text was none).
    result->pattern =
        RoundFiniteDecimal(number, scan.w, scan.q, scan.truncated, format, rounding, &result->flags, saturate);
    return;
  }
  if (!PayloadFits(text, number, format, &result->stop)) {
    result->error = ReadError::kBadPayload;
    return;
  }
  result->pattern = RoundParsed(number, format, rounding, &result->flags, saturate);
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

namespace inspect {

namespace {

// ReadValue for binary64 or binary32 to nearest-even without saturation,
// for a text the product left: a pattern or a midpoint written in more than
// 19 digits, or false. Out of ReadValue's body, so that it stays as lean.
template <typename Layout>
bool ReadLongBinaryFraction(std::string_view text, const Format& format, ValueResult* result) {
  LongFractionReading<Layout> reading{{{reinterpret_cast<const unsigned char*>(text.data()) + text.size()},
                                       &format, Rounding::kNearestEven, &result->pattern, &result->flags}};
  return ScanIntoResult(text, reading, result);
}

// ReadValue for every text the lean path leaves: a long binary fraction
// to nearest-even, else ReadNumber's way.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void ReadValueFully(std::string_view text, const Format& format, Rounding rounding, bool saturate,
                    ValueResult* result) {
  if (rounding == Rounding::kNearestEven && !saturate &&
      (format.id == FormatId::kBinary64 ? ReadLongBinaryFraction<Binary64Reading>(text, format, result)
       : format.id == FormatId::kBinary32 ? ReadLongBinaryFraction<Binary32Reading>(text, format, result)
                                          : false)) {
    return;
  }
  ReadResult full;
  ReadNumber(text, format, rounding, &full, saturate);
  result->error = full.error;
  result->stop = full.stop;
  result->pattern = full.pattern;
  result->flags = full.flags;
}

}  // namespace

// One object returned from every branch, so that it is built in the
// caller's place. For binary64 and binary32 the scan, the reading and the
// rounding inline into this one body: calls between them would cost as
// much as the rounding.
#if defined(__GNUC__)
__attribute__((flatten))
#endif
ValueResult ReadValue(std::string_view text, const Format& format, Rounding rounding, bool saturate) {
  ValueResult result;
  bool read = false;
  const bool nearestEven = rounding == Rounding::kNearestEven;
  if (!saturate && format.id == FormatId::kBinary64) {
    read = nearestEven ? ReadByProduct<Binary64Reading, true>(text, format, rounding, &result)
                       : ReadByProduct<Binary64Reading, false>(text, format, rounding, &result);
  } else if (!saturate && format.id == FormatId::kBinary32) {
    read = nearestEven ? ReadByProduct<Binary32Reading, true>(text, format, rounding, &result)
                       : ReadByProduct<Binary32Reading, false>(text, format, rounding, &result);
  } else {
    read = ReadPlainDecimal(text, format, rounding, saturate, &result);
  }
  if (!read) ReadValueFully(text, format, rounding, saturate, &result);
  return result;
}

}  // namespace inspect
