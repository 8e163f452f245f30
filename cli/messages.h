// Every word the command line shows a person, in English and in Simplified
// Chinese (UTF-8). Machine output (TSV, JSON Lines) uses none of these: its
// names are fixed ASCII and never change with the language.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

enum class Language { kEnglish, kChinese };

// The language a locale name asks for: "zh_CN.UTF-8", "zh_TW", "zh" ->
// Chinese; anything else (and "") -> English.
Language LanguageOfLocale(std::string_view locale);

enum class Text {
  // labels of the human output
  kPattern, kLiterals, kBytes, kFields, kClass, kPayload, kExact, kShortest, kError, kNeighbours,
  kUlp, kFlags, kFromDouble, kLittleEndian, kBigEndian, kSign, kExponent, kFraction, kDown, kUp,
  kSame, kDiffers, kWindowReadsNearest, kNone, kConvertedFrom,
  // the window's fields
  kWindowSingle, kWindowDouble, kWindowReal, kWindowHex, kWindowDecimal, kWindowFieldHolds,
  kWindowDirect, kWindowSame, kWindowDiffers,
  // integers
  kHex, kUnsigned, kSigned, kBinary,
  // classes, in the order of inspect::NumberClass
  kZero, kSubnormal, kNormal, kInfinity, kQuietNaN, kSignallingNaN, kPseudoNaN, kPseudoInfinity,
  kUnnormal, kPseudoDenormal,
  // flags
  kInexact, kUnderflow, kOverflow, kDivideByZero, kInvalid,
  // why an input was rejected, in the order of the error codes (record.h)
  kErrEmpty, kErrNotANumber, kErrTrailing, kErrBadExponent, kErrBadPayload, kErrWrongLength,
  kErrTooLong, kErrOutOfRange, kErrOperandCount,
  // a pattern of the wrong length: {found}, {format} and {wanted} are filled in
  kErrDigits, kErrOneDigit, kErrBytes, kErrOneByte, kErrHalfByte,
  // the step-by-step evaluation
  kEvalStep, kEvalReadAs, kEvalConverted, kEvalRounded, kEvalResult, kEvalWhole, kEvalNearest, kEvalApart,
  kEvalIsNearest, kEvalExpression,
  kErrExprEmpty, kErrExprUnexpected, kErrExprMissingClose, kErrExprTooDeep, kErrExprBadNumber,
  kErrExprUnknownName, kErrExprBadPattern, kErrExprEnd,
  // messages of the program
  kRejectedAt, kLine, kArgument, kReadFailed, kTryHelp, kHelp,
};

// The text in language. Example: Say(kChinese, Text::kExact) -> "精确值".
const char* Say(Language language, Text text);

// Columns a UTF-8 text takes in a terminal: ASCII one each, the Chinese
// characters (three-byte sequences) two each. Example: "精确值" -> 6.
size_t DisplayWidth(std::string_view text);

}  // namespace cli
