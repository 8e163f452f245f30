// The arithmetic and the expression reader on any bytes. The first byte
// picks the format, the second the rounding direction, the third what the
// rest is:
//   0-8  an operation (add, sub, mul, div, fma, sqrt, rem, round-int,
//        round-int-exact) on patterns cut from the next bytes: against MPFR
//        where no operand is a NaN; with a NaN operand the result must be a
//        quiet NaN and invalid must say whether one was signalling.
//   9    an expression (the rest as text): an error must name a byte inside
//        the text and leave no steps; a result must be what the steps give
//        when redone with the library's operations, and the flags their union.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cases.h"
#include "expression.h"
#include "fuzz_checks.h"
#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::ExpressionStep;
using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

// Flags are compared through this text rather than field by field. Division by zero is appended as
// "z" or "-", so a difference in that flag alone also counts as a mismatch.
std::string FlagsText(const inspect::Flags& f) { return cases::FlagsText(f) + (f.divideByZero ? "z" : "-"); }

// Reads one pattern, least significant byte first, and moves *at past the bytes used, so
// successive calls cut successive operands. Once the input runs out the missing bytes count as 0,
// so a short input still gives full operands. Example: bytes 00 3C at a width of 16 give low =
// 0x3C00.
Pattern Cut(const uint8_t* data, size_t size, size_t* at, FormatId id) {
  const int width = mpfr_reference::LayoutOf(id).widthBits;
  Pattern p;
  for (int bit = 0; bit < width; bit += 8) {
    const uint64_t byte = *at < size ? data[(*at)++] : 0;
    // A 64-bit shift by 64 or more is undefined, so bytes from bit 64 on go into high, counted
    // from its bit 0.
    if (bit < 64) p.low |= byte << bit;
    else p.high |= byte << (bit - 64);
  }
  return p;
}

// Pseudo-NaNs, pseudo-infinities and unnormals count as NaNs here, which keeps them away from the
// MPFR comparison in CheckOperation.
bool IsNaN(FormatId id, Pattern p) {
  const inspect::NumberClass c = inspect::DescribeFields(inspect::GetFormat(id), p).numberClass;
  return c == inspect::NumberClass::kQuietNaN || c == inspect::NumberClass::kSignallingNaN ||
         c == inspect::NumberClass::kPseudoNaN || c == inspect::NumberClass::kPseudoInfinity ||
         c == inspect::NumberClass::kUnnormal;
}
// Whatever IsNaN accepts other than a quiet NaN is signalling, so an unnormal operand must raise
// invalid too.
bool IsSignalling(FormatId id, Pattern p) {
  return IsNaN(id, p) && inspect::DescribeFields(inspect::GetFormat(id), p).numberClass != inspect::NumberClass::kQuietNaN;
}

// The case numbers are also the indexes of kOps and kArity, so the three must change together.
// Only the first kArity[op] entries of x are used. The remainder takes no direction, and the last
// two cases differ only in the bool that separates round-int from round-int-exact.
Pattern Library(int op, const inspect::Format& f, const Pattern* x, Rounding r, inspect::Flags* flags) {
  switch (op) {
    case 0: return inspect::Add(f, x[0], x[1], r, flags);
    case 1: return inspect::Subtract(f, x[0], x[1], r, flags);
    case 2: return inspect::Multiply(f, x[0], x[1], r, flags);
    case 3: return inspect::Divide(f, x[0], x[1], r, flags);
    case 4: return inspect::FusedMultiplyAdd(f, x[0], x[1], x[2], r, flags);
    case 5: return inspect::SquareRoot(f, x[0], r, flags);
    case 6: return inspect::Remainder(f, x[0], x[1], flags);
    case 7: return inspect::RoundToIntegral(f, x[0], r, false, flags);
    default: return inspect::RoundToIntegral(f, x[0], r, true, flags);
  }
}

const mpfr_reference::Op kOps[] = {mpfr_reference::Op::kAdd,      mpfr_reference::Op::kSub,
                                   mpfr_reference::Op::kMul,      mpfr_reference::Op::kDiv,
                                   mpfr_reference::Op::kFma,      mpfr_reference::Op::kSqrt,
                                   mpfr_reference::Op::kRem,      mpfr_reference::Op::kRoundInt,
                                   mpfr_reference::Op::kRoundIntExact};
const int kArity[] = {2, 2, 2, 2, 3, 1, 2, 1, 1};

