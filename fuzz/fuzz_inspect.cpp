// The inspection library against MPFR. The first byte picks the format, the
// second the rounding direction, the third what the rest of the input is:
//   0  a text, read strictly. A model of the finite grammar (decimal and hex
//      float, white space around) says whether it is wholly a finite number:
//      if it is, the library must read it and give MPFR's pattern and flags;
//      if not, the library must not read it as a finite number.
//   1  the parts of a decimal (sign, digits, point, exponent anywhere in
//      64 bits), dressed in the library's spelling and plain for MPFR.
//   2  a pattern: its exact value, its value rounded to a number of digits
//      the next byte gives, its shortest text (it must read back) and its
//      neighbours, all against MPFR.
//   3  a pattern whose midpoint to the next one up, nudged by one unit in a
//      digit the next bytes give, is read in the direction.
//   4  a format of machine learning (the next byte picks it and whether to
//      saturate): a finite text read into it must give what its binary128
//      reading cut toward zero and made odd when inexact (which rounds like
//      the text into any format of 111 bits or fewer) converts to, flags
//      included; a pattern of it must read back from its exact value and its
//      shortest text, and step back from its neighbours.
// Every text is also read into one result reused across inputs, which must
// give what a fresh reading gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cases.h"
#include "fuzz_checks.h"
#include "inspect.h"
#include "mpfr_reference.h"
#include "text_shapes.h"

