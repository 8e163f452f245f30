/*
 * Evaluates one expression in each requested format and appends the outcome to the caller's string
 * as text, JSON or TSV. AppendEvaluation writes what is common to the whole run, has inspect
 * evaluate the expression anew for each format, and hands the Evaluation to AppendRejected or to
 * the step writer of the output form. The step writers only read it: they cut each step's source
 * out of the expression by byte offsets, so they need the very text that was evaluated. They also
 * take the last step as the final result, so an accepted Evaluation must hold at least one step.
 */
#include "eval_record.h"

#include "expression.h"

namespace cli {
namespace {

using inspect::Evaluation;
using inspect::ExpressionStep;
using inspect::Format;
using inspect::StepDecimal;

// In the order of inspect::ExpressionError.
const Text kErrorTexts[] = {Text::kNone,           Text::kErrExprEmpty,       Text::kErrExprUnexpected,
                            Text::kErrExprMissingClose, Text::kErrExprTooDeep, Text::kErrExprBadNumber,
                            Text::kErrExprUnknownName, Text::kErrExprBadPattern, Text::kErrExprEnd};

// How an operation is written: "[1] + [2]", "fma([1], [2], [3])".
std::string StepFormula(const ExpressionStep& step) {
  // Operands are indexes into the step list counted from 0, while the record numbers steps from 1:
  // operand 0 is written "[1]".
  auto ref = [&](int i) { return "[" + std::to_string(step.operands[i] + 1) + "]"; };
  switch (step.kind) {
    case ExpressionStep::Kind::kNegate: return "-" + ref(0);
    case ExpressionStep::Kind::kAdd: return ref(0) + " + " + ref(1);
    case ExpressionStep::Kind::kSubtract: return ref(0) + " - " + ref(1);
    case ExpressionStep::Kind::kMultiply: return ref(0) + " * " + ref(1);
    case ExpressionStep::Kind::kDivide: return ref(0) + " / " + ref(1);
    case ExpressionStep::Kind::kFusedMultiplyAdd: return "fma(" + ref(0) + ", " + ref(1) + ", " + ref(2) + ")";
    case ExpressionStep::Kind::kSquareRoot: return "sqrt(" + ref(0) + ")";
    default: return "";
  }
}

// A value shown to a person: "~" before one that is rounded.
std::string Shown(const StepDecimal& d, bool signedForm) {
  // Does not look at d.known, so callers test that first.
  return (d.complete ? "" : "~") + DecimalForm(d.value, signedForm);
}

// Writes the pattern, " = " and the value. AppendJsonSteps cuts the first two parts off by their
// length, so a change to this layout must be made there too.
std::string ValueText(const Format& format, inspect::Pattern pattern) {
  const inspect::Fields fields = inspect::DescribeFields(format, pattern);
  using C = inspect::NumberClass;
  const C c = fields.numberClass;
  // Only these classes are given to ExactValue for a decimal; a pattern of any other class is
  // written by HexFloatText.
  const bool finite = c == C::kZero || c == C::kSubnormal || c == C::kNormal || c == C::kUnnormal ||
                      c == C::kPseudoDenormal;
  return inspect::PatternHex(format, pattern) + " = " +
         (finite ? DecimalForm(inspect::ExactValue(format, pattern), false) : inspect::HexFloatText(format, pattern));
}

void AppendHumanSteps(std::string_view text, const Format& format, inspect::Rounding rounding, const Evaluation& e,
                      Language lang, std::string* out) {
  out->append("  ");
  out->append(format.name);
  out->append(", ");
  out->append(inspect::RoundingName(rounding));
  out->push_back('\n');
  for (size_t i = 0; i < e.steps.size(); ++i) {
    const ExpressionStep& step = e.steps[i];
    out->append("  ");
    out->append(Say(lang, Text::kEvalStep));
    out->append(" [" + std::to_string(i + 1) + "] ");
    // The range is half-open: begin 6 and end 9 in "0.1 + 0.2" give "0.2".
    const std::string_view source = text.substr(step.begin, step.end - step.begin);
    // Literals and patterns are read from the text and have no operands, so they get no formula,
    // only their source in quotes.
    const bool read = step.kind == ExpressionStep::Kind::kLiteral || step.kind == ExpressionStep::Kind::kPattern;
    if (!read) out->append(StepFormula(step) + "  ");
    out->push_back('"');
    AppendTsvText(source, out);
    out->append("\"\n");
    // An unknown value loses its whole line here, where JSON writes null and TSV an empty column.
    if (step.exact.known) AppendLabelled(lang, Text::kExact, Shown(step.exact, false), out);
    const Text resultLabel = step.kind == ExpressionStep::Kind::kLiteral   ? Text::kEvalReadAs
                             : step.kind == ExpressionStep::Kind::kPattern ? Text::kEvalConverted
                                                                           : Text::kEvalRounded;
    AppendLabelled(lang, resultLabel, ValueText(format, step.result), out);
    if (step.errorUlps.known) AppendLabelled(lang, Text::kError, Shown(step.errorUlps, true) + " ulp", out);
    std::string flags;
    AppendFlagNames(step.flags, &lang, &flags);
    AppendLabelled(lang, Text::kFlags, flags.empty() ? Say(lang, Text::kNone) : flags, out);
  }
  out->append("  ");
  out->append(Say(lang, Text::kEvalResult));
  out->push_back('\n');
  inspect::Flags flags = e.flags;
  AppendPatternBlock(format, e.steps.back().result, &flags, OutputFormat::kText, lang, out);
  // Without a known whole result there is nothing to compare with, so e.nearest and
  // e.ulpsFromNearest are not consulted.
  if (!e.wholeKnown) return;
  AppendLabelled(lang, Text::kEvalWhole, Shown(e.whole, false), out);
  if (e.nearest == e.steps.back().result) {
    out->append("    ");
    out->append(Say(lang, Text::kEvalIsNearest));
    out->push_back('\n');
    return;
  }
  // Reached only when rounding at each step led away from the nearest value. For "0.1 + 0.2" in
  // binary64 the steps end at 3FD3333333333334, while the nearest is 3FD3333333333333.
  AppendLabelled(lang, Text::kEvalNearest, ValueText(format, e.nearest), out);
  if (e.ulpsFromNearest.known) AppendLabelled(lang, Text::kEvalApart, Shown(e.ulpsFromNearest, true) + " ulp", out);
}

// {"expression":...,"format":...,"rounding":..., the start of every JSON record.
void AppendJsonHead(std::string_view text, const Format& format, inspect::Rounding rounding, std::string* out) {
  // The object is left open with no comma after the last member, so whatever follows must begin
  // with one.
  out->append("{\"expression\":");
  AppendJsonText(text, out);
  out->append(",\"format\":\"");
  out->append(format.name);
  out->append("\",\"rounding\":\"");
  out->append(inspect::RoundingName(rounding));
  out->append("\"");
}

// Writes two members, the value as a quoted string and whether it is complete. An unknown value
// keeps both keys, as in ,"exact":null,"exact_complete":null, so the set of keys stays the same.
void AppendJsonDecimal(const char* name, const StepDecimal& d, bool signedForm, std::string* out) {
  out->append(",\"");
  out->append(name);
  out->append("\":");
  if (!d.known) {
    out->append("null,\"");
    out->append(name);
    out->append("_complete\":null");
    return;
  }
  out->append("\"" + DecimalForm(d.value, signedForm) + "\",\"");
  out->append(name);
  out->append(d.complete ? "_complete\":true" : "_complete\":false");
}

void AppendJsonSteps(std::string_view text, const Format& format, inspect::Rounding rounding, const Evaluation& e,
                     std::string* out) {
  AppendJsonHead(text, format, rounding, out);
  out->append(",\"status\":\"ok\",\"error\":null,\"byte\":null,\"steps\":[");
  for (size_t i = 0; i < e.steps.size(); ++i) {
    const ExpressionStep& step = e.steps[i];
    if (i > 0) out->push_back(',');
    out->append("{\"step\":" + std::to_string(i + 1) + ",\"op\":\"");
    out->append(inspect::ExpressionStepName(step.kind));
    out->append("\",\"text\":");
    AppendJsonText(text.substr(step.begin, step.end - step.begin), out);
    out->append(",\"operands\":[");
    // The first negative index ends the list, so operands must be filled from the front: {0, 1,
    // -1} gives [1,2].
    for (int k = 0; k < 3 && step.operands[k] >= 0; ++k) {
      if (k > 0) out->push_back(',');
      out->append(std::to_string(step.operands[k] + 1));
    }
    out->append("]");
    // The written pattern belongs to the format step.written points to, not to the target, so its
    // hex is made with that format. A step without one has no such member at all, rather than a
    // null.
    if (step.written != nullptr) {
      out->append(",\"written\":{\"format\":\"");
      out->append(step.written->name);
      out->append("\",\"pattern\":\"" + inspect::PatternHex(*step.written, step.writtenPattern) + "\"}");
    }
    out->append(",\"pattern\":\"" + inspect::PatternHex(format, step.result) + "\"");
    AppendJsonDecimal("exact", step.exact, false, out);
    // Drops the hex digits, two a byte, and the three characters of " = ". For binary64 that is 2
    // * 8 + 3 = 19 characters, which leaves the value alone.
    out->append(",\"value\":\"" + ValueText(format, step.result).substr(2 * format.widthBytes + 3) + "\"");
    AppendJsonDecimal("error_ulps", step.errorUlps, true, out);
    out->append(",\"flags\":\"");
    AppendFlagNames(step.flags, nullptr, out);
    out->append("\"}");
  }
  out->append("],\"result\":");
  inspect::Flags flags = e.flags;
  // The language is fixed and this writer takes none, so the record does not change with the
  // user's language.
  AppendPatternBlock(format, e.steps.back().result, &flags, OutputFormat::kJson, Language::kEnglish, out);
  // Whether the whole result is known is kept in e.wholeKnown; it is set on a copy so that
  // AppendJsonDecimal writes the nulls.
  StepDecimal whole = e.whole;
  whole.known = e.wholeKnown;
  AppendJsonDecimal("whole", whole, false, out);
  out->append(",\"nearest\":");
  out->append(e.wholeKnown ? "\"" + inspect::PatternHex(format, e.nearest) + "\"" : "null");
  StepDecimal apart = e.ulpsFromNearest;
  // The distance needs both a known whole result and a known distance. Unlike the text form, JSON
  // gives nearest and distance even when the result is already the nearest.
  apart.known = e.wholeKnown && apart.known;
  AppendJsonDecimal("ulps_from_nearest", apart, true, out);
  out->append("}\n");
}

// Writes one row a step, in the eleven columns of the header in AppendEvaluation. An empty column
// still gets its tab, or the later ones would shift.
void AppendTsvSteps(std::string_view text, const Format& format, inspect::Rounding rounding, const Evaluation& e,
                    std::string* out) {
  for (size_t i = 0; i < e.steps.size(); ++i) {
    const ExpressionStep& step = e.steps[i];
    out->append(format.name);
    out->push_back('\t');
    out->append(inspect::RoundingName(rounding));
    out->append("\t" + std::to_string(i + 1) + "\t");
    out->append(inspect::ExpressionStepName(step.kind));
    out->push_back('\t');
    AppendTsvText(text.substr(step.begin, step.end - step.begin), out);
    out->push_back('\t');
    for (int k = 0; k < 3 && step.operands[k] >= 0; ++k) out->append((k > 0 ? "," : "") + std::to_string(step.operands[k] + 1));
    out->append("\t" + inspect::PatternHex(format, step.result) + "\t");
    if (step.exact.known) out->append(DecimalForm(step.exact.value, false));
    out->push_back('\t');
    if (step.errorUlps.known) out->append(DecimalForm(step.errorUlps.value, true));
    out->push_back('\t');
    AppendFlagNames(step.flags, nullptr, out);
    out->push_back('\t');
    // The nearest value belongs to the whole expression, so only the last step's row carries it.
    if (i + 1 == e.steps.size() && e.wholeKnown) out->append(inspect::PatternHex(format, e.nearest));
    out->push_back('\n');
  }
}

void AppendRejected(std::string_view text, const Format& format, inspect::Rounding rounding, const Evaluation& e,
                    OutputFormat output, Language lang, std::string* out) {
  const size_t byte = e.errorOffset + 1;
  // JSON and TSV carry this fixed name; the text form uses the sentence in the user's language
  // instead.
  const char* code = inspect::ExpressionErrorName(e.error);
  switch (output) {
    case OutputFormat::kJson:
      // A rejected record ends at "byte", with no steps, result or nearest, so a reader has to
      // look at "status" first.
      AppendJsonHead(text, format, rounding, out);
      out->append(",\"status\":\"rejected\",\"error\":\"");
      out->append(code);
      out->append("\",\"byte\":" + std::to_string(byte) + "}\n");
      return;
    case OutputFormat::kTsv:
      // The op column says rejected, the text column the reason, the operands column the byte.
      out->append(std::string(format.name) + "\t" + inspect::RoundingName(rounding) + "\t\trejected\t" + code + "\t" +
                  std::to_string(byte) + "\t\t\t\t\t\n");
      return;
    default:
      out->append("  ");
      out->append(Say(lang, Text::kError));
      out->append(": ");
      // The index is not checked, so a new ExpressionError needs its entry in kErrorTexts at the
      // same position.
      out->append(Say(lang, kErrorTexts[static_cast<int>(e.error)]));
      out->append(" (");
      out->append(Say(lang, Text::kRejectedAt));
      out->append(" " + std::to_string(byte) + ")\n");
  }
}

}  // namespace

bool AppendEvaluation(std::string_view text, const std::vector<const inspect::Format*>& formats,
                      inspect::Rounding rounding, OutputFormat output, Language language, std::string* out,
                      std::string* message) {
  // Written once, before any evaluation, so the header is there even if every format rejects the
  // expression. JSON has no such opening, as each of its records repeats the expression.
  if (output == OutputFormat::kTsv)
    out->append("format\trounding\tstep\top\ttext\toperands\tpattern\texact\terror_ulps\tflags\tnearest\n");
  if (output == OutputFormat::kText) {
    AppendTsvText(text, out);
    out->push_back('\n');
  }
  bool ok = true;
  for (const Format* format : formats) {
    const Evaluation e = inspect::EvaluateExpression(text, *format, rounding);
    if (e.error != inspect::ExpressionError::kNone) {
      AppendRejected(text, *format, rounding, e, output, language, out);
      // Each rejecting format gets its own record, but only the first sets *message: two
      // rejections make two records and one line for standard error. If none rejects, *message is
      // left untouched.
      if (ok) {
        *message = std::string("quenvar-cli: ") + Say(language, Text::kEvalExpression) + ": " +
                   Say(language, Text::kRejectedAt) + " " + std::to_string(e.errorOffset + 1) + ": " +
                   Say(language, kErrorTexts[static_cast<int>(e.error)]) + "\n";
      }
      ok = false;
      continue;
    }
    switch (output) {
      case OutputFormat::kJson: AppendJsonSteps(text, *format, rounding, e, out); break;
      case OutputFormat::kTsv: AppendTsvSteps(text, *format, rounding, e, out); break;
      default: AppendHumanSteps(text, *format, rounding, e, language, out); break;
    }
  }
  // False as soon as one format rejected the expression, even if others were evaluated; RunCli
  // turns that into the exit status for rejected input.
  return ok;
}

}  // namespace cli
