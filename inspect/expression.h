// Expressions evaluated step by step in one format and direction, each
// operation rounded to the format as C does with FLT_EVAL_METHOD 0: what
// every literal reads as, every operation's exact and rounded result, and the
// nearest value of the format to the exact result of the whole expression.
//
// Grammar (white space anywhere between tokens):
//   expression := term (('+' | '-') term)*
//   term       := unary (('*' | '/') unary)*
//   unary      := ('-' | '+') unary | primary
//   primary    := number | FORMAT ':' HEX | '(' expression ')'
//               | 'fma' '(' expression ',' expression ',' expression ')'
//               | 'sqrt' '(' expression ')'
//   number     := a decimal or hex-float literal, "inf", "infinity", "nan"
// FORMAT is any name FindFormat knows; HEX is a pattern as ReadPatternHex
// reads it, converted to the evaluation's format in its direction.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "inspect.h"

namespace inspect {

enum class ExpressionError {
  kNone,
  kEmpty,          // nothing but white space
  kUnexpected,     // a byte that cannot come here
  kMissingClose,   // a '(' without its ')'
  kTooDeep,        // parentheses, unary signs and calls nested past kMaxExpressionDepth
  kBadNumber,      // a literal that is not wholly a number
  kUnknownName,    // a name that is neither a function, a format nor a number
  kBadPattern,     // FORMAT:HEX with a bad pattern
  kEnd,            // the text ends where more must come ("1 +")
};
// "empty", "unexpected", "missing-close", "too-deep", "bad-number", "unknown-name", "bad-pattern", "end".
const char* ExpressionErrorName(ExpressionError error);

constexpr int kMaxExpressionDepth = 200;
// Significant digits of a value that is not a finite decimal (a quotient, a
// root, an error in ulps), correctly rounded to nearest.
constexpr int kExpressionDigits = 40;

// A decimal that is exact (complete) or correctly rounded to kExpressionDigits.
struct StepDecimal {
  bool known = false;     // false where the value is not finite
  bool complete = false;  // every digit; else rounded to nearest
  Decimal value;
};

struct ExpressionStep {
  enum class Kind { kLiteral, kPattern, kNegate, kAdd, kSubtract, kMultiply, kDivide, kFusedMultiplyAdd, kSquareRoot };
  Kind kind = Kind::kLiteral;
  size_t begin = 0, end = 0;       // the bytes of the text it stands for
  int operands[3] = {-1, -1, -1};  // earlier steps, as many as the operation takes
  Pattern result;                  // in the evaluation's format
  Flags flags;                     // what this step raised
  NumberText literal;              // kLiteral: what the text says
  const Format* written = nullptr;  // kPattern: the format it was written in
  Pattern writtenPattern;           //            and its pattern there
  StepDecimal exact;  // the exact result: of the text (literal), of the written pattern, or of the operation on the operands' values
  StepDecimal errorUlps;  // (result - exact) / ulp of the result, where both are finite
};

const char* ExpressionStepName(ExpressionStep::Kind kind);  // "literal", "pattern", "neg", "add", ...

struct Evaluation {
  ExpressionError error = ExpressionError::kNone;
  size_t errorOffset = 0;  // the byte (from 0) where the text goes wrong
  std::vector<ExpressionStep> steps;  // in the order evaluated; the last is the result
  Flags flags;                        // every step's together
  // The whole expression computed exactly from the literals' own values
  // (a square root to far more bits than any format holds: then exact is
  // false), and the nearest value (ties to even) of the format to it. known
  // is false when a value is infinite or NaN, a division is by zero, or the
  // numbers grow past what is worth computing.
  bool wholeKnown = false;
  bool wholeExact = false;
  StepDecimal whole;
  Pattern nearest;
  StepDecimal ulpsFromNearest;  // (result - nearest) / ulp of nearest
};

// Example: "0.1 + 0.2", binary64, nearest-even -> steps literal 0.1
// (3FB999999999999A), literal 0.2 (3FC999999999999A), add
// (3FD3333333333334, exact 0.3000000000000000166533453693773481063544750213623046875,
// +0.5 ulp: a tie, to even; inexact); nearest 3FD3333333333333, result 1 ulp above it.
// "1 + (2" -> kMissingClose at offset 4 (the '(').
Evaluation EvaluateExpression(std::string_view text, const Format& format, Rounding rounding);

}  // namespace inspect