// Runs one operation in the library and judges it by one of two rules: the NaN rule if an operand
// is a NaN, otherwise equality with the MPFR reference.
void CheckOperation(const uint8_t* data, size_t size, FormatId id, Rounding r, int op) {
  // The first three bytes chose the format, the direction and the operation.
  size_t at = 3;
  Pattern x[3];
  bool anyNaN = false, anySignalling = false;
  for (int i = 0; i < kArity[op]; ++i) {
    x[i] = Cut(data, size, &at, id);
    // Bits above the width are not part of a pattern.
    if (!mpfr_reference::IsFinite(id, x[i]) && !mpfr_reference::IsInfinity(id, x[i]) && !IsNaN(id, x[i])) return;
    anyNaN |= IsNaN(id, x[i]);
    anySignalling |= IsSignalling(id, x[i]);
  }
  const inspect::Format& format = inspect::GetFormat(id);
  inspect::Flags got;
  const Pattern result = Library(op, format, x, r, &got);
  // Invalid must match exactly whether an operand was signalling, and every other flag must stay
  // clear. Example: fma of 0, infinity and a quiet NaN must give a quiet NaN without invalid, as
  // no operand signals.
  if (anyNaN) {
    if (inspect::DescribeFields(format, result).numberClass != inspect::NumberClass::kQuietNaN || got.invalid != anySignalling ||
        got.inexact || got.overflow || got.underflow || got.divideByZero)
      fuzz::Fail(data, size, "op %d with a NaN operand gives %s %s", op, mpfr_reference::Hex(id, result).c_str(),
                 FlagsText(got).c_str());
    return;
  }
  const mpfr_reference::Result want = mpfr_reference::Operate(kOps[op], id, x, r);
  const bool nanResult = inspect::DescribeFields(format, result).numberClass == inspect::NumberClass::kQuietNaN;
  // Where the reference gives a NaN, any quiet NaN with invalid raised passes, and its payload and
  // the other flags are not compared. Otherwise the patterns must match bit for bit, so +0 and -0
  // differ, and so must the flags.
  if (want.nan ? !(nanResult && got.invalid) : (result != want.pattern || FlagsText(got) != FlagsText(want.flags)))
    fuzz::Fail(data, size, "op %d in %s: got %s %s, want %s %s", op, mpfr_reference::FormatLabel(id),
               mpfr_reference::Hex(id, result).c_str(), FlagsText(got).c_str(),
               want.nan ? "NaN" : mpfr_reference::Hex(id, want.pattern).c_str(), FlagsText(want.flags).c_str());
}

// Replays the evaluation step by step. The size must be at least 3, or size - 3 would wrap; at
// exactly 3 the text is empty.
void CheckExpression(const uint8_t* data, size_t size, FormatId id, Rounding r) {
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const inspect::Format& format = inspect::GetFormat(id);
  const inspect::Evaluation e = inspect::EvaluateExpression(text, format, r);
  if (e.error != inspect::ExpressionError::kNone) {
    // An offset equal to the text's length is accepted, so an error may point at the end of the
    // text.
    if (e.errorOffset > text.size() || !e.steps.empty())
      fuzz::Fail(data, size, "error %s at %zu of %zu", inspect::ExpressionErrorName(e.error), e.errorOffset, text.size());
    return;
  }
  if (e.steps.empty()) fuzz::Fail(data, size, "no steps and no error");
  std::string all;
  inspect::Flags together;
  for (size_t i = 0; i < e.steps.size(); ++i) {
    const ExpressionStep& s = e.steps[i];
    if (s.begin > s.end || s.end > text.size()) fuzz::Fail(data, size, "step %zu spans %zu..%zu", i, s.begin, s.end);
    Pattern x[3];
    for (int k = 0; k < 3; ++k) {
      if (s.operands[k] < 0) continue;
      // Operands must come from earlier steps, whose results this loop has already checked. Fail
      // does not return, so the index below is in range.
      if (static_cast<size_t>(s.operands[k]) >= i) fuzz::Fail(data, size, "step %zu uses a later step", i);
      x[k] = e.steps[static_cast<size_t>(s.operands[k])].result;
    }
    inspect::Flags flags;
    // Kinds without a case below keep this value and take the step's own flags, so they pass the
    // comparison and only add to the union.
    Pattern again = s.result;
    switch (s.kind) {
      case ExpressionStep::Kind::kAdd: again = inspect::Add(format, x[0], x[1], r, &flags); break;
      case ExpressionStep::Kind::kSubtract: again = inspect::Subtract(format, x[0], x[1], r, &flags); break;
      case ExpressionStep::Kind::kMultiply: again = inspect::Multiply(format, x[0], x[1], r, &flags); break;
      case ExpressionStep::Kind::kDivide: again = inspect::Divide(format, x[0], x[1], r, &flags); break;
      case ExpressionStep::Kind::kFusedMultiplyAdd: again = inspect::FusedMultiplyAdd(format, x[0], x[1], x[2], r, &flags); break;
      case ExpressionStep::Kind::kSquareRoot: again = inspect::SquareRoot(format, x[0], r, &flags); break;
      default: flags = s.flags; break;
    }
    if (again != s.result || FlagsText(flags) != FlagsText(s.flags)) fuzz::Fail(data, size, "step %zu differs when redone", i);
    // The union is built from the redone flags, which have just been matched with the step's own.
    together.inexact |= flags.inexact;
    together.underflow |= flags.underflow;
    together.overflow |= flags.overflow;
    together.invalid |= flags.invalid;
    together.divideByZero |= flags.divideByZero;
  }
  if (FlagsText(together) != FlagsText(e.flags)) fuzz::Fail(data, size, "the flags are not the steps' union");
}

}  // namespace

// Each selector byte is reduced by a remainder, so every value picks something valid. Example: 07
// 0B 13 gives format index 1, direction index 1 and 19 % 10 = 9, an expression.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const FormatId id = cases::kAllFormats[data[0] % 6];
  const Rounding r = cases::kAllDirections[data[1] % 5];
  const int what = data[2] % 10;
  if (what == 9) CheckExpression(data, size, id, r);
  else CheckOperation(data, size, id, r, what);
  return 0;
}
