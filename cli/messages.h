// Every word the command line and the page show a person, in English and in
// Simplified Chinese (UTF-8): one catalogue, one word for each idea. Machine
// output (TSV, JSON Lines) uses none of these: its names are fixed ASCII and
// never change with the language.
//
// The Chinese words are the textbook ones: 符号位, 阶码 (the stored exponent
// field, never 指数), 尾数, 规格化数, 非规格化数 (a subnormal), 未规格化数
// (an x87 unnormal: integer bit clear above the smallest exponent), 舍入,
// 上溢, 下溢, 不精确, 无效; 错误 labels a rejected input and 误差 only the
// difference stored − typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

enum class Language { kEnglish, kChinese };

// The language a locale name asks for: "zh_CN.UTF-8", "zh_TW", "zh" ->
// Chinese; anything else (and "") -> English.
Language LanguageOfLocale(std::string_view locale);

enum class Text {
  // labels of the human output
  kPattern, kLiterals, kBytes, kFields, kClass, kPayload, kExact, kShortest, kError, kNeighbours,
  kUlp, kFlags, kFromDouble, kLittleEndian, kBigEndian, kSign, kExponent, kFraction, kDown, kUp,
  kSame, kDiffers, kWindowReadsNearest, kNone, kConvertedFrom, kRejected,
  // the window's fields
  kWindowSingle, kWindowDouble, kWindowReal, kWindowHex, kWindowDecimal, kWindowFieldHolds,
  kWindowDirect, kWindowSame, kWindowDiffers,
  // integers
  kHex, kUnsigned, kSigned, kBinary,
  // classes, in the order of inspect::NumberClass
  kZero, kSubnormal, kNormal, kInfinity, kQuietNaN, kSignallingNaN, kLoneNaN, kPseudoNaN, kPseudoInfinity,
  kUnnormal, kPseudoDenormal,
  // flags
  kInexact, kUnderflow, kOverflow, kDivideByZero, kInvalid,
  // why an input was rejected, in the order of the error codes (record.h)
  kErrEmpty, kErrNotANumber, kErrTrailing, kErrBadExponent, kErrBadPayload, kErrWrongLength,
  kErrUnusedBits, kErrTooLong, kErrOutOfRange, kErrOperandCount,
  // a pattern of the wrong length: {found}, {format} and {wanted} are filled in
  kErrDigits, kErrOneDigit, kErrBytes, kErrOneByte, kErrHalfByte,
  // a result the format has no pattern for
  kNoEncoding,
  // the step-by-step evaluation
  kEvalStep, kEvalReadAs, kEvalConverted, kEvalRounded, kEvalResult, kEvalWhole, kEvalNearest, kEvalApart,
  kEvalIsNearest, kEvalExpression,
  kErrExprEmpty, kErrExprUnexpected, kErrExprMissingClose, kErrExprTooDeep, kErrExprBadNumber,
  kErrExprUnknownName, kErrExprBadPattern, kErrExprEnd,
  // messages of the program
  kRejectedAt, kLine, kArgument, kTryHelp,
  kCharacter,  // the page counts a rejection's place in characters, as the user sees them
  // usage errors: one sentence each, filled in by Fill
  kUsageUnknownOption, kUsageAmbiguous, kUsageNeedsValue, kUsageEmptyValue, kUsageEmptyItem, kUsageFlagValue,
  kUsageBadValue, kUsageNotNumber, kUsageExclude, kUsageNeeds, kUsageStdinMixed, kUsageWindowSingle, kUsageJobs,
  kUsageIeeeOnly, kUsageEvalInputs, kUsageOther,
  kListSeparator,
  kHelp,
  // a stream that failed, and why ("standard output: No space left on device")
  kStandardInput, kStandardOutput, kStandardError, kNoSpace, kQuota, kTooLarge, kBadDescriptor,
  kIsDirectory, kPermission, kIoError, kInvalidArgument, kSystemError, kNoMemory,
  // "--jobs 100000: using 64 threads, the most it runs"
  kJobsCappedUsing, kJobsCappedThreads,
};

// The text in language. Example: Say(kChinese, Text::kExact) -> "精确值".
const char* Say(Language language, Text text);

// The text's name, the same in both languages, by which the page asks for
// it: "label.exact", "class.subnormal", "usage.empty-value"; the names of
// classes, flags and rejections end in the machine output's own codes
// ("class.quiet-nan", "flag.inexact", "rejection.not-a-number").
const char* TextKey(Text text);

// Finds the text named key; false for a name the catalogue lacks.
// Example: FindText("label.error", &t) -> true, t == Text::kError.
bool FindText(std::string_view key, Text* text);

// Every text of language as one JSON object, name to words, for the page.
// Example: {"label.pattern":"pattern",...,"help":"Usage: ..."}.
std::string TextsJson(Language language);

// A sentence with its blanks filled: each {name} replaced by the value
// given for name; a blank given none stays as it is.
// Example: Fill("option '{option}' got an empty value", {{"option", "--from"}}) ->
//   "option '--from' got an empty value".
using Blanks = std::vector<std::pair<std::string, std::string>>;
std::string Fill(std::string_view sentence, const Blanks& blanks);

// Columns a UTF-8 text takes in a terminal: ASCII one each, the Chinese
// characters (three-byte sequences) two each. Example: "精确值" -> 6.
size_t DisplayWidth(std::string_view text);

}  // namespace cli