namespace {

using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

// Takes bytes off the front of the input; zeros once it runs out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
  uint64_t Word(int bytes) {
    uint64_t w = 0;
    for (int i = 0; i < bytes; ++i) w = (w << 8) | Byte();
    return w;
  }
  std::string_view Rest() const {
    return std::string_view(reinterpret_cast<const char*>(data_) + used_, size_ - used_);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

// The input being run, for the report of a finding.
const uint8_t* gData;
size_t gSize;
#define FINDING(...) fuzz::Fail(gData, gSize, __VA_ARGS__)

bool IsHexDigit(unsigned char c) { return fuzz::HexValue(c) >= 0; }

// The finite grammar, written from its rules: white space, one sign, then
// decimal digits with at most one '.' and at least one digit and an
// exponent letter E/e/D/d with a sign and digits, or "0x"/"0X" and hex
// digits likewise with 'p'/'P' and a decimal exponent; a C suffix; white space. Gives
// the number in MPFR's spelling, or "" when the text is not wholly one.
std::string ModelFinite(std::string_view text) {
  size_t i = 0;
  const auto at = [&](size_t k) -> unsigned char { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
  while (i < text.size() && fuzz::IsSpace(at(i))) ++i;
  std::string out;
  if (at(i) == '+' || at(i) == '-') out += at(i++) == '-' ? "-" : "";
  const bool hex = at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X');
  if (hex) i += 2;
  const auto isMantissaDigit = [&](unsigned char c) { return hex ? IsHexDigit(c) : shapes::IsDigitOf(c); };
  std::string mantissa;
  size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const unsigned char c = at(i);
    if (isMantissaDigit(c)) {
      mantissa += static_cast<char>(c);
      ++digits;
    } else if (c == '.' && !point) {
      mantissa += '.';
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return "";
  std::string exponent = "0";
  const unsigned char letter = at(i);
  const bool hasExponent = hex ? (letter == 'p' || letter == 'P')
                               : (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D');
  if (hasExponent) {
    ++i;
    exponent.clear();
    if (at(i) == '+' || at(i) == '-') exponent += at(i++) == '-' ? "-" : "";
    const size_t first = i;
    while (i < text.size() && shapes::IsDigitOf(at(i))) ++i;
    if (i == first) return "";
    // MPFR's reader goes wrong on exponents beyond 2^63: it reads
    // "0.00005e-3" with 26 more zeros as an infinity. From 10^12 on, every
    // mantissa of an input this short lies beyond every format's range in
    // the same direction, so 10^12 stands in for anything larger.
    std::string magnitude(text.substr(first, i - first));
    magnitude.erase(0, std::min(magnitude.find_first_not_of('0'), magnitude.size() - 1));
    exponent += magnitude.size() > 12 ? "1000000000000" : magnitude;
  }
  // A C suffix, which says nothing of the value: f F l L q Q f128 F128; a
  // hex float's only after its exponent.
  if (!hex || hasExponent) {
    if ((at(i) == 'f' || at(i) == 'F') && at(i + 1) == '1' && at(i + 2) == '2' && at(i + 3) == '8') {
      i += 4;
    } else if (std::strchr("fFlLqQ", at(i)) != nullptr && at(i) != 0) {
      ++i;
    }
  }
  while (i < text.size() && fuzz::IsSpace(at(i))) ++i;
  if (i != text.size()) return "";
  if (mantissa == ".") return "";
  return out + (hex ? "0x" : "") + (mantissa[0] == '.' ? "0" : "") + mantissa + (hex ? "p" : "e") + exponent;
}

// Reads text afresh and into a result reused from earlier inputs, which
// must not carry anything over from the texts it held before.
inspect::ReadResult ReadBothWays(std::string_view text, FormatId id, Rounding r) {
  const inspect::ReadResult got = inspect::ReadNumber(text, inspect::GetFormat(id), r);
  static inspect::ReadResult reused;
  inspect::ReadNumber(text, inspect::GetFormat(id), r, &reused);
  const inspect::NumberText& a = got.number;
  const inspect::NumberText& b = reused.number;
  if (reused.pattern != got.pattern || reused.error != got.error || reused.stop != got.stop ||
      cases::FlagsText(reused.flags) != cases::FlagsText(got.flags) || a.kind != b.kind || a.negative != b.negative ||
      a.hex != b.hex || a.digits != b.digits || a.exponent != b.exponent || a.signalling != b.signalling ||
      a.hasPayload != b.hasPayload || a.payload != b.payload)
    FINDING("reading into a reused result differs from reading afresh");
  const inspect::ValueResult lean = inspect::ReadValue(text, inspect::GetFormat(id), r);
  if (lean.pattern != got.pattern || lean.error != got.error || lean.stop != got.stop ||
      cases::FlagsText(lean.flags) != cases::FlagsText(got.flags))
    FINDING("ReadValue differs from ReadNumber");
  return got;
}

// The library reads text; MPFR reads plain; both must agree.
void CompareReading(std::string_view text, const std::string& plain, FormatId id, Rounding r) {
  const inspect::ReadResult got = ReadBothWays(text, id, r);
  if (got.error != inspect::ReadError::kNone || got.number.kind != inspect::NumberText::Kind::kFinite)
    FINDING("%s %s: the library does not read the number \"%s\" (error %d at %zu)", mpfr_reference::FormatLabel(id),
            mpfr_reference::DirectionLabel(r), plain.c_str(), static_cast<int>(got.error), got.stop);
  const mpfr_reference::Reading want = mpfr_reference::ReadText(plain, id, r);
  if (got.pattern != want.pattern || cases::FlagsText(got.flags) != cases::FlagsText(want.flags))
    FINDING("%s %s \"%s\": got %s %s, MPFR %s %s", mpfr_reference::FormatLabel(id), mpfr_reference::DirectionLabel(r),
            plain.c_str(), mpfr_reference::Hex(id, got.pattern).c_str(), cases::FlagsText(got.flags).c_str(),
            mpfr_reference::Hex(id, want.pattern).c_str(), cases::FlagsText(want.flags).c_str());
}

void CheckText(std::string_view text, FormatId id, Rounding r) {
  const std::string plain = ModelFinite(text);
  if (!plain.empty()) return CompareReading(text, plain, id, r);
  const inspect::ReadResult got = ReadBothWays(text, id, r);
  if (got.error == inspect::ReadError::kNone && got.number.kind == inspect::NumberText::Kind::kFinite)
    FINDING("the library reads a text that is no finite number as %s", mpfr_reference::Hex(id, got.pattern).c_str());
  if (got.error != inspect::ReadError::kNone && got.stop > text.size())
    FINDING("stop offset %zu past the text's %zu bytes", got.stop, text.size());
}

void CheckShape(Bytes& bytes, FormatId id, Rounding r) {
  cases::DecimalShape shape;
  const uint8_t head = bytes.Byte();
  shape.negative = (head & 1) != 0;
  std::string digits;
  for (uint8_t b; (b = bytes.Byte()) != 0 && digits.size() < 2000;) {
    digits += static_cast<char>('0' + b % 10);
    if (b >= 250) digits += std::string(static_cast<size_t>(b - 249) * 100, '0');  // long zero runs
  }
  if (digits.empty()) digits = "0";
  const size_t point = bytes.Byte() % (digits.size() + 1);
  shape.integer = digits.substr(0, point);
  shape.fraction = digits.substr(point);
  const uint64_t raw = bytes.Word(8);
  if (head & 2) {  // anywhere an int64 reaches, give or take the digit count
    shape.exponent = static_cast<int64_t>(raw >> 1) - (int64_t{1} << 62);
  } else {  // around the format's own range
    const int64_t low = cases::LowestPlace(id), high = cases::HighestPlace(id);
    shape.exponent = low + static_cast<int64_t>(raw % static_cast<uint64_t>(high - low + 1)) -
                     static_cast<int64_t>(point);
  }
  CompareReading(cases::DressedText(shape, static_cast<uint32_t>(bytes.Word(4))), cases::PlainText(shape), id, r);
}

Pattern PatternFrom(Bytes& bytes, FormatId id) {
  const int width = mpfr_reference::LayoutOf(id).widthBits;
  Pattern p;
  p.high = width > 64 ? bytes.Word(8) & (width >= 128 ? ~uint64_t{0} : (uint64_t{1} << (width - 64)) - 1) : 0;
  p.low = bytes.Word(8) & (width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1);
  return p;
}

void CheckPattern(Bytes& bytes, FormatId id, Rounding r) {
  const Pattern p = PatternFrom(bytes, id);
  if (!mpfr_reference::IsFinite(id, p)) return;
  const inspect::Format& format = inspect::GetFormat(id);
  const std::string hex = mpfr_reference::Hex(id, p);
  if (!cases::SameDecimal(inspect::ExactValue(format, p), mpfr_reference::Exact(id, p)))
    FINDING("%s %s: ExactValue differs from MPFR's", mpfr_reference::FormatLabel(id), hex.c_str());
  const uint8_t d = bytes.Byte();
  const int digits = d < 200 ? 1 + d % 45 : 1 + (d - 200) * 16;
  const inspect::Decimal got = inspect::RoundedValue(format, p, digits, r);
  const inspect::Decimal want = mpfr_reference::Rounded(id, p, digits, r);
  if (!cases::SameDecimal(got, want))
    FINDING("%s %s to %d digits %s: got %s, MPFR %s", mpfr_reference::FormatLabel(id), hex.c_str(), digits,
            mpfr_reference::DirectionLabel(r), mpfr_reference::DecimalText(got).c_str(),
            mpfr_reference::DecimalText(want).c_str());
  const std::string shortest = mpfr_reference::DecimalText(inspect::ShortestValue(format, p));
  if (mpfr_reference::ReadText(shortest, id, Rounding::kNearestEven).pattern != p)
    FINDING("%s %s: shortest text %s does not read back", mpfr_reference::FormatLabel(id), hex.c_str(),
            shortest.c_str());
  if (inspect::NextUp(format, p) != mpfr_reference::NextUp(id, p) ||
      inspect::NextDown(format, p) != mpfr_reference::NextDown(id, p))
    FINDING("%s %s: a neighbour differs from MPFR's", mpfr_reference::FormatLabel(id), hex.c_str());
}

void CheckMidpoint(Bytes& bytes, FormatId id, Rounding r) {
  Pattern p = PatternFrom(bytes, id);
  const bool negative = (bytes.Byte() & 1) != 0;
  if (!mpfr_reference::IsFinite(id, p)) return;
  const int signBit = mpfr_reference::LayoutOf(id).widthBits - 1;
  if (((signBit >= 64 ? p.high >> (signBit - 64) : p.low >> signBit) & 1) != 0) p = cases::Negated(id, p);
  inspect::Decimal point = mpfr_reference::MidpointAbove(id, p);
  const uint8_t where = bytes.Byte();
  if (where != 0) {
    const int position = static_cast<int>(point.digits.size()) + (where & 0x7F) * 8 - 200;
    point = cases::Nudge(point, position < 1 ? 1 : position, (where & 0x80) ? 1 : -1);
  }
  point.negative = negative;
  const std::string text = mpfr_reference::DecimalText(point);
  CompareReading(text, text, id, r);
}

void CheckNarrow(Bytes& bytes, Rounding r) {
  const inspect::FormatRange narrow = inspect::MachineLearningFormats();
  const uint8_t pick = bytes.Byte();
  const inspect::Format& format = narrow.first[pick % (narrow.last - narrow.first)];
  const bool saturate = (pick & 0x80) != 0;
  const inspect::Format& quad = inspect::GetFormat(FormatId::kBinary128);
  const std::string_view text = bytes.Rest();
  if (!ModelFinite(text).empty()) {
    const inspect::ReadResult cut = inspect::ReadNumber(text, quad, Rounding::kTowardZero);
    Pattern odd = cut.pattern;
    if (cut.flags.inexact) odd.low |= 1;
    inspect::Flags converted;
    const Pattern want = inspect::ConvertPattern(quad, odd, format, r, &converted, saturate);
    const inspect::ReadResult got = inspect::ReadNumber(text, format, r, saturate);
    if (got.error != inspect::ReadError::kNone || got.pattern != want ||
        cases::FlagsText(got.flags) != cases::FlagsText(converted) || got.flags.noEncoding != converted.noEncoding)
      FINDING("%s %s%s: read %s %s, through binary128 %s %s", format.name, mpfr_reference::DirectionLabel(r),
              saturate ? " saturating" : "", inspect::PatternHex(format, got.pattern).c_str(),
              cases::FlagsText(got.flags).c_str(), inspect::PatternHex(format, want).c_str(),
              cases::FlagsText(converted).c_str());
  }
  // A pattern from the first bytes of the text, its unused bits cleared.
  Pattern p;
  for (size_t i = 0; i < 4 && i < text.size(); ++i) p.low = (p.low << 8) | static_cast<unsigned char>(text[i]);
  p.low &= (uint64_t{1} << inspect::FormatWidthBits(format)) - 1;
  p.low &= ~((uint64_t{1} << format.padBits) - 1);
  const inspect::Decimal exact = inspect::ExactValue(format, p);
  if (exact.digits.empty()) return;  // a NaN or an infinity
  const inspect::ReadResult exactBack = inspect::ReadNumber(inspect::ToScientific(exact), format, r);
  const inspect::ReadResult shortestBack =
      inspect::ReadNumber(inspect::ToScientific(inspect::ShortestValue(format, p)), format, Rounding::kNearestEven);
  // Reading gives +0 for the zero of a format without -0, as the pattern is.
  if (exactBack.pattern != p || exactBack.flags.inexact || shortestBack.pattern != p)
    FINDING("%s %s: exact %s or shortest text does not read back", format.name,
            inspect::PatternHex(format, p).c_str(), inspect::ToScientific(exact).c_str());
  const Pattern up = inspect::NextUp(format, p);
  if (up != p && inspect::NextDown(format, up) != p && exact.digits != "0")
    FINDING("%s %s: down from the step up is %s", format.name, inspect::PatternHex(format, p).c_str(),
            inspect::PatternHex(format, inspect::NextDown(format, up)).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gData = data;
  gSize = size;
  Bytes bytes(data, size);
  const FormatId id = static_cast<FormatId>(bytes.Byte() % 6);
  const Rounding r = static_cast<Rounding>(bytes.Byte() % 5);
  switch (bytes.Byte() % 5) {
    case 0: CheckText(bytes.Rest(), id, r); break;
    case 1: CheckShape(bytes, id, r); break;
    case 2: CheckPattern(bytes, id, r); break;
    case 3: CheckMidpoint(bytes, id, r); break;
    case 4: CheckNarrow(bytes, r); break;
  }
  return 0;
}
