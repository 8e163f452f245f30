#include "record.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "char_classes.h"
#include "hex_text.h"
#include "inspect.h"
#include "operation.h"
#include "window_view.h"

namespace cli {
namespace {

using inspect::Format;
using inspect::Pattern;

using numeric::IsSpaceByte;
using numeric::kCapitalHexDigits;
using numeric::kSmallHexDigits;

// ---------------------------------------------------------------- text helpers

void AppendUnsigned(uint64_t value, std::string* out) {
  char digits[20];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (length > 0) out->push_back(digits[--length]);
}

void AppendSigned(int64_t value, std::string* out) {
  if (value < 0) out->push_back('-');
  // The magnitude of INT64_MIN does not fit int64_t: negate in unsigned.
  AppendUnsigned(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), out);
}

// The low `digits` hex digits of a pattern, capitals, zero-padded.
void AppendHex(Pattern pattern, int digits, std::string* out) {
  char text[32];  // 128 bits
  for (int i = 0; i < digits; ++i) {
    int shift = (digits - 1 - i) * 4;
    uint64_t word = shift >= 64 ? pattern.high >> (shift - 64) : pattern.low >> shift;
    text[i] = kCapitalHexDigits[word & 15];
  }
  out->append(text, static_cast<size_t>(digits));
}

// The pattern as the format's width in capital hex digits: "3DCCCCCD".
void AppendPatternHex(const Format& format, Pattern pattern, std::string* out) {
  AppendHex(pattern, (inspect::FormatWidthBits(format) + 3) / 4, out);
}

bool IsPlain(unsigned char byte) { return byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"'; }

// Appends text: runs of plain bytes, the whole of nearly every input, in one
// piece, and every other byte as escape writes it.
void AppendEscapedWith(std::string_view text, void (*escape)(unsigned char byte, std::string* out),
                       std::string* out) {
  size_t i = 0;
  while (i < text.size()) {
    size_t run = i;
    while (run < text.size() && IsPlain(static_cast<unsigned char>(text[run]))) ++run;
    out->append(text.data() + i, run - i);
    if (run == text.size()) break;
    escape(static_cast<unsigned char>(text[run]), out);
    i = run + 1;
  }
}

// Input bytes as a person or a TSV reader can see them: printable ASCII as
// it is, the rest as \t, \n, \r, \\ or \xHH. Nothing is dropped.
void EscapeForTsv(unsigned char byte, std::string* out) {
  switch (byte) {
    case '"': out->push_back('"'); return;
    case '\\': out->append("\\\\"); return;
    case '\t': out->append("\\t"); return;
    case '\n': out->append("\\n"); return;
    case '\r': out->append("\\r"); return;
    default:
      out->append("\\x");
      out->push_back(kCapitalHexDigits[byte >> 4]);
      out->push_back(kCapitalHexDigits[byte & 15]);
  }
}
void AppendEscaped(std::string_view text, std::string* out) { AppendEscapedWith(text, EscapeForTsv, out); }

// A JSON string of arbitrary bytes, ASCII only: byte b outside printable
// ASCII becomes \u00bb, so every byte can be recovered from the text.
void EscapeForJson(unsigned char byte, std::string* out) {
  if (byte == '"' || byte == '\\') {
    out->push_back('\\');
    out->push_back(static_cast<char>(byte));
    return;
  }
  out->append("\\u00");
  out->push_back(kSmallHexDigits[byte >> 4]);
  out->push_back(kSmallHexDigits[byte & 15]);
}
void AppendJsonString(std::string_view text, std::string* out) {
  out->push_back('"');
  AppendEscapedWith(text, EscapeForJson, out);
  out->push_back('"');
}

// Positional notation where it stays short (the leading digit's power of ten
// from -7 to 20), scientific beyond: one rule for every decimal shown, human
// or machine, appended to out. Example: 0.1 -> "0.1", 5e20 ->
// "500000000000000000000", 2^-1074 -> "4.940656458412...e-324".
void AppendDecimalText(const inspect::Decimal& decimal, std::string* out) {
  if (decimal.exponent >= -7 && decimal.exponent <= 20) return inspect::AppendPlain(decimal, out);
  inspect::AppendScientific(decimal, out);
}
std::string DecimalText(const inspect::Decimal& decimal) {
  std::string text;
  AppendDecimalText(decimal, &text);
  return text;
}

// An error: "0" when exact, else the sign always written. Example: "+0.2".
void AppendSignedText(const inspect::Decimal& decimal, bool scientific, std::string* out) {
  if (decimal.digits == "0" || decimal.digits.empty()) return out->push_back('0');
  if (!decimal.negative) out->push_back('+');
  if (scientific) return inspect::AppendScientific(decimal, out);
  AppendDecimalText(decimal, out);
}
std::string SignedText(const inspect::Decimal& decimal, bool scientific) {
  std::string text;
  AppendSignedText(decimal, scientific, &text);
  return text;
}

// decimal rounded to at most `significant` digits, ties to even; for the
// human text only, where the machine formats keep every digit.
// Example: 5.5511151231257827e-18, 6 digits -> 5.55112e-18.
inspect::Decimal RoundDecimal(const inspect::Decimal& decimal, size_t significant) {
  if (decimal.digits.size() <= significant) return decimal;
  inspect::Decimal rounded =
      inspect::RoundDecimalDigits(decimal, static_cast<int>(significant), inspect::Rounding::kNearestEven);
  while (rounded.digits.size() > 1 && rounded.digits.back() == '0') rounded.digits.pop_back();
  return rounded;
}

// What a decimal text says, as a NumberText: the exact value of a pattern
// stands as the "typed" value of a conversion from it.
inspect::NumberText NumberOfDecimal(const inspect::Decimal& decimal) {
  inspect::NumberText number;
  number.negative = decimal.negative;
  if (decimal.digits != "0") {
    number.digits = decimal.digits;
    number.exponent = decimal.exponent - static_cast<int64_t>(decimal.digits.size() - 1);
  }
  return number;
}

// ---------------------------------------------------------------- one format's answer

// The costly values of an answer, worked out only where a column shows them.
enum Need : unsigned {
  kNeedExact = 1u << 0,
  kNeedShortest = 1u << 1,
  kNeedError = 1u << 2,
  kNeedNeighbourTexts = 1u << 3,  // the shortest texts of both neighbours (the human text)
  kNeedAll = (1u << 4) - 1,
};

struct Answer {
  const Format* format = nullptr;
  Pattern pattern;
  inspect::Fields fields;
  bool finite = false;  // a value ExactValue and the neighbours' texts are defined for
  bool noEncoding = false;  // the format has no pattern for the result: every field but the flags is null
  const inspect::Flags* flags = nullptr;  // the rounding that made the pattern, if any
  const inspect::NumberText* typed = nullptr;  // the exact value it was rounded from, if any
  const inspect::SingleFromDouble* fromDouble = nullptr;
  // Worked out once by Evaluate, each where the run needs it; the writers
  // only present them.
  unsigned evaluated = 0;  // the Need bits done
  inspect::Decimal exact, shortest;
  inspect::ReadingError error;
  bool hasError = false;  // a finite value read from a finite typed number
  Pattern next[2];  // the neighbours, down then up
  std::string nextShortest[2];  // their shortest texts, or the words of an infinity or a NaN
};

// Sets *answer to pattern of format, touching only what it needs; describe:
// work out the fields and class too, which every value but the pattern, its
// bytes, literals, neighbours and flags needs.
void SetAnswer(const Format& format, Pattern pattern, bool describe, Answer* answer) {
  answer->format = &format;
  answer->pattern = pattern;
  answer->flags = nullptr;
  answer->typed = nullptr;
  answer->fromDouble = nullptr;
  answer->finite = false;
  answer->noEncoding = false;
  answer->evaluated = 0;
  answer->hasError = false;
  if (!describe) return;
  answer->fields = inspect::DescribeFields(format, pattern);
  using C = inspect::NumberClass;
  C c = answer->fields.numberClass;
  answer->finite = c == C::kZero || c == C::kSubnormal || c == C::kNormal || c == C::kUnnormal ||
                   c == C::kPseudoDenormal;
}

// Works out what needs asks of a described answer (its typed value and
// flags set): the exact value, once, also serves the error.
void Evaluate(unsigned needs, Answer* a) {
  const Format& format = *a->format;
  a->hasError = a->typed != nullptr && a->typed->kind == inspect::NumberText::Kind::kFinite && a->finite;
  if (!a->finite || a->noEncoding) needs &= kNeedNeighbourTexts;
  if (!a->hasError) needs &= ~static_cast<unsigned>(kNeedError);
  if ((needs & (kNeedExact | kNeedError)) != 0) a->exact = inspect::ExactValue(format, a->pattern);
  // An x87 unnormal's shortest text is that of the same value's canonical pattern.
  if ((needs & kNeedShortest) != 0) a->shortest = inspect::ShortestValue(format, a->pattern);
  if ((needs & kNeedError) != 0) a->error = inspect::ErrorOfReading(*a->typed, format, a->pattern, a->exact);
  if ((needs & kNeedNeighbourTexts) != 0 && !a->noEncoding) {
    a->next[0] = inspect::NextDown(format, a->pattern);
    a->next[1] = inspect::NextUp(format, a->pattern);
    for (int i = 0; i < 2; ++i) {
      Answer neighbour;
      SetAnswer(format, a->next[i], true, &neighbour);
      a->nextShortest[i] = neighbour.finite ? DecimalText(inspect::ShortestValue(format, a->next[i]))
                                            : inspect::HexFloatText(format, a->next[i]);
    }
  }
  a->evaluated = needs;
}

bool NotFiniteWord(const Answer& a, std::string* out) {
  // HexFloatText already spells the specials: "inf", "-inf", "nan".
  out->append(inspect::HexFloatText(*a.format, a.pattern));
  return true;
}

bool ValuePattern(const Answer& a, std::string* out) {
  AppendPatternHex(*a.format, a.pattern, out);
  return true;
}
bool ValueLiteral(const Answer& a, std::string* out) {
  // C has no integer literal wider than 64 bits.
  int bits = inspect::FormatWidthBits(*a.format);
  if (bits > 64) return false;
  out->append("0x");
  AppendPatternHex(*a.format, a.pattern, out);
  out->append(bits > 32 ? "ull" : "u");
  return true;
}
// The hex float as a C literal: a double constant holds every binary16,
// bfloat16, binary32 and binary64 value exactly, and the wider two need a
// suffix: "L" for x87 (long double on x86) and C23's "f128" for binary128.
// Infinities and NaNs are no literal: their words stay bare.
// Example: x87 0.1 -> "0x1.999999999999999ap-4L".
std::string HexFloatLiteral(const Answer& a) {
  std::string text = inspect::HexFloatText(*a.format, a.pattern);
  if (!a.finite) return text;
  if (a.format->id == inspect::FormatId::kX87) return text + "L";
  if (a.format->id == inspect::FormatId::kBinary128) return text + "f128";
  return text;
}
bool AppendBytes(const Answer& a, bool littleEndian, std::string* out) {
  bool first = true;
  for (uint8_t byte : inspect::PatternBytes(*a.format, a.pattern, littleEndian)) {
    if (!first) out->push_back(' ');
    first = false;
    out->push_back(kCapitalHexDigits[byte >> 4]);
    out->push_back(kCapitalHexDigits[byte & 15]);
  }
  return true;
}
bool ValueBytesLe(const Answer& a, std::string* out) { return AppendBytes(a, true, out); }
bool ValueBytesBe(const Answer& a, std::string* out) { return AppendBytes(a, false, out); }
bool ValueSign(const Answer& a, std::string* out) {
  if (!a.format->hasSign) return false;  // float8_e8m0fnu
  out->append(a.fields.negative ? "1" : "0");
  return true;
}
bool ValueBiasedExponent(const Answer& a, std::string* out) {
  AppendUnsigned(a.fields.biasedExponent, out);
  return true;
}
bool ValueExponent(const Answer& a, std::string* out) {
  AppendSigned(a.fields.unbiasedExponent, out);
  return true;
}
bool ValueFraction(const Answer& a, std::string* out) {
  AppendHex(a.fields.fraction, (inspect::FormatFractionBits(*a.format) + 3) / 4, out);
  return true;
}
bool ValueClass(const Answer& a, std::string* out) {
  out->append(inspect::NumberClassName(a.fields.numberClass));
  return true;
}
bool ValuePayload(const Answer& a, std::string* out) {
  using C = inspect::NumberClass;
  C c = a.fields.numberClass;
  if (c != C::kQuietNaN && c != C::kSignallingNaN && c != C::kPseudoNaN) return false;
  AppendHex(a.fields.payload, (inspect::FormatFractionBits(*a.format) + 3) / 4, out);
  return true;
}
bool ValueExact(const Answer& a, std::string* out) {
  if (!a.finite) return NotFiniteWord(a, out);
  AppendDecimalText(a.exact, out);
  return true;
}
bool ValueShortest(const Answer& a, std::string* out) {
  if (!a.finite) return NotFiniteWord(a, out);
  AppendDecimalText(a.shortest, out);
  return true;
}
bool ValueHexFloat(const Answer& a, std::string* out) {
  out->append(inspect::HexFloatText(*a.format, a.pattern));
  return true;
}
bool ValueError(const Answer& a, std::string* out) {
  if (!a.hasError) return false;
  AppendSignedText(a.error.absolute, true, out);
  return true;
}
bool ValueErrorUlps(const Answer& a, std::string* out) {
  if (!a.hasError) return false;
  AppendSignedText(a.error.ulps, false, out);
  return true;
}
bool ValueErrorExact(const Answer& a, std::string* out) {
  if (!a.hasError) return false;
  out->append(a.error.exact ? "true" : "false");
  return true;
}

struct FlagName {
  bool inspect::Flags::*flag;
  const char* name;
  Text text;
};
const FlagName kFlagNames[] = {
    {&inspect::Flags::inexact, "inexact", Text::kInexact},
    {&inspect::Flags::underflow, "underflow", Text::kUnderflow},
    {&inspect::Flags::overflow, "overflow", Text::kOverflow},
    {&inspect::Flags::divideByZero, "divide-by-zero", Text::kDivideByZero},
    {&inspect::Flags::invalid, "invalid", Text::kInvalid},
};
// The raised flags, comma-separated, in the machine's names or a person's words.
void AppendFlags(const inspect::Flags& flags, const Language* language, std::string* out) {
  bool first = true;
  for (const FlagName& f : kFlagNames) {
    if (!(flags.*f.flag)) continue;
    if (!first) out->append(language != nullptr ? ", " : ",");
    first = false;
    out->append(language != nullptr ? Say(*language, f.text) : f.name);
  }
}
bool ValueFlags(const Answer& a, std::string* out) {
  if (a.flags == nullptr) return false;
  AppendFlags(*a.flags, nullptr, out);
  return true;
}
bool ValueNextDown(const Answer& a, std::string* out) {
  AppendPatternHex(*a.format, inspect::NextDown(*a.format, a.pattern), out);
  return true;
}
bool ValueNextUp(const Answer& a, std::string* out) {
  AppendPatternHex(*a.format, inspect::NextUp(*a.format, a.pattern), out);
  return true;
}
bool ValueUlpExponent(const Answer& a, std::string* out) {
  if (!a.finite) return false;
  AppendSigned(inspect::UlpExponent(*a.format, a.pattern), out);
  return true;
}
bool ValueFromDouble(const Answer& a, std::string* out) {
  if (a.fromDouble == nullptr) return false;
  AppendPatternHex(*a.format, a.fromDouble->throughDouble, out);
  return true;
}
bool ValueFromDoubleDiffers(const Answer& a, std::string* out) {
  if (a.fromDouble == nullptr) return false;
  out->append(a.fromDouble->differ ? "true" : "false");
  return true;
}

// ---------------------------------------------------------------- the human rows

// A row of the human text shows a column, or several, in a person's words;
// language and rounding come from the run.
struct Shown {
  Language language;
  inspect::Rounding rounding;
};

std::string Get(bool (*value)(const Answer&, std::string*), const Answer& answer) {
  std::string text;
  value(answer, &text);
  return text;
}

bool RowLiterals(const Answer& a, const Shown&, std::string* out) {
  if (ValueLiteral(a, out)) out->append("  ");
  out->append(HexFloatLiteral(a));
  return true;
}
bool RowBytes(const Answer& a, const Shown& s, std::string* out) {
  *out += Get(ValueBytesLe, a) + " (" + Say(s.language, Text::kLittleEndian) + ")  " + Get(ValueBytesBe, a) + " (" +
          Say(s.language, Text::kBigEndian) + ")";
  return true;
}
bool RowFields(const Answer& a, const Shown& s, std::string* out) {
  const Language lang = s.language;
  std::string sign;
  if (ValueSign(a, &sign)) *out += std::string(Say(lang, Text::kSign)) + " " + sign + "  ";
  *out += std::string(Say(lang, Text::kExponent)) + " " + Get(ValueBiasedExponent, a) + " (" + Get(ValueExponent, a) +
          ")  " + Say(lang, Text::kFraction) + " " + Get(ValueFraction, a);
  return true;
}
bool RowClass(const Answer& a, const Shown& s, std::string* out) {
  out->append(Say(s.language, static_cast<Text>(static_cast<int>(Text::kZero) + static_cast<int>(a.fields.numberClass))));
  std::string payload;
  if (ValuePayload(a, &payload)) *out += "  " + std::string(Say(s.language, Text::kPayload)) + " " + payload;
  return true;
}
bool RowError(const Answer& a, const Shown&, std::string* out) {
  if (!a.hasError) return false;
  // Every digit is in the machine formats; a person reads the leading ones.
  *out += std::string(a.error.exact ? "" : "~") + SignedText(RoundDecimal(a.error.absolute, 9), true) + " (" +
          SignedText(RoundDecimal(a.error.ulps, 4), false) + " ulp)";
  return true;
}
// A neighbour: its pattern, and its shortest text (or its words).
std::string NeighbourText(const Answer& a, int side) {
  std::string text;
  AppendPatternHex(*a.format, a.next[side], &text);
  return text + " " + a.nextShortest[side];
}
bool RowNeighbours(const Answer& a, const Shown& s, std::string* out) {
  *out += std::string(Say(s.language, Text::kDown)) + " " + NeighbourText(a, 0) + "  " + Say(s.language, Text::kUp) +
          " " + NeighbourText(a, 1);
  return true;
}
bool RowUlp(const Answer& a, const Shown&, std::string* out) {
  out->append("2^");
  return ValueUlpExponent(a, out);
}
bool RowFlags(const Answer& a, const Shown& s, std::string* out) {
  if (a.flags == nullptr) return false;
  AppendFlags(*a.flags, &s.language, out);
  if (out->empty()) out->append(Say(s.language, Text::kNone));
  return true;
}
bool RowFromDouble(const Answer& a, const Shown& s, std::string* out) {
  if (!ValueFromDouble(a, out)) return false;
  std::string said = Say(s.language, a.fromDouble->differ ? Text::kDiffers : Text::kSame);
  if (s.rounding != inspect::Rounding::kNearestEven) said += std::string("; ") + Say(s.language, Text::kWindowReadsNearest);
  *out += " (" + said + ")";
  return true;
}

// ---------------------------------------------------------------- the column table

// How a value is written in JSON; TSV writes them all as they are.
// kText: bytes the user gave (the window field's text), escaped in the
// machine forms; every kString value is ASCII of this program's making.
enum class Kind { kString, kNumber, kBool, kText };

using Row = bool (*)(const Answer& answer, const Shown& shown, std::string* out);

struct Column {
  const char* name;
  unsigned group;
  Kind kind;
  bool (*value)(const Answer& answer, std::string* out);  // false: not defined for this answer
  unsigned needs;  // Need bits the machine forms ask for this column
  // The human text: the row this column opens (label and its words), and
  // the row's place among the rows; a column without a label is shown
  // within another's row. row nullptr: the row shows value as it is.
  Text label;
  Row row;
  int place;
};

// Every field of a format's block, in the order of the machine formats.
// name, group, JSON kind, value, what it needs worked out; the human row it opens (label, words, place)
constexpr Column kFormatColumns[] = {
    {"pattern", kGroupPattern, Kind::kString, ValuePattern, 0, Text::kPattern, nullptr, 0},
    {"literal", kGroupLiteral, Kind::kString, ValueLiteral, 0, Text::kLiterals, RowLiterals, 1},
    {"bytes_le", kGroupBytes, Kind::kString, ValueBytesLe, 0, Text::kBytes, RowBytes, 2},
    {"bytes_be", kGroupBytes, Kind::kString, ValueBytesBe, 0, Text::kNone, nullptr, -1},
    {"sign", kGroupFields, Kind::kNumber, ValueSign, 0, Text::kFields, RowFields, 3},
    {"biased_exponent", kGroupFields, Kind::kNumber, ValueBiasedExponent, 0, Text::kNone, nullptr, -1},
    {"exponent", kGroupFields, Kind::kNumber, ValueExponent, 0, Text::kNone, nullptr, -1},
    {"fraction", kGroupFields, Kind::kString, ValueFraction, 0, Text::kNone, nullptr, -1},
    {"class", kGroupClass, Kind::kString, ValueClass, 0, Text::kClass, RowClass, 4},
    {"payload", kGroupClass, Kind::kString, ValuePayload, 0, Text::kNone, nullptr, -1},
    {"exact", kGroupExact, Kind::kString, ValueExact, kNeedExact, Text::kExact, nullptr, 5},
    {"shortest", kGroupShortest, Kind::kString, ValueShortest, kNeedShortest, Text::kShortest, nullptr, 6},
    {"hexfloat", kGroupHexFloat, Kind::kString, ValueHexFloat, 0, Text::kNone, nullptr, -1},  // in the literals' row
    {"error", kGroupError, Kind::kString, ValueError, kNeedError, Text::kError, RowError, 7},
    {"error_ulps", kGroupError, Kind::kString, ValueErrorUlps, kNeedError, Text::kNone, nullptr, -1},
    {"error_exact", kGroupError, Kind::kBool, ValueErrorExact, kNeedError, Text::kNone, nullptr, -1},
    {"flags", kGroupFlags, Kind::kString, ValueFlags, 0, Text::kFlags, RowFlags, 10},
    {"next_down", kGroupNeighbours, Kind::kString, ValueNextDown, 0, Text::kNeighbours, RowNeighbours, 8},
    {"next_up", kGroupNeighbours, Kind::kString, ValueNextUp, 0, Text::kNone, nullptr, -1},
    {"ulp_exponent", kGroupUlp, Kind::kNumber, ValueUlpExponent, 0, Text::kUlp, RowUlp, 9},
    {"from_double", kGroupFromDouble, Kind::kString, ValueFromDouble, 0, Text::kFromDouble, RowFromDouble, 11},
    {"from_double_differs", kGroupFromDouble, Kind::kBool, ValueFromDoubleDiffers, 0, Text::kNone, nullptr, -1},
};
constexpr int kHumanRows = 12;

// Every place from 0 to kHumanRows - 1 is taken by exactly one column.
constexpr bool EveryRowOnce() {
  for (int place = 0; place < kHumanRows; ++place) {
    int count = 0;
    for (const Column& column : kFormatColumns) count += column.place == place ? 1 : 0;
    if (count != 1) return false;
  }
  int placed = 0;
  for (const Column& column : kFormatColumns) placed += column.place >= 0 ? 1 : 0;
  return placed == kHumanRows;
}
static_assert(EveryRowOnce(), "the human rows' places");

// The columns that open the human rows, in the rows' order.
struct HumanRows {
  const Column* columns[kHumanRows] = {};
  HumanRows() {
    for (const Column& column : kFormatColumns)
      if (column.place >= 0) columns[column.place] = &column;
  }
};
const HumanRows kHumanRowOrder;

struct GroupName {
  const char* name;
  unsigned group;
};
const GroupName kGroupNames[] = {
    {"pattern", kGroupPattern},   {"literal", kGroupLiteral},       {"bytes", kGroupBytes},
    {"fields", kGroupFields},     {"class", kGroupClass},           {"exact", kGroupExact},
    {"shortest", kGroupShortest}, {"hexfloat", kGroupHexFloat},     {"error", kGroupError},
    {"flags", kGroupFlags},       {"neighbours", kGroupNeighbours}, {"ulp", kGroupUlp},
    {"from-double", kGroupFromDouble}, {"all", kAllGroups},
};

// The single read through the double is the window's reading: only a
// decimal read into binary32 has it.
bool ColumnApplies(const RecordOptions& options, const Format& format, const Column& column) {
  if ((column.group & options.groups) == 0) return false;
  if (column.group == kGroupFromDouble)
    return options.mode == Mode::kDecimal && format.id == inspect::FormatId::kBinary32;
  return true;
}

// ---------------------------------------------------------------- the window's fields and integers

// Window and integer blocks have fixed columns over one small answer.
struct FixedAnswer {
  // The window's fields after the command (ShowInWindow): the source's text
  // as the field holds it, and the field or two the command wrote.
  WindowView view;
  const char* field = "";
  const char* first = "";
  const char* second = "";
  char direct[kSingleHexSize];
  bool hasDirect = false;
  bool differs = false;
  uint64_t integer = 0;
  int width = 0;
  inspect::Flags flags;  // kOperationToInteger: what the conversion raised
};

struct FixedColumn;
// The human row of a fixed column: its words, or false where the row is
// left out. input: the record's input.
using FixedRow = bool (*)(const FixedColumn& column, const FixedAnswer& answer, Language language,
                          std::string_view input, std::string* out);

struct FixedColumn {
  const char* name;
  Kind kind;
  Text label;
  bool (*value)(const FixedAnswer& answer, std::string* out);
  FixedRow row;  // nullptr: the row shows value as it is
};

bool FixedField(const FixedAnswer& a, std::string* out) {
  out->append(a.field);
  return true;
}
bool FixedFirst(const FixedAnswer& a, std::string* out) {
  out->append(a.first);
  return true;
}
bool FixedSecond(const FixedAnswer& a, std::string* out) {
  out->append(a.second);
  return true;
}
bool FixedDirect(const FixedAnswer& a, std::string* out) {
  if (!a.hasDirect) return false;
  out->append(a.direct);
  return true;
}
bool FixedDiffers(const FixedAnswer& a, std::string* out) {
  if (!a.hasDirect) return false;
  out->append(a.differs ? "true" : "false");
  return true;
}

uint64_t WidthMask(int width) { return width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }
bool IntegerHex(const FixedAnswer& a, std::string* out) {
  AppendHex(Pattern{0, a.integer}, a.width / 4, out);
  return true;
}
bool IntegerUnsigned(const FixedAnswer& a, std::string* out) {
  AppendUnsigned(a.integer, out);
  return true;
}
bool IntegerSigned(const FixedAnswer& a, std::string* out) {
  // Two's complement: the top bit weighs -2^(width-1).
  bool negative = (a.integer >> (a.width - 1)) & 1;
  uint64_t magnitude = negative ? (WidthMask(a.width) - a.integer) + 1 : a.integer;
  if (negative) out->push_back('-');
  AppendUnsigned(magnitude, out);
  return true;
}
bool IntegerBinary(const FixedAnswer& a, std::string* out) {
  for (int i = a.width - 1; i >= 0; --i) out->push_back(static_cast<char>('0' + ((a.integer >> i) & 1)));
  return true;
}
bool FixedFlags(const FixedAnswer& a, std::string* out) {
  AppendFlags(a.flags, nullptr, out);
  return true;
}

// The field's text is shown only where the field could not hold the input, in quotes.
bool RowField(const FixedColumn& column, const FixedAnswer& a, Language, std::string_view input, std::string* out) {
  if (a.field == input) return false;
  out->push_back('"');
  column.value(a, out);
  out->push_back('"');
  return true;
}
bool RowDirect(const FixedColumn& column, const FixedAnswer& a, Language language, std::string_view, std::string* out) {
  if (!column.value(a, out)) return false;
  *out += std::string(" (") + Say(language, a.differs ? Text::kWindowDiffers : Text::kWindowSame) + ")";
  return true;
}
// Said beside the single read directly.
bool RowNone(const FixedColumn&, const FixedAnswer&, Language, std::string_view, std::string*) { return false; }

// name, JSON kind, label, value, human row
const FixedColumn kWindowRealColumns[] = {
    {"field", Kind::kText, Text::kWindowFieldHolds, FixedField, RowField},
    {"single", Kind::kString, Text::kWindowSingle, FixedFirst, nullptr},
    {"double", Kind::kString, Text::kWindowDouble, FixedSecond, nullptr},
    {"single_direct", Kind::kString, Text::kWindowDirect, FixedDirect, RowDirect},
    {"differs", Kind::kBool, Text::kDiffers, FixedDiffers, RowNone},
};
const FixedColumn kWindowSingleColumns[] = {
    {"field", Kind::kText, Text::kWindowFieldHolds, FixedField, RowField},
    {"real", Kind::kString, Text::kWindowReal, FixedFirst, nullptr},
};
const FixedColumn kWindowDecimalColumns[] = {
    {"field", Kind::kText, Text::kWindowFieldHolds, FixedField, RowField},
    {"hex", Kind::kString, Text::kWindowHex, FixedFirst, nullptr},
};
const FixedColumn kWindowHexColumns[] = {
    {"field", Kind::kText, Text::kWindowFieldHolds, FixedField, RowField},
    {"dec", Kind::kString, Text::kWindowDecimal, FixedFirst, nullptr},
};
const FixedColumn kIntegerColumns[] = {
    {"hex", Kind::kString, Text::kHex, IntegerHex, nullptr},
    {"unsigned", Kind::kNumber, Text::kUnsigned, IntegerUnsigned, nullptr},
    {"signed", Kind::kNumber, Text::kSigned, IntegerSigned, nullptr},
    {"binary", Kind::kString, Text::kBinary, IntegerBinary, nullptr},
    {"flags", Kind::kString, Text::kFlags, FixedFlags, nullptr},  // an operation's result only: the last
};

struct FixedMode {
  Mode mode;
  const FixedColumn* columns;
  size_t count;
  int field;  // the window's field the input goes into; 0: no window
};
template <size_t N>
constexpr size_t Count(const FixedColumn (&)[N]) { return N; }

const FixedMode kFixedModes[] = {
    {Mode::kWindowReal, kWindowRealColumns, Count(kWindowRealColumns), IDC_REAL_TEXT},
    {Mode::kWindowSingle, kWindowSingleColumns, Count(kWindowSingleColumns), IDC_SINGLE_HEX},
    {Mode::kWindowDecimal, kWindowDecimalColumns, Count(kWindowDecimalColumns), IDC_DEC_VALUE},
    {Mode::kWindowHex, kWindowHexColumns, Count(kWindowHexColumns), IDC_HEX_VALUE},
    {Mode::kInteger, kIntegerColumns, Count(kIntegerColumns) - 1, 0},
    {Mode::kOperationToInteger, kIntegerColumns, Count(kIntegerColumns), 0},
};

const FixedMode* FindFixedMode(Mode mode) {
  for (const FixedMode& m : kFixedModes)
    if (m.mode == mode) return &m;
  return nullptr;
}

// The window's answer to input, with the single the library reads directly
// from the real-number field's text beside the window's.
void WindowAnswer(Mode mode, int field, std::string_view input, FixedAnswer* answer) {
  WindowView& view = answer->view;
  ShowInWindow(field, input.data(), input.size(), &view);
  answer->hasDirect = false;
  answer->second = "";
  switch (mode) {
    case Mode::kWindowReal: {
      answer->field = view.real;
      answer->first = view.singleHex;
      answer->second = view.doubleHex;
      // The window rounds the single from the double; the library also reads
      // the single directly from a decimal that is wholly a number.
      inspect::ParsedText parsed = inspect::ParseNumberText(view.real);
      if (parsed.error == inspect::ReadError::kNone && parsed.number.kind == inspect::NumberText::Kind::kFinite &&
          !parsed.number.hex) {
        inspect::SingleFromDouble both = inspect::CompareSingleReadings(parsed.number, inspect::Rounding::kNearestEven);
        std::string direct = inspect::PatternHex(inspect::GetFormat(inspect::FormatId::kBinary32), both.direct);
        std::memcpy(answer->direct, direct.c_str(), kSingleHexSize);
        answer->hasDirect = true;
        answer->differs = std::strcmp(answer->direct, answer->first) != 0;
      }
      break;
    }
    case Mode::kWindowSingle:
      answer->field = view.singleHex;
      answer->first = view.real;
      break;
    case Mode::kWindowDecimal:
      answer->field = view.dec;
      answer->first = view.hex;
      break;
    default:
      answer->field = view.hex;
      answer->first = view.dec;
      break;
  }
}

// ---------------------------------------------------------------- one record

// Every format at most once.
constexpr size_t kMostBlocks = inspect::kFormatCount;

// The blocks of one record: each format's answer, or the fixed answer.
struct Blocks {
  Answer answers[kMostBlocks];
  const Format* convertedFrom[kMostBlocks] = {};  // kPattern targets: the source
  size_t count = 0;
  FixedAnswer fixed;
  const char* fixedName = "";
};

Rejection RejectionOf(inspect::ReadError error) {
  // Rejection lists the reader's reasons first, in the reader's order.
  static_assert(static_cast<int>(Rejection::kWrongLength) == static_cast<int>(inspect::ReadError::kWrongLength));
  static_assert(static_cast<int>(Rejection::kUnusedBits) == static_cast<int>(inspect::ReadError::kUnusedBits));
  static_assert(static_cast<int>(Rejection::kOutOfRange) == static_cast<int>(inspect::ReadError::kOutOfRange));
  return static_cast<Rejection>(static_cast<int>(error));
}

const char* FixedBlockName(const RecordOptions& options) {
  struct WidthName {
    int width;
    const char* name;
  };
  static const WidthName kIntegerNames[] = {{8, "int8"}, {16, "int16"}, {32, "int32"}, {64, "int64"}};
  if (options.mode == Mode::kOperationToInteger) return inspect::IntegerTypeName(options.operation->type);
  if (options.mode != Mode::kInteger) return "window";
  for (const WidthName& w : kIntegerNames)
    if (w.width == options.intWidth) return w.name;
  return "int";
}

// What every record of a run shows, worked out once from its options.
struct Plan {
  const Format* formats[kMostBlocks] = {};  // the blocks, in order
  size_t count = 0;
  struct FormatCell {
    size_t block;
    const Column* column;
  };
  std::vector<FormatCell> cells;  // the format columns that apply, in order
  bool describe = false;          // the fields and class are needed
  bool fromDouble = false;        // the single through the double is needed
  unsigned needs = 0;             // what Evaluate works out for each answer
};

Plan MakePlan(const RecordOptions& options) {
  Plan plan;
  // In kPattern the source comes first, then every target not already shown.
  auto add = [&](const Format* f) {
    for (size_t i = 0; i < plan.count; ++i)
      if (plan.formats[i] == f) return;
    if (plan.count < kMostBlocks) plan.formats[plan.count++] = f;
  };
  if (options.mode == Mode::kPattern || options.mode == Mode::kOperation) add(options.source);
  if (options.mode == Mode::kPattern || options.mode == Mode::kDecimal)
    for (const Format* f : options.targets) add(f);
  for (size_t i = 0; i < plan.count; ++i)
    for (const Column& column : kFormatColumns)
      if (ColumnApplies(options, *plan.formats[i], column)) {
        plan.cells.push_back({i, &column});
        plan.needs |= column.needs;
      }
  // The batch of patterns alone does without the fields and the class.
  constexpr unsigned kUsesFields = kGroupFields | kGroupClass | kGroupExact | kGroupShortest | kGroupError | kGroupUlp;
  bool text = options.output == OutputFormat::kText;
  plan.describe = text || (options.groups & kUsesFields) != 0;
  plan.fromDouble = text || (options.groups & kGroupFromDouble) != 0;
  if (text) plan.needs = kNeedAll;
  return plan;
}

struct Computed {
  Outcome outcome;
  inspect::NumberText typed;
  inspect::Flags flags[kMostBlocks];
  inspect::SingleFromDouble fromDouble;
  Blocks blocks;
};

void ComputeDecimal(const RecordOptions& options, const Plan& plan, std::string_view input, Computed* c) {
  inspect::ParsedText parsed = inspect::ParseNumberText(input);
  if (parsed.error != inspect::ReadError::kNone) {
    c->outcome = {RejectionOf(parsed.error), parsed.stop + 1};
    return;
  }
  c->typed = std::move(parsed.number);
  // A NaN's payload must fit every format it goes into: no bit is dropped unsaid.
  for (size_t i = 0; i < plan.count; ++i) {
    size_t stop = 0;
    if (!inspect::PayloadFits(input, c->typed, *plan.formats[i], &stop)) {
      c->outcome = {Rejection::kBadPayload, stop + 1};
      return;
    }
  }
  bool fromDouble = plan.fromDouble && c->typed.kind == inspect::NumberText::Kind::kFinite;
  for (size_t i = 0; i < plan.count; ++i) {
    const Format& format = *plan.formats[i];
    c->flags[i] = inspect::Flags();
    Pattern pattern = inspect::RoundNumberText(c->typed, format, options.rounding, &c->flags[i], options.saturate);
    Answer& answer = c->blocks.answers[i];
    SetAnswer(format, pattern, plan.describe, &answer);
    answer.flags = &c->flags[i];
    answer.noEncoding = c->flags[i].noEncoding;
    answer.typed = &c->typed;
    if (fromDouble && format.id == inspect::FormatId::kBinary32) {
      // Compared with the pattern shown, which is read in the run's direction.
      c->fromDouble.direct = pattern;
      c->fromDouble.throughDouble = inspect::SingleThroughDouble(c->typed);
      c->fromDouble.differ = c->fromDouble.direct != c->fromDouble.throughDouble;
      answer.fromDouble = &c->fromDouble;
    }
    Evaluate(plan.needs, &answer);
  }
  c->blocks.count = plan.count;
}

void ComputePattern(const RecordOptions& options, const Plan& plan, std::string_view input, Computed* c) {
  const Format& source = *options.source;
  inspect::PatternResult read = options.bytes ? inspect::ReadPatternBytes(input, source, options.littleEndian)
                                              : inspect::ReadPatternHex(input, source);
  if (read.error != inspect::ReadError::kNone) {
    c->outcome = {RejectionOf(read.error), read.stop + 1, &source, read.digits, options.bytes};
    return;
  }
  // The source's exact value stands as the "typed" value of each conversion.
  Answer& own = c->blocks.answers[0];
  SetAnswer(source, read.pattern, true, &own);
  bool finite = own.finite;
  c->blocks.convertedFrom[0] = nullptr;
  Evaluate(plan.needs | (plan.count > 1 ? kNeedExact : 0u), &own);
  if (finite && plan.count > 1) c->typed = NumberOfDecimal(own.exact);
  for (size_t i = 1; i < plan.count; ++i) {
    c->flags[i] = inspect::Flags();
    Pattern converted = inspect::ConvertPattern(source, read.pattern, *plan.formats[i], options.rounding, &c->flags[i],
                                                options.saturate);
    Answer& answer = c->blocks.answers[i];
    SetAnswer(*plan.formats[i], converted, true, &answer);
    answer.flags = &c->flags[i];
    answer.noEncoding = c->flags[i].noEncoding;
    if (finite) answer.typed = &c->typed;
    c->blocks.convertedFrom[i] = &source;
    Evaluate(plan.needs, &answer);
  }
  c->blocks.count = plan.count;
}

// One operation: its operands separated by white space, patterns of the
// source format (decimal or 0x integers for from-*), then the result.
void ComputeOperation(const RecordOptions& options, const Plan& plan, std::string_view input, Computed* c) {
  const Operation& op = *options.operation;
  Pattern operands[3];
  uint64_t integers[3] = {};
  int count = 0;
  size_t i = 0;
  while (true) {
    while (i < input.size() && IsSpaceByte(static_cast<unsigned char>(input[i]))) ++i;
    if (i == input.size()) break;
    const size_t start = i;
    while (i < input.size() && !IsSpaceByte(static_cast<unsigned char>(input[i]))) ++i;
    if (count == op.arity) {
      c->outcome = {Rejection::kOperandCount, start + 1};
      return;
    }
    const std::string_view word = input.substr(start, i - start);
    if (op.integerOperands) {
      if (!IsSignedInteger(op.type) && word[0] == '-') {
        c->outcome = {Rejection::kOutOfRange, start + 1};
        return;
      }
      const inspect::IntegerResult read = inspect::ReadInteger(word, IntegerTypeBits(op.type));
      if (read.error != inspect::ReadError::kNone) {
        c->outcome = {RejectionOf(read.error), start + read.stop + 1};
        return;
      }
      integers[count] = read.value;
    } else {
      const inspect::PatternResult read = inspect::ReadPatternHex(word, *options.source);
      if (read.error != inspect::ReadError::kNone) {
        c->outcome = {RejectionOf(read.error), start + read.stop + 1};
        return;
      }
      operands[count] = read.pattern;
    }
    ++count;
  }
  if (count < op.arity) {
    c->outcome = {Rejection::kOperandCount, input.size() + 1};
    return;
  }
  OperationResult result;
  op.apply(op, *options.source, operands, integers, options.rounding, &result);
  if (op.integerResult) {
    c->blocks.fixedName = FixedBlockName(options);
    c->blocks.fixed.width = IntegerTypeBits(op.type);
    c->blocks.fixed.integer = result.integer;
    c->blocks.fixed.flags = result.flags;
    return;
  }
  c->flags[0] = result.flags;
  SetAnswer(*options.source, result.pattern, plan.describe, &c->blocks.answers[0]);
  c->blocks.answers[0].flags = &c->flags[0];
  Evaluate(plan.needs, &c->blocks.answers[0]);
  c->blocks.count = 1;
}

void Compute(const RecordOptions& options, const Plan& plan, std::string_view input, Computed* c) {
  c->outcome = Outcome();
  if (options.mode == Mode::kOperation || options.mode == Mode::kOperationToInteger)
    return ComputeOperation(options, plan, input, c);
  if (options.mode == Mode::kDecimal) return ComputeDecimal(options, plan, input, c);
  if (options.mode == Mode::kPattern) return ComputePattern(options, plan, input, c);
  c->blocks.fixedName = FixedBlockName(options);
  if (options.mode == Mode::kInteger) {
    c->blocks.fixed.width = options.intWidth;
    const inspect::IntegerResult read = inspect::ReadInteger(input, options.intWidth);
    if (read.error != inspect::ReadError::kNone) {
      c->outcome = {RejectionOf(read.error), read.stop + 1};
      return;
    }
    c->blocks.fixed.integer = read.value;
    return;
  }
  WindowAnswer(options.mode, FindFixedMode(options.mode)->field, input, &c->blocks.fixed);
}

// ---------------------------------------------------------------- machine forms

// A JSON number is read as a double, exact only to 2^53: a field whose values
// can pass that is a string in every record, so each field keeps one type.
// Only the 64-bit integers can; every other number field stays far below.
Kind JsonKind(const RecordOptions& options, Kind kind) {
  return kind == Kind::kNumber && options.mode == Mode::kInteger && options.intWidth > 53 ? Kind::kString : kind;
}

// Walks every cell of a record in column order, for the header and both
// machine forms: cell(block, name, kind, write), where write(out) appends
// the value and answers false where the value is not defined. blocks may be
// nullptr (the header): write is then never to be called.
template <typename Cell>
void ForEachCell(const RecordOptions& options, const Plan& plan, const Blocks* blocks, Cell cell) {
  if (const FixedMode* fixed = FindFixedMode(options.mode)) {
    for (size_t i = 0; i < fixed->count; ++i) {
      const FixedColumn& column = fixed->columns[i];
      cell(FixedBlockName(options), column.name, JsonKind(options, column.kind),
           [&](std::string* out) { return column.value(blocks->fixed, out); });
    }
    return;
  }
  for (const Plan::FormatCell& c : plan.cells) {
    cell(plan.formats[c.block]->name, c.column->name, c.column->kind, [&](std::string* out) {
      const Answer& answer = blocks->answers[c.block];
      if (answer.noEncoding && c.column->value != ValueFlags) return false;
      return c.column->value(answer, out);
    });
  }
}

// The input as a record shows it; where inputAt is given, only the place it
// goes, for the caller to write it there in pieces (RecordWriter::AppendInput).
void EchoInput(const RecordOptions& options, std::string_view input, size_t* inputAt, std::string* out) {
  if (inputAt != nullptr) {
    *inputAt = out->size();
  } else if (options.output == OutputFormat::kJson) {
    AppendEscapedWith(input, EscapeForJson, out);
  } else {
    AppendEscaped(input, out);
  }
}

void AppendTsv(const RecordOptions& options, const Plan& plan, uint64_t line, std::string_view input, const Outcome& outcome,
               const Blocks* blocks, size_t* inputAt, std::string* out) {
  AppendUnsigned(line, out);
  out->push_back('\t');
  EchoInput(options, input, inputAt, out);
  bool ok = outcome.rejection == Rejection::kNone;
  if (ok) {
    out->append("\tok\t\t");
  } else {
    out->append("\trejected\t");
    out->append(RejectionCode(outcome.rejection));
    out->push_back('\t');
    AppendUnsigned(outcome.byte, out);
  }
  // A rejected record keeps every cell, empty.
  ForEachCell(options, plan, blocks, [&](const char*, const char*, Kind kind, auto write) {
    out->push_back('\t');
    if (kind == Kind::kText) {
      std::string raw;
      if (ok && write(&raw)) AppendEscaped(raw, out);
      return;
    }
    size_t at = out->size();
    if (ok && !write(out)) out->resize(at);
  });
  out->push_back('\n');
}

// One value of a JSON object: null where write says it is not defined.
template <typename Write>
void AppendJsonValue(Kind kind, Write write, std::string* out) {
  if (kind == Kind::kText) {
    std::string raw;
    if (write(&raw)) {
      AppendJsonString(raw, out);
    } else {
      out->append("null");
    }
    return;
  }
  // Every other value is ASCII of this program's making: no escapes needed.
  size_t at = out->size();
  if (kind == Kind::kString) out->push_back('"');
  if (!write(out)) {
    out->resize(at);
    out->append("null");
  } else if (kind == Kind::kString) {
    out->push_back('"');
  }
}

void AppendJson(const RecordOptions& options, const Plan& plan, uint64_t line, std::string_view input, const Outcome& outcome,
                const Blocks* blocks, size_t* inputAt, std::string* out) {
  out->append("{\"line\":");
  AppendUnsigned(line, out);
  out->append(",\"input\":\"");
  EchoInput(options, input, inputAt, out);
  out->push_back('"');
  if (outcome.rejection != Rejection::kNone) {
    out->append(",\"status\":\"rejected\",\"error\":\"");
    out->append(RejectionCode(outcome.rejection));
    out->append("\",\"byte\":");
    AppendUnsigned(outcome.byte, out);
    out->append("}\n");
    return;
  }
  out->append(",\"status\":\"ok\",\"error\":null,\"byte\":null");
  const char* open = nullptr;
  ForEachCell(options, plan, blocks, [&](const char* block, const char* name, Kind kind, auto write) {
    if (block != open) {
      out->append(open != nullptr ? "},\"" : ",\"");
      out->append(block);
      out->append("\":{\"");
      open = block;
    } else {
      out->append(",\"");
    }
    out->append(name);
    out->append("\":");
    AppendJsonValue(kind, write, out);
  });
  if (open != nullptr) out->push_back('}');
  out->append("}\n");
}

// ---------------------------------------------------------------- the human text

// One labelled line, the values starting in one column whatever the language.
void AppendRow(Language language, Text label, const std::string& value, std::string* out) {
  constexpr size_t kLabelColumns = 14;
  const char* words = Say(language, label);
  out->append("    ");
  out->append(words);
  size_t width = DisplayWidth(words);
  out->append(width < kLabelColumns ? kLabelColumns - width : 1, ' ');
  out->append(value);
  out->push_back('\n');
}

void AppendHumanAnswer(const RecordOptions& options, const Answer& a, const Format* convertedFrom,
                       std::string* out) {
  Language lang = options.language;
  out->append("  ");
  out->append(a.format->name);
  if (convertedFrom != nullptr) {
    out->append(" (");
    out->append(Say(lang, Text::kConvertedFrom));
    out->append(" ");
    out->append(convertedFrom->name);
    out->append(", ");
    out->append(inspect::RoundingName(options.rounding));
    out->append(")");
  }
  out->push_back('\n');

  if (a.noEncoding) {
    AppendRow(lang, Text::kPattern, Say(lang, Text::kNoEncoding), out);
    std::string flags;
    AppendFlags(*a.flags, &lang, &flags);
    AppendRow(lang, Text::kFlags, flags, out);
    return;
  }
  const Shown shown{lang, options.rounding};
  std::string text;
  for (const Column* column : kHumanRowOrder.columns) {
    text.clear();
    const bool defined = column->row != nullptr ? column->row(a, shown, &text) : column->value(a, &text);
    if (defined) AppendRow(lang, column->label, text, out);
  }
}

void AppendHuman(const RecordOptions& options, uint64_t line, std::string_view input, const Outcome& outcome,
                 const Blocks* blocks, size_t* inputAt, std::string* out) {
  Language lang = options.language;
  if (line > 1) out->push_back('\n');
  EchoInput(options, input, inputAt, out);
  out->push_back('\n');
  if (outcome.rejection != Rejection::kNone) {
    out->append("  ");
    out->append(Say(lang, Text::kRejected));
    out->append(": ");
    out->append(RejectionWords(lang, outcome));
    out->append(" (");
    out->append(Say(lang, Text::kRejectedAt));
    out->push_back(' ');
    AppendUnsigned(outcome.byte, out);
    out->append(")\n");
    return;
  }
  if (const FixedMode* fixed = FindFixedMode(options.mode)) {
    out->append("  ");
    out->append(blocks->fixedName);
    out->push_back('\n');
    std::string value;
    for (size_t i = 0; i < fixed->count; ++i) {
      const FixedColumn& column = fixed->columns[i];
      value.clear();
      const bool shown = column.row != nullptr ? column.row(column, blocks->fixed, lang, input, &value)
                                               : column.value(blocks->fixed, &value);
      if (shown) AppendRow(lang, column.label, value, out);
    }
    return;
  }
  for (size_t i = 0; i < blocks->count; ++i)
    AppendHumanAnswer(options, blocks->answers[i], blocks->convertedFrom[i], out);
}

void AppendForm(const RecordOptions& options, const Plan& plan, uint64_t line, std::string_view input, const Outcome& outcome,
                const Blocks* blocks, size_t* inputAt, std::string* out) {
  switch (options.output) {
    case OutputFormat::kTsv:
      return AppendTsv(options, plan, line, input, outcome, blocks, inputAt, out);
    case OutputFormat::kJson:
      return AppendJson(options, plan, line, input, outcome, blocks, inputAt, out);
    default:
      return AppendHuman(options, line, input, outcome, blocks, inputAt, out);
  }
}

struct RejectionName {
  Rejection rejection;
  const char* code;
  Text text;
};
const RejectionName kRejectionNames[] = {
    {Rejection::kNone, "", Text::kNone},
    {Rejection::kEmpty, "empty", Text::kErrEmpty},
    {Rejection::kNotANumber, "not-a-number", Text::kErrNotANumber},
    {Rejection::kTrailing, "trailing", Text::kErrTrailing},
    {Rejection::kBadExponent, "bad-exponent", Text::kErrBadExponent},
    {Rejection::kBadPayload, "bad-payload", Text::kErrBadPayload},
    {Rejection::kWrongLength, "wrong-length", Text::kErrWrongLength},
    {Rejection::kUnusedBits, "unused-bits", Text::kErrUnusedBits},
    {Rejection::kOutOfRange, "out-of-range", Text::kErrOutOfRange},
    {Rejection::kTooLong, "too-long", Text::kErrTooLong},
    {Rejection::kOperandCount, "operand-count", Text::kErrOperandCount},
};

}  // namespace

void AppendPatternBlock(const inspect::Format& format, inspect::Pattern pattern, const inspect::Flags* flags,
                        OutputFormat output, Language language, std::string* out) {
  Answer answer;
  SetAnswer(format, pattern, true, &answer);
  answer.flags = flags;
  Evaluate(output != OutputFormat::kJson ? kNeedAll : kNeedAll & ~static_cast<unsigned>(kNeedNeighbourTexts), &answer);
  if (output != OutputFormat::kJson) {
    RecordOptions options;
    options.language = language;
    AppendHumanAnswer(options, answer, nullptr, out);
    return;
  }
  out->push_back('{');
  bool first = true;
  for (const Column& column : kFormatColumns) {
    if (column.group == kGroupFromDouble || column.group == kGroupError) continue;
    if (!first) out->push_back(',');
    first = false;
    out->push_back('"');
    out->append(column.name);
    out->append("\":");
    AppendJsonValue(column.kind, [&](std::string* text) { return column.value(answer, text); }, out);
  }
  out->push_back('}');
}

void AppendJsonText(std::string_view text, std::string* out) { AppendJsonString(text, out); }
void AppendTsvText(std::string_view text, std::string* out) { AppendEscaped(text, out); }
void AppendFlagNames(const inspect::Flags& flags, const Language* language, std::string* out) {
  AppendFlags(flags, language, out);
}
std::string DecimalForm(const inspect::Decimal& decimal, bool signedForm) {
  return signedForm ? SignedText(decimal, false) : DecimalText(decimal);
}
void AppendLabelled(Language language, Text label, const std::string& value, std::string* out) {
  AppendRow(language, label, value, out);
}

const char* RejectionCode(Rejection rejection) { return kRejectionNames[static_cast<size_t>(rejection)].code; }
Text RejectionText(Rejection rejection) { return kRejectionNames[static_cast<size_t>(rejection)].text; }

std::string RejectionWords(Language language, const Outcome& outcome) {
  if (outcome.rejection != Rejection::kWrongLength || outcome.format == nullptr)
    return Say(language, RejectionText(outcome.rejection));
  if (outcome.bytes && outcome.digits % 2 != 0) return Say(language, Text::kErrHalfByte);
  const int found = outcome.bytes ? outcome.digits / 2 : outcome.digits;
  const int wanted = outcome.bytes ? outcome.format->widthBytes : (inspect::FormatWidthBits(*outcome.format) + 3) / 4;
  const Text text = outcome.bytes ? (found == 1 ? Text::kErrOneByte : Text::kErrBytes)
                                  : (found == 1 ? Text::kErrOneDigit : Text::kErrDigits);
  // The words hold {found}, {format} and {wanted}, in their language's order.
  return Fill(Say(language, text),
              {{"found", std::to_string(found)}, {"format", outcome.format->name}, {"wanted", std::to_string(wanted)}});
}

bool FindFieldGroups(std::string_view list, unsigned* groups) {
  unsigned found = 0;
  while (true) {
    size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    bool known = false;
    for (const GroupName& g : kGroupNames) {
      if (name == g.name) {
        found |= g.group;
        known = true;
      }
    }
    if (!known) return false;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  *groups = found;
  return true;
}

std::vector<std::string> FieldGroupNames() {
  std::vector<std::string> names;
  for (const GroupName& g : kGroupNames) names.push_back(g.name);
  return names;
}

struct RecordWriter::State {
  RecordOptions options;
  Plan plan;
  Computed computed;
};

RecordWriter::RecordWriter(const RecordOptions& options) : state_(new State{options, MakePlan(options), {}}) {}
RecordWriter::~RecordWriter() { delete state_; }

std::string RecordWriter::Header() const {
  if (state_->options.output != OutputFormat::kTsv) return "";
  std::string header = "line\tinput\tstatus\terror\tbyte";
  ForEachCell(state_->options, state_->plan, nullptr, [&](const char* block, const char* name, Kind, auto) {
    header += '\t';
    header += block;
    header += '_';
    header += name;
  });
  return header + '\n';
}

Outcome RecordWriter::Append(uint64_t line, std::string_view input, std::string* out, size_t* inputAt) {
  Computed& computed = state_->computed;
  Compute(state_->options, state_->plan, input, &computed);
  AppendForm(state_->options, state_->plan, line, input, computed.outcome, &computed.blocks, inputAt, out);
  return computed.outcome;
}

void RecordWriter::AppendInput(std::string_view piece, std::string* out) const {
  EchoInput(state_->options, piece, nullptr, out);
}

void RecordWriter::AppendTooLong(uint64_t line, size_t maxLength, std::string* out) {
  Outcome outcome{Rejection::kTooLong, maxLength + 1};
  AppendForm(state_->options, state_->plan, line, std::string_view(), outcome, nullptr, nullptr, out);
}

}  // namespace cli
