// Exact answers about any IEEE 754 interchange format, bfloat16 and the x87
// extended format: reading decimal and hexadecimal text in every rounding
// direction, the fields and class of a pattern, its exact decimal value, the
// shortest text that reads back to it, its neighbours and ulp, the error of a
// reading, and conversions between formats.
//
// One description of a format drives every algorithm. Patterns are unsigned
// integers of up to 128 bits; nothing here touches the FPU for a decision,
// reads a locale or includes a platform header. Texts are 8-bit strings; any
// byte 0x00-0xFF may occur in them (a string_view carries its own length).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rounding.h"
#include "uint128.h"

namespace inspect {

// ---------------------------------------------------------------- formats

// A pattern of up to 128 bits: value = high * 2^64 + low, built as
// Pattern{high, low}. Bits above the format's width are zero. For the x87
// format, high holds sign and exponent (16 bits) and low the 64-bit
// significand with its explicit integer bit.
using Pattern = numeric::UInt128;

enum class FormatId {
  kBinary16, kBfloat16, kBinary32, kBinary64, kX87, kBinary128,
  // The formats of machine learning: narrow, and most without infinities.
  kFloat8E5M2, kFloat8E4M3FN, kFloat8E4M3FNUZ, kFloat8E5M2FNUZ, kFloat8E4M3B11FNUZ, kFloat8E4M3, kFloat8E3M4,
  kFloat6E2M3FN, kFloat6E3M2FN, kFloat4E2M1FN, kFloat8E8M0FNU, kTf32,
};

// How a format spells NaN.
enum class NaNEncoding {
  kIeee,          // the top exponent field with a non-zero fraction; the fraction's top bit is the quiet bit
  kAllOnes,       // only the pattern with every exponent and fraction bit set (either sign)
  kNegativeZero,  // only the pattern of a negative zero, the sign bit alone: the format has no -0
  kNone,          // no NaN at all
};

// Everything an algorithm needs to know of a format. The rest is derived:
// the exponent range and the largest finite value follow from the bias, the
// NaN encoding and whether there are infinities (FormatEmin, FormatEmax);
// stored fraction bits = precision - 1 (precision with an explicit integer
// bit).
struct Format {
  FormatId id;
  const char* name;          // "binary32": the canonical name, used in machine output
  int precision;             // significant bits, the leading one included: 11, 8, 24, 53, 64, 113
  int exponentBits;          // 5, 8, 8, 11, 15, 15
  bool explicitIntegerBit;   // true for x87 only
  int widthBytes;            // the bytes it occupies in memory: 2, 2, 4, 8, 10, 16; 1 for FP8, FP6, FP4
  int widthBits;             // the bits of a pattern: 16, ..., 80, 128; 8, 6, 4; 32 for tf32 (padded)
  int bias;                  // binary32 127, float8_e4m3fnuz 8
  bool hasInfinity;
  NaNEncoding nan;
  bool hasSign;              // false for float8_e8m0fnu, a scale of positive powers of two
  bool hasSubnormals;        // false: the exponent field 0 is an ordinary binade and there is no zero
                             // (float8_e8m0fnu; with one significant bit the rounding then has only
                             // zero below the smallest value, and a zero has no pattern)
  int padBits;               // zero bits below the fraction in the pattern: 13 for tf32, else 0
};

// The formats, in the order of FormatId: the six of IEEE's kind first
// (kIeeeFormatCount), then those of machine learning.
constexpr int kFormatCount = 18;
constexpr int kIeeeFormatCount = 6;
extern const Format kFormats[kFormatCount];
const Format& GetFormat(FormatId id);

// A run of kFormats to loop over: the six of IEEE's kind (the command line's
// "all"), and those of machine learning ("ml").
struct FormatRange {
  const Format* first;
  const Format* last;
  const Format* begin() const { return first; }
  const Format* end() const { return last; }
};
inline FormatRange IeeeFormats() { return {kFormats, kFormats + kIeeeFormatCount}; }
inline FormatRange MachineLearningFormats() { return {kFormats + kIeeeFormatCount, kFormats + kFormatCount}; }

// Finds a format by its canonical name or an accepted alias, ASCII
// case-insensitively: "binary16"/"half"/"f16", "bfloat16"/"bf16",
// "binary32"/"single"/"float"/"f32", "binary64"/"double"/"f64",
// "x87"/"extended"/"float80"/"f80", "binary128"/"quad"/"f128", and the
// machine learning names ("float8_e4m3fn"/"e4m3"/"fp8-e4m3", "tf32", ...).
// Returns nullptr for any other name. Example: "Single" -> &kFormats[2].
const Format* FindFormat(std::string_view name);

// Inline: the readers ask for them on every number.
inline int FormatBias(const Format& format) {  // binary32: 127
  return format.bias;
}
inline int FormatFractionBits(const Format& format) {  // stored fraction bits: binary32 23, x87 63
  return format.precision - 1;
}
inline int FormatWidthBits(const Format& format) {  // binary32: 32, x87: 80, float6_e2m3fn: 6, tf32: 32
  return format.widthBits;
}
// The exponent of the smallest normal: binary32 -126; float8_e8m0fnu -127
// (its exponent field 0 is a normal binade).
inline int FormatEmin(const Format& format) { return (format.hasSubnormals ? 1 : 0) - format.bias; }
// The exponent of the largest finite value's binade: the top exponent field
// is kept for infinities and NaNs only where the format has infinities or
// IEEE NaNs. binary32 127, float8_e4m3fn 8, float8_e4m3fnuz 7.
inline int FormatEmax(const Format& format) {
  const int top = (1 << format.exponentBits) - 1;
  const bool reserved = format.hasInfinity || format.nan == NaNEncoding::kIeee;
  return top - (reserved ? 1 : 0) - format.bias;
}

// ---------------------------------------------------------------- rounding

// The five directions: kNearestEven, kNearestAway, kTowardZero, kUp, kDown.
using Rounding = numeric::Rounding;

// Canonical names: "nearest-even", "nearest-away", "toward-zero", "up",
// "down"; aliases "even"/"rne", "away"/"rna", "zero"/"rtz", "rtp", "rtn".
const char* RoundingName(Rounding rounding);
bool FindRounding(std::string_view name, Rounding* rounding);

// The IEEE flags a reading or a conversion raises. Underflow is raised when
// the result is tiny and inexact; tininess is detected after rounding, with
// an unbounded exponent range (as x86 SSE and MPFR's subnormalize do).
struct Flags {
  bool inexact = false;
  bool underflow = false;
  bool overflow = false;
  bool invalid = false;  // a signalling NaN was converted (and came out quiet), or a value the format
                         // cannot hold was asked for (an infinity where there is none, a zero or a
                         // negative value for float8_e8m0fnu, a NaN where there is no NaN)
  bool divideByZero = false;  // an operation gave an exact infinity from finite operands (x / 0)
  // Not an IEEE flag: the result has no pattern in the format (a NaN into a
  // format without NaN). The pattern returned with it is zero and means nothing.
  bool noEncoding = false;
};

// Saturation, the option `saturate` of the readings and conversions below:
// an overflow that would give an infinity gives the largest finite
// value of its sign instead, and an infinity converted gives the largest
// finite value (a NaN stays NaN); a format with neither infinity nor NaN
// always saturates. Without it, an overflow the direction sends to infinity
// gives a NaN in a format that has NaN but no infinity (and raises overflow
// and inexact), and an infinity converted gives that NaN (raising invalid).

// ---------------------------------------------------------------- reading text

// What a text says, exactly, before any rounding.
struct NumberText {
  enum class Kind { kFinite, kInfinity, kNaN };
  Kind kind = Kind::kFinite;
  bool negative = false;
  // Finite: value = digits (an integer, in base 10, or base 16 for a hex
  // float) * 10^exponent for decimal, * 2^exponent for hex. digits holds no
  // leading zeros; "" is zero.
  bool hex = false;
  std::string digits;
  int64_t exponent = 0;  // saturates far beyond every format's range
  // NaN: the spelling asked for a signalling NaN ("1.#SNAN", "nan(snan)"),
  // and the payload given in "nan(0x...)"/"nan(123)", if any.
  bool signalling = false;
  bool hasPayload = false;
  Pattern payload;
};

enum class ReadError {
  kNone,
  kEmpty,           // nothing but white space
  kNotANumber,      // no number starts at the first byte that is not white space
  kTrailing,        // a number, then bytes that do not belong to it
  kBadExponent,     // an exponent letter with no digits after it
  kBadPayload,      // a NaN payload that is not a number, or too wide for the format
  kWrongLength,     // a pattern with more digits or bytes than the format holds, or fewer, or half a byte
  kUnusedBits,      // a pattern with bits set that the format does not use (above a float6 pattern's
                    // six bits, or in tf32's low 13 bits)
  kOutOfRange,      // an integer too large for its width
};

// Reads text strictly: it must be wholly one number. The grammar: white
// space (0x09-0x0D, 0x20) around it; one sign; then
//   decimal: digits with at most one '.', at least one digit, an optional
//            exponent 'E'/'e'/'D'/'d' with a sign and digits;
//   hex float: "0x"/"0X", hex digits with one optional '.', an optional
//            binary exponent 'p'/'P' with a sign and decimal digits;
//   either one then an optional C suffix, 'f', 'F', 'l', 'L', 'q', 'Q',
//            "f128" or "F128" (a hex float's only after its exponent, as
//            in C: "0x1.8f" ends in a digit). It changes nothing: the digits
//            are read into whatever format is asked for, so "0.1f" read
//            as binary64 is 0x3FB999999999999A, not the float 0.1f widened;
//   "inf", "infinity", "nan", "nan(...)" (letters in any case); inside
//   the parentheses nothing, "ind", "snan", "0x" and hex digits, or
//   decimal digits (leading zeros are decimal, not octal), at most 128 bits;
//   the runtime spellings "1.#INF", "1.#QNAN", "1.#SNAN", "1.#IND" (any
//   case), each with or without trailing digits and an exponent
//   ("1.#INF00", "1.#QNAN0", "1.#INF00e+000"), and "nan(ind)", "nan(snan)".
// On failure, error says why and stop is the offset of the first byte at
// which the text stops being a number: the first byte that cannot continue
// it, or the text's length when it ends too soon ("5e", "0x", "-"); for
// kTrailing the first byte after the number and its white space; for
// kBadPayload the first byte inside the parentheses. On success stop is the
// end of the number, before any trailing white space.
// The number keeps every digit however long the text; the exponent
// saturates near +-2^59, far beyond every format.
// Example: " -1.5e3 " -> finite, negative, digits "15", exponent 2.
//          "12ab" -> kTrailing, stop 2; "5e+" -> kBadExponent, stop 3.
struct ParsedText {
  ReadError error = ReadError::kNone;
  size_t stop = 0;
  NumberText number;
};
ParsedText ParseNumberText(std::string_view text);
// The same into *parsed, reusing its digit string's storage: a loop over many
// texts then allocates nothing once the longest has been seen.
void ParseNumberText(std::string_view text, ParsedText* parsed);

// Rounds what a text says to format in direction rounding, with gradual
// underflow and overflow to infinity or the largest finite value as the
// direction says. A NaN keeps the text's sign; it is quiet unless the text
// asked for a signalling one, and carries the payload given or none (a
// payload too wide for the format is for the caller to refuse, see
// PayloadFits; given one all the same, its bits below the quiet bit are kept): "nan" is the default quiet NaN (binary32
// 0x7FC00000), "1.#SNAN" the signalling NaN with payload 1 (0x7F800001).
// Infinities and NaNs raise no flag where the format has them; where it has
// none they go as a conversion's do (see ConvertPattern). flags gets what the
// rounding raised (may be nullptr).
// Example: "0.1" as binary32, nearest-even -> 0x3DCCCCCD, inexact.
Pattern RoundNumberText(const NumberText& number, const Format& format, Rounding rounding, Flags* flags,
                        bool saturate = false);

// Whether the number read from text can be stored in format as it is
// written: false only for a NaN whose payload is wider than the format's
// payload bits (the fraction without its quiet bit), and then *stop is the
// offset of the first byte inside the parentheses. The readers here and the
// command line refuse such a text as kBadPayload rather than drop bits.
// Example: "nan(0x400000)" fits binary64 but not binary32 (22 payload bits), stop 4.
bool PayloadFits(std::string_view text, const NumberText& number, const Format& format, size_t* stop);

// ParseNumberText, PayloadFits, then RoundNumberText.
struct ReadResult {
  ReadError error = ReadError::kNone;
  size_t stop = 0;
  NumberText number;
  Pattern pattern;
  Flags flags;
};
// A NaN payload wider than the format's payload bits is kBadPayload here.
ReadResult ReadNumber(std::string_view text, const Format& format, Rounding rounding, bool saturate = false);
// The same into *result, reusing its digit string's storage: a loop over many
// texts then allocates nothing once the longest has been seen.
void ReadNumber(std::string_view text, const Format& format, Rounding rounding, ReadResult* result,
                bool saturate = false);

// ReadNumber's answer without what the text says: the error, stop, pattern
// and flags, the same as ReadNumber's for every text. No NumberText is
// built: a plain decimal (white space, a sign, digits with one '.', an
// exponent, a C suffix) goes straight from the engine's scan of the text's
// own bytes to the rounding, without the heap; any other text takes
// ReadNumber's way. The entry point for a loop that needs only the values.
// Example: "0.1" as binary32, nearest-even -> kNone, stop 3, 0x3DCCCCCD, inexact.
struct ValueResult {
  ReadError error = ReadError::kNone;
  size_t stop = 0;
  Pattern pattern;
  Flags flags;
};
ValueResult ReadValue(std::string_view text, const Format& format, Rounding rounding, bool saturate = false);

// Reads a bit pattern: white space around it, hex digits with '_', '\'' or
// white space allowed between them. Bare digits must be exactly the
// format's width (8 for binary32; a digit for every four bits, rounded up:
// 2 for float6_e2m3fn); after "0x" or "0X" fewer are allowed and
// zero-padded on the left, as in a C integer literal, which may also end in
// an integer suffix ("u", "ul", "ull", "llu", any case). Too many digits are
// kWrongLength at the first one past the width; too few bare digits are
// kWrongLength at the end of the digits; digits tells how many there are. A
// separator before the first digit or after the last one is an error at it.
// A value with bits the format leaves unused set is kUnusedBits at the first
// digit.
// Example: "0x3DCC_CCCD" as binary32 -> 0x3DCCCCCD; "0x1u" -> 0x00000001;
//          "3FB999999999999" as binary64 -> kWrongLength, stop 15, digits 15.
struct PatternResult {
  ReadError error = ReadError::kNone;
  size_t stop = 0;
  Pattern pattern;
  int digits = 0;  // the hex digits the text holds, all of them (set when it is one run of them)
};
PatternResult ReadPatternHex(std::string_view text, const Format& format);

// Reads exactly widthBytes bytes of two hex digits each, in memory order,
// white space between them allowed ("CDCCCC3D" too): littleEndian means the
// first byte is the lowest. Too few bytes are kWrongLength at the end, too
// many at the first byte past the width, a digit alone (half a byte) at
// that digit; digits counts the hex digits, so digits / 2 is the bytes.
// Unused bits set are kUnusedBits at the first byte.
// Example: "CD CC CC 3D", binary32, little-endian -> 0x3DCCCCCD;
//          "CD CC CC 3" -> kWrongLength, stop 9, digits 7.
PatternResult ReadPatternBytes(std::string_view text, const Format& format, bool littleEndian);

// Reads an integer of width bits (1 to 64): white space around it, one
// sign, then decimal digits or "0x" (or "0X") and hex digits of either case.
// A negative value stands for its two's complement. A magnitude above
// 2^width - 1 (2^(width-1) when negative) is kOutOfRange at the digit that
// passes it; nothing but white space is kEmpty at the text's end; no digit
// where one must be is kNotANumber there; anything after the digits (a NUL
// ends them) but white space is kTrailing at the first byte after them.
// Example (16 bits): "-2" -> 0xFFFE; " 0x1f " -> 31; "0x10000" -> kOutOfRange,
// stop 6; "12 a" -> kTrailing, stop 2.
struct IntegerResult {
  ReadError error = ReadError::kNone;
  size_t stop = 0;
  uint64_t value = 0;
};
IntegerResult ReadInteger(std::string_view text, int width);

// ---------------------------------------------------------------- describing a pattern

enum class NumberClass {
  kZero, kSubnormal, kNormal, kInfinity, kQuietNaN, kSignallingNaN,
  kNaN,  // the NaN of a format with one NaN pattern and no quiet bit (float8_e4m3fn 0x7F)
  // x87 only: encodings that today's hardware rejects as invalid operands.
  kPseudoNaN, kPseudoInfinity, kUnnormal, kPseudoDenormal,
};
// ASCII names, stable for machine output: "zero", "subnormal", "normal",
// "infinity", "quiet-nan", "signalling-nan", "nan", "pseudo-nan", "pseudo-infinity",
// "unnormal", "pseudo-denormal".
const char* NumberClassName(NumberClass numberClass);

struct Fields {
  bool negative = false;
  uint32_t biasedExponent = 0;
  // The exponent field minus the bias, or emin where the field is 0 (zeros,
  // subnormals, x87 pseudo-denormals): the weight of the integer bit, and so
  // the leading bit's position for normals; emax + 1 for IEEE infinities and
  // NaNs (the field less the bias for a NaN of another kind).
  // An x87 unnormal's integer bit is clear, so its leading bit lies lower:
  // 0x3FFF4000000000000000 is 0.5 with exponent 0.
  int32_t unbiasedExponent = 0;
  Pattern fraction;              // the stored fraction bits (x87: the 63 bits after the integer bit)
  Pattern significand;           // with the integer bit (implicit one made explicit)
  NumberClass numberClass = NumberClass::kZero;
  Pattern payload;               // NaN (x87 pseudo-NaN too): the fraction without its quiet bit; zero otherwise
};
Fields DescribeFields(const Format& format, Pattern pattern);

// A decimal in scientific form: value = (-1)^negative * d.ddd * 10^exponent,
// digits[0] the leading digit (not '0' unless the value is zero, then "0").
struct Decimal {
  bool negative = false;
  std::string digits;
  int64_t exponent = 0;
};

// Every digit of a finite pattern's value, no rounding, no trailing zeros.
// A zero keeps its sign. For an infinity or a NaN this and the next two
// give empty digits (and ToScientific/ToPlain an empty text).
// Example: binary32 0x3FA3D70A (1.28f) -> digits "12799999713897705078125",
// exponent 0, i.e. 1.2799999713897705078125.
Decimal ExactValue(const Format& format, Pattern pattern);

// The value correctly rounded to significantDigits (>= 1) digits: exactly
// that many, zeros padding a value that has fewer ("000" for a zero, which
// keeps its sign).
// Example: binary64 0.1, 5 digits, nearest-even -> "10000", exponent -1.
Decimal RoundedValue(const Format& format, Pattern pattern, int significantDigits, Rounding rounding);

// A decimal's digits rounded to significantDigits (>= 1) digits in direction
// rounding, padded with zeros to exactly that many; the exponent moves when
// the carry adds a digit.
// Example: "12345" e0, 3 digits, nearest-even -> "123" e0; "9996" e0 -> "100" e+1.
Decimal RoundDecimalDigits(const Decimal& decimal, int significantDigits, Rounding rounding);

// The shortest decimal that reads back (nearest-even) to the same finite
// pattern; among several of that length, the nearest to the exact value
// (and of two equally near, the one with the even last digit). No reading
// gives an x87 unnormal or pseudo-denormal: for those it is the shortest
// decimal that reads back to the canonical pattern of the same value.
// Example: binary32 0x3DCCCCCD -> "1", exponent -1.
Decimal ShortestValue(const Format& format, Pattern pattern);

// Text forms. Scientific: "-1.279999971389770507812e+00" style
// ("d.ddde+XX", at least two exponent digits, no '.' for one digit).
// Plain: positional notation, "0.1", "-1234.5", "100".
// Example: ToScientific({false,"15",2}) -> "1.5e+02"; ToPlain -> "150".
std::string ToScientific(const Decimal& decimal);

// Room for any ShortestScientific text: a sign, the digits (36 at most),
// the point, "e", a sign and 20 exponent digits.
constexpr size_t kShortestScientificCapacity = 64;

// ToScientific(ShortestValue(format, pattern)) written into the caller's
// buffer, no allocation: returns the text's length (no terminating zero),
// 0 for an infinity or a NaN.
// Example: binary64 0x3FB999999999999A -> "1e-01", 5.
size_t ShortestScientific(const Format& format, Pattern pattern, char (&text)[kShortestScientificCapacity]);
std::string ToPlain(const Decimal& decimal);
// The same two texts appended to out, which grows once: a long exact value
// is written without a copy of its digits in between.
// Example: AppendPlain({false,"15",2}, &out) appends "150".
void AppendScientific(const Decimal& decimal, std::string* out);
void AppendPlain(const Decimal& decimal, std::string* out);

// The C99 hex-float text of a pattern: "0x1.99999ap-4", "-0x0p+0",
// subnormals as "0x0.fffffep-126" in the format's emin; "inf", "-inf",
// "nan", "-nan" for the specials (a NaN keeps its sign; so do the x87
// pseudo-NaNs and pseudo-infinities, spelt as NaNs). Lowercase digits,
// trailing zero digits dropped.
std::string HexFloatText(const Format& format, Pattern pattern);

// The pattern as capital hex digits, one for every four bits of its width
// (rounded up). Example: binary32 -> "3DCCCCCD"; float6_e2m3fn 7.5 -> "1F".
std::string PatternHex(const Format& format, Pattern pattern);

// The memory bytes, lowest address first, in little- or big-endian order.
std::vector<uint8_t> PatternBytes(const Format& format, Pattern pattern, bool littleEndian);

// The next pattern toward +infinity and toward -infinity (IEEE nextUp and
// nextDown: -0 and +0 step to the smallest subnormals; the largest finite
// steps to infinity; infinity stays; a NaN stays). The x87 encodings the
// hardware refuses (pseudo-NaN, pseudo-infinity, unnormal) stay like a NaN;
// a pseudo-denormal steps from the normal of the same value. Without -0,
// the step up from the smallest negative value is +0; without infinities
// the largest finite value stays, and float8_e8m0fnu's smallest stays on a
// step down.
Pattern NextUp(const Format& format, Pattern pattern);
Pattern NextDown(const Format& format, Pattern pattern);

// The ulp at a finite pattern: the distance to the next pattern away from
// zero, 2^UlpExponent (for the largest finite value, the ulp it would have
// with an unbounded range). Example: binary32 1.0 -> -23. For an infinity
// or a NaN it is that of the exponent field's emax + 1, which means nothing.
int32_t UlpExponent(const Format& format, Pattern pattern);

// ---------------------------------------------------------------- errors and conversions

// The error of a reading: exact stored value minus exact typed value, and
// that difference in ulps of the stored value (exact: the ulp is a power of
// two). Only for a finite number and a finite stored pattern; otherwise both
// digits are empty and exact is false.
// Exact digits are given while the difference and the ulps each have at
// most kMaxExactErrorDigits significant digits (as every difference between
// a text of a few thousand digits whose value lies within a format's range
// and a stored value of that format has). Past that, as for "1e-99999999999"
// read toward +infinity as binary32 2^-149, whose exact difference has 10^11
// digits, exact is false and both are correctly rounded to nearest (ties to
// even) at kRoundedErrorDigits significant digits, trailing zeros dropped.
// Example: "0.1" read as binary32 0x3DCCCCCD -> absolute 1.490116119384765625e-09,
// ulps 0.2 (shown as "+0.2 ulp"), exact.
constexpr int kMaxExactErrorDigits = 40000;
constexpr int kRoundedErrorDigits = 40;
struct ReadingError {
  Decimal absolute;
  Decimal ulps;
  bool exact = false;
};
ReadingError ErrorOfReading(const NumberText& typed, const Format& format, Pattern stored);
// The same, given the stored pattern's exact value (ExactValue(format,
// stored)) where the caller has it already: its digits are not made twice.
// Example: "0.1", binary32 0x3DCCCCCD and 1.00000001490116119384765625e-01
// -> the answer above.
ReadingError ErrorOfReading(const NumberText& typed, const Format& format, Pattern stored, const Decimal& exact);

// Converts a pattern exactly from one format to another in direction
// rounding. A signalling NaN comes out quiet with invalid raised; a NaN's
// payload keeps its high bits (aligned below the quiet bit) and its sign.
// The x87 encodings the hardware refuses as operands (pseudo-NaN,
// pseudo-infinity, unnormal) give the hardware's "indefinite", the negative
// quiet NaN with no payload (binary64 0xFFF8000000000000), whatever their
// sign, with invalid raised; a pseudo-denormal converts by its value.
// Into a format without the IEEE NaN: a NaN becomes the format's one NaN
// (quiet or not; a signalling one raises invalid), or, where there is no NaN,
// nothing: flags->noEncoding and invalid. An infinity gives the largest
// finite value of its sign when saturating; else, into a format without
// infinities, it raises invalid and gives the NaN (the largest finite value
// where there is no NaN). A zero result in a format without -0 is +0.
// float8_e8m0fnu holds positive powers of two only: a zero or negative
// value, or a positive one that rounds to zero, gives its NaN with invalid
// (with underflow and inexact when a rounding led there); ties between two
// powers of two go to the larger.
// Example: binary64 0x3FB999999999999A to binary32, nearest-even -> 0x3DCCCCCD;
// binary32 500 to float8_e4m3fn -> 0x7F (NaN), overflow; saturating -> 0x7E (448).
Pattern ConvertPattern(const Format& from, Pattern pattern, const Format& to, Rounding rounding, Flags* flags,
                       bool saturate = false);

// A text read to binary32 through binary64, as the window reads it: the
// double first, then the single rounded from it, both nearest-even whatever
// direction the rest of a reading takes.
// Example: "1.00000005960464477550" -> 0x3F800000 (read directly: 0x3F800001).
Pattern SingleThroughDouble(const NumberText& number);

// A decimal text read to binary32 directly in direction direct and through
// binary64 as above. differ says the two disagree.
// Example: "1.00000005960464477550", nearest-even -> direct 0x3F800001,
// through 0x3F800000; "1.3", up -> direct 0x3FA66667, through 0x3FA66666.
struct SingleFromDouble {
  Pattern direct;
  Pattern throughDouble;
  bool differ = false;
};
SingleFromDouble CompareSingleReadings(const NumberText& number, Rounding direct);

// ---------------------------------------------------------------- arithmetic

// The IEEE operations on patterns of one format, correctly rounded in the
// direction, with the flags they raise (flags may be nullptr; it is
// overwritten, not added to). Every format goes through the one exact core:
// results are rounded once, with gradual underflow and tininess after
// rounding; x87 results are rounded to its full 64-bit significand.
// NaNs (docs/arithmetic.md): a signalling NaN operand raises invalid. For
// the IEEE formats the result is the first NaN operand, quieted; an invalid
// operation without a NaN operand gives the default NaN, negative and quiet
// (binary64 FFF8000000000000). For x87 a quiet NaN wins over a signalling
// one, of two NaNs of the same kind the larger significand, and the
// encodings the hardware refuses (pseudo-NaN, pseudo-infinity, unnormal)
// are invalid and give the indefinite FFFF C000000000000000.
// Example: Add(binary64, 0x3FB999999999999A, 0x3FC999999999999A,
// nearest-even) -> 0x3FD3333333333334 (0.30000000000000004), inexact.
Pattern Add(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags);
Pattern Subtract(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags);
Pattern Multiply(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags);
// x / 0 for a finite non-zero x is an infinity with divide-by-zero raised.
Pattern Divide(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags);
// a * b + c with one rounding. A NaN operand wins over 0 * infinity.
Pattern FusedMultiplyAdd(const Format& format, Pattern a, Pattern b, Pattern c, Rounding rounding, Flags* flags);
// sqrt(-0) is -0; any other negative operand is invalid.
Pattern SquareRoot(const Format& format, Pattern a, Rounding rounding, Flags* flags);
// a - n * b with n the integer nearest a / b (ties to even), always exact:
// the direction does not matter. A zero result has a's sign.
// Example: binary32 5 rem 3 -> -1.
Pattern Remainder(const Format& format, Pattern a, Pattern b, Flags* flags);
// The integral value in the direction; raisesInexact chooses between IEEE
// roundToIntegralExact (true) and roundToIntegral (false, no inexact). A
// zero result keeps a's sign. Example: binary64 -0.5, up -> -0.
Pattern RoundToIntegral(const Format& format, Pattern a, Rounding rounding, bool raisesInexact, Flags* flags);

// Conversions between a format and the integers. A value is rounded to an
// integer in the direction; a NaN, an infinity or a value out of range
// raises invalid (and nothing else) and gives what x86-64 gives: the signed
// types their smallest value (0x80000000, 0x8000000000000000), the unsigned
// ones all ones (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF, as the AVX-512 unsigned
// conversions document). A negative value that rounds to zero is 0 for the
// unsigned types. The integer comes back as its two's complement bits.
// Example: binary64 -2.5 to int32, nearest-even -> 0xFFFFFFFE (-2), inexact.
enum class IntegerType { kInt32, kInt64, kUInt32, kUInt64 };
const char* IntegerTypeName(IntegerType type);  // "int32", "int64", "uint32", "uint64"
uint64_t ToInteger(const Format& format, Pattern a, IntegerType type, Rounding rounding, Flags* flags);
// bits read as type (its low 32 bits for the 32-bit types), rounded into format.
// Example: uint64 0xFFFFFFFFFFFFFFFF to binary32, toward-zero -> 0x5F7FFFFF.
Pattern FromInteger(const Format& format, IntegerType type, uint64_t bits, Rounding rounding, Flags* flags);

// Comparisons: -0 equals +0; a NaN is unordered with everything. A quiet
// comparison raises invalid for a signalling NaN only (x87: also for the
// encodings it refuses), a signalling one for every NaN.
// Example: Compare(binary32, NaN, 1, kLess, false) -> false; with kUnordered -> true.
enum class Comparison { kEqual, kLess, kLessEqual, kUnordered };
const char* ComparisonName(Comparison comparison);  // "equal", "less", "less-equal", "unordered"
bool Compare(const Format& format, Pattern a, Pattern b, Comparison comparison, bool signalling, Flags* flags);
// IEEE totalOrder(a, b): a orders at or below b. -NaN < -infinity < ... < -0
// < +0 < ... < +infinity < +NaN; signalling NaNs below quiet ones of the
// same sign, then by payload. x87 values that are equal in value but not in
// encoding (a pseudo-denormal and its normal) are ordered by their bits.
// Example: TotalOrder(binary64, -0, +0) -> true; TotalOrder(+0, -0) -> false.
bool TotalOrder(const Format& format, Pattern a, Pattern b);

}  // namespace inspect
