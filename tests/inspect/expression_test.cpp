// Expressions evaluated step by step: worked examples (values by hand), the
// errors and where they are found, and texts built to break the reader.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "expression.h"
#include "inspect.h"

namespace {

using inspect::Evaluation;
using inspect::ExpressionError;
using inspect::FormatId;
using inspect::Rounding;

const inspect::Format& F(FormatId id) { return inspect::GetFormat(id); }

// The width follows the format, as in C000 for binary16 and twenty digits for x87, so id must be
// the format the pattern was computed in.
std::string Hex(FormatId id, inspect::Pattern p) { return inspect::PatternHex(F(id), p); }
std::string Text(const inspect::Decimal& d) { return inspect::ToScientific(d); }

// Patterns and decimals are held as text and compared character by character, so digits and
// exponent must be spelled just as Hex and Text print them, zero as 0e+00. An empty nearest marks
// a row whose whole value is not known, and its last two fields are then not looked at.
struct WorkedCase {
  const char* text;
  FormatId id;
  Rounding rounding;
  // Literals and operations count one step each, a unary minus included, parentheses none:
  // fma(0.1, 10, -1) makes 5, from three literals, the minus and the fma.
  size_t steps;
  const char* result;
  const char* nearest;       // of the whole expression's exact value
  // Exact for operands that are already rounded, unlike nearest: in 1e16 + 1 - 1e16 the last step
  // subtracts equal numbers and gives 0, while the whole expression is 1.
  const char* lastExact;     // the last step's exact result, scientific
  // Positive when the rounded result lies above the exact one: 1 / 3 in binary32 gives -2/3 toward
  // zero and +1/3 upward.
  const char* lastUlps;      // its rounding error in ulps, scientific
};

TEST(ExpressionTest, WorkedExamples) {
  const WorkedCase kCases[] = {
      // A tie between ...33 and ...34, to even: half an ulp up, one ulp above 0.3's nearest.
      {"0.1 + 0.2", FormatId::kBinary64, Rounding::kNearestEven, 3, "3FD3333333333334", "3FD3333333333333",
       "3.000000000000000166533453693773481063544750213623046875e-01", "5e-01"},
      // In binary32 the same sum lands on 0.3's nearest.
      {"0.1 + 0.2", FormatId::kBinary32, Rounding::kNearestEven, 3, "3E99999A", "3E99999A",
       "3.00000004470348358154296875e-01", "2.5e-01"},
      // The 1 is lost: 1e16 + 1 ties back to 1e16 (even).
      {"1e16 + 1 - 1e16", FormatId::kBinary64, Rounding::kNearestEven, 5, "0000000000000000", "3FF0000000000000",
       "0e+00", "0e+00"},
      {"1 / 3", FormatId::kBinary32, Rounding::kTowardZero, 3, "3EAAAAAA", "3EAAAAAB",
       "3.333333333333333333333333333333333333333e-01", "-6.666666666666666666666666666666666666667e-01"},
      {"1 / 3", FormatId::kBinary32, Rounding::kUp, 3, "3EAAAAAB", "3EAAAAAB",
       "3.333333333333333333333333333333333333333e-01", "3.333333333333333333333333333333333333333e-01"},
      // 0.1 * 10 - 1 is 2^-54 exactly with one rounding, 0 with two.
      {"fma(0.1, 10, -1)", FormatId::kBinary64, Rounding::kNearestEven, 5, "3C90000000000000", "0000000000000000",
       "5.5511151231257827021181583404541015625e-17", "0e+00"},
      {"0.1 * 10 - 1", FormatId::kBinary64, Rounding::kNearestEven, 5, "0000000000000000", "0000000000000000",
       "0e+00", "0e+00"},
      // A binary64 pattern converted to binary32, then tripled.
      {"binary64:3FB999999999999A * 3", FormatId::kBinary32, Rounding::kNearestEven, 3, "3E99999A", "3E99999A",
       "3.00000004470348358154296875e-01", "2.5e-01"},
      {"-(2)", FormatId::kBinary16, Rounding::kNearestEven, 2, "C000", "C000", "-2e+00", "0e+00"},
      {"x87:3FFF8000000000000000 / 0", FormatId::kX87, Rounding::kNearestEven, 3, "7FFF8000000000000000", "", "", ""},
  };
  for (const WorkedCase& c : kCases) {
    const Evaluation e = inspect::EvaluateExpression(c.text, F(c.id), c.rounding);
    ASSERT_EQ(e.error, ExpressionError::kNone) << c.text;
    // Fatal on a mismatch, because the steps.back() calls below need a non-empty list.
    ASSERT_EQ(e.steps.size(), c.steps) << c.text;
    EXPECT_EQ(Hex(c.id, e.steps.back().result), c.result) << c.text;
    // Division by zero leaves the whole expression without a value, so the row checks its result
    // pattern and the flag, then skips the decimal comparisons.
    if (c.nearest[0] == '\0') {
      EXPECT_FALSE(e.wholeKnown) << c.text;
      EXPECT_TRUE(e.flags.divideByZero) << c.text;
      continue;
    }
    ASSERT_TRUE(e.wholeKnown) << c.text;
    EXPECT_EQ(Hex(c.id, e.nearest), c.nearest) << c.text;
    EXPECT_EQ(Text(e.steps.back().exact.value), c.lastExact) << c.text;
    EXPECT_EQ(Text(e.steps.back().errorUlps.value), c.lastUlps) << c.text;
  }
}

TEST(ExpressionTest, TheWholeValueAndHowFarTheResultLies) {
  Evaluation e = inspect::EvaluateExpression("0.1 + 0.2", F(FormatId::kBinary64), Rounding::kNearestEven);
  // The whole value starts from the decimals as written, so it is 0.3 itself and not the sum of
  // the two rounded operands.
  EXPECT_EQ(Text(e.whole.value), "3e-01");
  EXPECT_TRUE(e.whole.complete);
  // The result ends in ...34 and the nearest in ...33, one unit apart.
  EXPECT_EQ(Text(e.ulpsFromNearest.value), "1e+00");
  EXPECT_TRUE(e.steps[0].errorUlps.complete);
  EXPECT_EQ(Text(e.steps[0].errorUlps.value), "4e-01");  // 0.1 reads 0.4 ulp high
  EXPECT_TRUE(e.flags.inexact);

  // sqrt(2) * sqrt(2): the whole value 2 is known through a root, so not exactly.
  e = inspect::EvaluateExpression("sqrt(2) * sqrt(2)", F(FormatId::kBinary64), Rounding::kNearestEven);
  ASSERT_TRUE(e.wholeKnown);
  EXPECT_FALSE(e.wholeExact);
  // The rounded root lies a little high, and its square is about 2 + 0.6 ulp, which rounds up to
  // the next number after 2.
  EXPECT_EQ(Hex(FormatId::kBinary64, e.steps.back().result), "4000000000000001");
  EXPECT_EQ(Hex(FormatId::kBinary64, e.nearest), "4000000000000000");
  // Step 0 is the literal 2 and step 1 its root, whose endless digits had to be cut.
  EXPECT_FALSE(e.steps[1].exact.complete);
  EXPECT_EQ(e.steps[1].exact.value.digits, "141421356237309504880168872420969807857");  // ...0785696... to 40 digits, the last a 0
}

TEST(ExpressionTest, ErrorsNameTheirByte) {
  // The text is a std::string so that a row can hold a zero byte, which would end a C string
  // early.
  struct Case {
    std::string text;
    ExpressionError error;
    // Counted from 0. An unclosed parenthesis is reported where it opens, and a text that stops
    // too soon at its length, as 3 for "1 +".
    size_t offset;
  };
  // In the kTooDeep rows parentheses, calls and minus signs share one bound. 300 parentheses fail
  // at byte 200, the 201st; after sqrt the call's own parenthesis at byte 4 counts too, so the
  // failure comes at 204.
  const Case kCases[] = {
      {"", ExpressionError::kEmpty, 0},
      {"  \t", ExpressionError::kEmpty, 3},
      {"1 +", ExpressionError::kEnd, 3},
      {"(1 + 2", ExpressionError::kMissingClose, 0},
      {"1 + (2 * 3", ExpressionError::kMissingClose, 4},
      {"1 2", ExpressionError::kUnexpected, 2},
      {"1 + x", ExpressionError::kUnknownName, 4},
      {"1e+", ExpressionError::kBadNumber, 3},
      {"0x1.8q", ExpressionError::kBadNumber, 5},
      {"binary32:3F80000G", ExpressionError::kBadPattern, 16},  // seven bare digits: one too few
      {"binary32:", ExpressionError::kBadPattern, 9},
      {"binary32:123456789", ExpressionError::kBadPattern, 8 + 1 + 8},
      {"nosuch:12", ExpressionError::kUnknownName, 0},
      {"sqrt(1, 2)", ExpressionError::kUnexpected, 6},
      {"fma(1, 2)", ExpressionError::kUnexpected, 8},
      {"1 $ 2", ExpressionError::kUnexpected, 2},
      {")", ExpressionError::kUnexpected, 0},
      {std::string("1 +\0 2", 6), ExpressionError::kUnexpected, 3},
      {std::string(300, '(') + "1" + std::string(300, ')'), ExpressionError::kTooDeep, 200},
      {"sqrt(" + std::string(300, '(') + "1", ExpressionError::kTooDeep, 204},
      {std::string(100000, '-') + "1", ExpressionError::kTooDeep, 200},
  };
  for (const Case& c : kCases) {
    const Evaluation e = inspect::EvaluateExpression(c.text, F(FormatId::kBinary64), Rounding::kNearestEven);
    // The std::string makes this a comparison of names by content, and a failure prints words. The
    // message is cut to 40 bytes because one row is 100001 bytes long.
    EXPECT_EQ(inspect::ExpressionErrorName(e.error), std::string(inspect::ExpressionErrorName(c.error)))
        << c.text.substr(0, 40);
    EXPECT_EQ(e.errorOffset, c.offset) << c.text.substr(0, 40);
    // A failed text yields no partial steps.
    EXPECT_TRUE(e.steps.empty());
  }
  // Nesting up to the bound is fine.
  const std::string deep = std::string(199, '(') + "1" + std::string(199, ')');
  EXPECT_EQ(inspect::EvaluateExpression(deep, F(FormatId::kBinary64), Rounding::kNearestEven).error,
            ExpressionError::kNone);
}

TEST(ExpressionTest, LongSumIsTheChainOfItsAdditions) {
  // 0.1 + 0.1 + ... (10001 terms): each step is one rounded addition.
  std::string text = "0.1";
  for (int i = 0; i < 10000; ++i) text += "+0.1";
  const inspect::Format& f = F(FormatId::kBinary32);
  const Evaluation e = inspect::EvaluateExpression(text, f, Rounding::kNearestEven);
  ASSERT_EQ(e.error, ExpressionError::kNone);
  // 10001 literals and 10000 additions. The chain is far longer than the nesting bound, so terms
  // in a row must not count as depth.
  ASSERT_EQ(e.steps.size(), 20001u);
  const inspect::Pattern tenth = inspect::ReadNumber("0.1", f, Rounding::kNearestEven).pattern;
  inspect::Pattern sum = tenth;
  // The running sum stays the left operand, since another grouping would round differently.
  for (int i = 0; i < 10000; ++i) sum = inspect::Add(f, sum, tenth, Rounding::kNearestEven, nullptr);
  EXPECT_EQ(Hex(FormatId::kBinary32, e.steps.back().result), Hex(FormatId::kBinary32, sum));
  // The exact sum is 1000.1; the float sum drifts far from its nearest.
  ASSERT_TRUE(e.wholeKnown);
  EXPECT_EQ(Text(e.whole.value), "1.0001e+03");
  EXPECT_EQ(Hex(FormatId::kBinary32, e.nearest), Hex(FormatId::kBinary32, inspect::ReadNumber("1000.1", f, Rounding::kNearestEven).pattern));
  EXPECT_NE(e.nearest, e.steps.back().result);
}

TEST(ExpressionTest, RubbishNeverBreaksTheReader) {
  // A fixed seed and plain remainders give the same texts on every standard library, so a failure
  // can be repeated.
  std::mt19937_64 random(5);
  // The letters can spell sqrt, fma and the x87 prefix. The last two bytes are negative where char
  // is signed, which catches a reader that uses a raw char as an index.
  const char kBytes[] = "0123456789.eEpPxX+-*/(),: \tabcdfinqrstm_\x80\xff";
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 40, ' ');
    // The - 1 leaves out the literal's closing zero byte.
    for (char& c : text) c = kBytes[random() % (sizeof(kBytes) - 1)];
    const Evaluation e = inspect::EvaluateExpression(text, F(FormatId::kBinary16), Rounding::kDown);
    if (e.error != ExpressionError::kNone) {
      // Equality is allowed, because an error at the end of the text has the text's length as its
      // offset.
      EXPECT_LE(e.errorOffset, text.size()) << text;
      EXPECT_TRUE(e.steps.empty()) << text;
    } else {
      // An accepted text has at least one step, which is what lets callers take steps.back() once
      // the error is kNone.
      EXPECT_FALSE(e.steps.empty()) << text;
    }
  }
}

}  // namespace
