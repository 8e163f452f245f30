// The expression reader (recursive descent, with a depth bound so that no
// text can exhaust the stack), the evaluation by the library's operations,
// and the exact side: every value as a fraction num / den * 2^exp2 of big
// integers, for the exact result of each step and of the whole expression.
#include "expression.h"

#include <algorithm>
#include <string>

#include "big_int.h"
#include "binary_value.h"
#include "logarithms.h"

namespace inspect {

namespace {

// value = (-1)^negative * num / den * 2^exp2, den > 0.
struct Rational {
  bool negative = false;
  BigInt num;
  BigInt den = BigInt(uint64_t{1});
  int64_t exp2 = 0;
};

// Past this many bits a fraction is not worth carrying (a long product of
// huge literals); the whole expression's exact value is then not shown.
constexpr int64_t kMostBits = 1 << 20;

bool IsOne(const BigInt& x) { return BigInt::Compare(x, BigInt(uint64_t{1})) == 0; }

bool TooBig(const Rational& r) { return r.num.BitLength() + r.den.BitLength() > kMostBits; }

bool FromPattern(const Format& format, Pattern pattern, Rational* r) {
  BinaryValue value;
  if (!DecodeFinite(format, pattern, &value)) return false;
  r->negative = value.negative;
  r->num = BigInt(value.significand);
  r->den = BigInt(uint64_t{1});
  r->exp2 = value.exponent;
  return true;
}

// A literal's own value; false for an infinity, a NaN or an exponent too far out to carry.
bool FromText(const NumberText& text, Rational* r) {
  if (text.kind != NumberText::Kind::kFinite) return false;
  if (text.digits.size() > 100000 || text.exponent > 100000 || text.exponent < -100000) return false;
  r->negative = text.negative;
  r->den = BigInt(uint64_t{1});
  r->exp2 = 0;
  if (text.hex) {
    r->num = BigIntFromHex(text.digits);
    r->exp2 = text.exponent;
  } else {
    r->num = BigInt::FromDecimal(text.digits);
    if (text.exponent >= 0) {
      r->num.MultiplyPow10(static_cast<uint64_t>(text.exponent));
    } else {
      r->den.MultiplyPow5(static_cast<uint64_t>(-text.exponent));
      r->exp2 = text.exponent;
    }
  }
  return !TooBig(*r);
}

Rational Negated(Rational r) {
  r.negative = !r.negative;
  return r;
}

Rational Sum(const Rational& a, const Rational& b) {
  const int64_t low = std::min(a.exp2, b.exp2);
  BigInt x = a.num, y = b.num;
  Rational sum;
  if (BigInt::Compare(a.den, b.den) == 0) {
    sum.den = a.den;
  } else {
    x = BigInt::Multiply(x, b.den);
    y = BigInt::Multiply(y, a.den);
    sum.den = BigInt::Multiply(a.den, b.den);
  }
  x.ShiftLeft(static_cast<uint64_t>(a.exp2 - low));
  y.ShiftLeft(static_cast<uint64_t>(b.exp2 - low));
  sum.exp2 = low;
  if (a.negative == b.negative) {
    sum.negative = a.negative;
    x.Add(y);
    sum.num = x;
  } else if (BigInt::Compare(x, y) >= 0) {
    sum.negative = a.negative;
    x.Subtract(y);
    sum.num = x;
  } else {
    sum.negative = b.negative;
    y.Subtract(x);
    sum.num = y;
  }
  return sum;
}

Rational Product(const Rational& a, const Rational& b) {
  Rational p;
  p.negative = a.negative != b.negative;
  p.num = BigInt::Multiply(a.num, b.num);
  p.den = IsOne(a.den) ? b.den : IsOne(b.den) ? a.den : BigInt::Multiply(a.den, b.den);
  p.exp2 = a.exp2 + b.exp2;
  return p;
}

// a / b; false for b = 0.
bool Quotient(const Rational& a, const Rational& b, Rational* q) {
  if (b.num.IsZero()) return false;
  q->negative = a.negative != b.negative;
  q->num = IsOne(b.den) ? a.num : BigInt::Multiply(a.num, b.den);
  q->den = IsOne(a.den) ? b.num : BigInt::Multiply(a.den, b.num);
  q->exp2 = a.exp2 - b.exp2;
  return true;
}

// sqrt(a) to about 512 significant bits, cut toward zero; false for a < 0.
// sqrt(num / den * 2^e) = sqrt(num * den * 2^(e + s)) / den * 2^(-s / 2).
bool Root(const Rational& a, Rational* r) {
  if (a.num.IsZero()) {
    *r = a;
    return true;
  }
  if (a.negative) return false;
  BigInt radicand = BigInt::Multiply(a.num, a.den);
  int64_t shift = std::max<int64_t>(0, 1024 - radicand.BitLength());
  if (((a.exp2 - shift) & 1) != 0) ++shift;
  radicand.ShiftLeft(static_cast<uint64_t>(shift));
  r->negative = false;
  r->num = BigInt::SquareRootFloor(radicand);
  r->den = a.den;
  r->exp2 = (a.exp2 - shift) / 2;
  return true;
}

// The value to `digits` significant digits, rounded to nearest (ties to
// even), trailing zeros dropped; complete when no digit was lost. A value
// whose denominator is one is written out in full.
StepDecimal ToDecimal(const Rational& r) {
  StepDecimal out;
  out.known = true;
  out.value.negative = r.negative;
  if (r.num.IsZero()) {
    out.complete = true;
    out.value.negative = false;  // an exact zero has no sign
    out.value.digits = "0";
    return out;
  }
  if (IsOne(r.den)) {
    BigInt n = r.num;
    int64_t exponent10 = 0;
    if (r.exp2 >= 0) {
      n.ShiftLeft(static_cast<uint64_t>(r.exp2));
    } else {
      n.MultiplyPow5(static_cast<uint64_t>(-r.exp2));  // n * 2^e = n * 5^-e / 10^-e
      exponent10 = r.exp2;
    }
    out.complete = true;
    out.value.digits = n.ToDecimal();
    out.value.exponent = exponent10 + static_cast<int64_t>(out.value.digits.size()) - 1;
    while (out.value.digits.size() > 1 && out.value.digits.back() == '0') out.value.digits.pop_back();
    return out;
  }
  // q = floor(N * 10^k / D) with one digit more than wanted, the rest as a
  // final sticky digit, then one rounding of the digits.
  BigInt n = r.num, d = r.den;
  if (r.exp2 >= 0) n.ShiftLeft(static_cast<uint64_t>(r.exp2));
  else d.ShiftLeft(static_cast<uint64_t>(-r.exp2));
  // log10(N / D) lies within one of (bits(N) - bits(D)) * log10(2); a k
  // too large by one only makes q a digit longer.
  const int64_t log10 = numeric::EstimateFloorLog10Pow2(n.BitLength() - d.BitLength());
  int64_t k = kExpressionDigits + 1 - log10;
  BigInt q, rest;
  for (int attempt = 0; attempt < 3; ++attempt) {
    BigInt scaledN = n, scaledD = d;
    if (k >= 0) scaledN.MultiplyPow10(static_cast<uint64_t>(k));
    else scaledD.MultiplyPow10(static_cast<uint64_t>(-k));
    BigInt::Divide(scaledN, scaledD, &q, &rest);
    const int64_t length = static_cast<int64_t>(q.ToDecimal().size());
    if (length >= kExpressionDigits + 1) break;
    k += kExpressionDigits + 1 - length;
  }
  Decimal digits;
  digits.negative = r.negative;
  digits.digits = q.ToDecimal();
  digits.exponent = static_cast<int64_t>(digits.digits.size()) - 1 - k;
  while (rest.IsZero() && digits.digits.size() > 1 && digits.digits.back() == '0') digits.digits.pop_back();
  out.complete = rest.IsZero() && static_cast<int>(digits.digits.size()) <= kExpressionDigits;
  if (!rest.IsZero()) digits.digits += '1';  // below the kept digits: only "more than nothing" counts
  out.value = static_cast<int>(digits.digits.size()) > kExpressionDigits
                  ? RoundDecimalDigits(digits, kExpressionDigits, Rounding::kNearestEven)
                  : digits;
  while (out.value.digits.size() > 1 && out.value.digits.back() == '0') out.value.digits.pop_back();
  return out;
}

// A value known only to many digits (a root), cut to kExpressionDigits.
StepDecimal Approximate(StepDecimal d) {
  d.complete = false;
  if (d.known && static_cast<int>(d.value.digits.size()) > kExpressionDigits) {
    d.value = RoundDecimalDigits(d.value, kExpressionDigits, Rounding::kNearestEven);
    while (d.value.digits.size() > 1 && d.value.digits.back() == '0') d.value.digits.pop_back();
  }
  return d;
}

// The fraction rounded into the format in the direction.
Pattern RoundRational(const Format& format, const Rational& r, Rounding rounding) {
  if (r.num.IsZero()) return PackZero(format, r.negative);
  BigInt n = r.num;
  const int64_t shift = std::max<int64_t>(0, format.precision + 3 + r.den.BitLength() - n.BitLength());
  n.ShiftLeft(static_cast<uint64_t>(shift));
  BigInt q, rest;
  BigInt::Divide(n, r.den, &q, &rest);
  bool sticky = false;
  int64_t cut = 0;
  BinaryValue value;
  value.negative = r.negative;
  value.significand = q.TopBits(128, &sticky, &cut);
  value.exponent = r.exp2 - shift + cut;
  value.sticky = sticky || !rest.IsZero();
  return RoundBinaryValue(format, value, rounding, nullptr);
}

// (result - exact) in ulps of result, for a finite result.
StepDecimal UlpsOff(const Format& format, Pattern result, const Rational& exact) {
  Rational rounded;
  if (!FromPattern(format, result, &rounded)) return StepDecimal();
  Rational difference = Sum(rounded, Negated(exact));
  difference.exp2 -= UlpExponent(format, result);
  return ToDecimal(difference);
}

// One node of the whole expression's exact value.
struct Whole {
  bool known = false;
  bool exact = true;
  Rational value;
};

class Evaluator {
 public:
  Evaluator(std::string_view text, const Format& format, Rounding rounding, Evaluation* out)
      : text_(text), format_(format), rounding_(rounding), out_(out) {}

  void Run() {
    SkipSpace();
    if (at_ == text_.size()) return Fail(ExpressionError::kEmpty, at_);
    Whole whole;
    Expression(&whole);
    if (failed_) return;
    if (at_ != text_.size()) return Fail(ExpressionError::kUnexpected, at_);
    if (!whole.known) return;
    out_->wholeKnown = true;
    out_->wholeExact = whole.exact;
    out_->whole = whole.exact ? ToDecimal(whole.value) : Approximate(ToDecimal(whole.value));
    out_->nearest = RoundRational(format_, whole.value, Rounding::kNearestEven);
    Rational n, result;
    if (FromPattern(format_, out_->nearest, &n) && FromPattern(format_, out_->steps.back().result, &result)) {
      Rational difference = Sum(result, Negated(n));
      difference.exp2 -= UlpExponent(format_, out_->nearest);
      out_->ulpsFromNearest = ToDecimal(difference);
    }
  }

 private:
  void Fail(ExpressionError error, size_t offset) {
    if (failed_) return;
    if (error == ExpressionError::kUnexpected && offset == text_.size()) error = ExpressionError::kEnd;
    failed_ = true;
    out_->error = error;
    out_->errorOffset = offset;
    out_->steps.clear();
  }

  void SkipSpace() {
    while (at_ < text_.size() && IsSpaceByte(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Peek(char c) {
    SkipSpace();
    return at_ < text_.size() && text_[at_] == c;
  }

  // Adds a step from its operands; the exact result of the operation on the
  // operands' values and the error of the rounding go with it.
  int AddStep(ExpressionStep::Kind kind, size_t begin, const int* operands, int count) {
    ExpressionStep step;
    step.kind = kind;
    step.begin = begin;
    step.end = at_;
    // A step ends with its last operand, not with the white space read after it.
    while (step.end > begin && IsSpaceByte(static_cast<unsigned char>(text_[step.end - 1]))) --step.end;
    Pattern x[3];
    Rational v[3];
    bool finite = true;
    for (int i = 0; i < count; ++i) {
      step.operands[i] = operands[i];
      x[i] = out_->steps[static_cast<size_t>(operands[i])].result;
      finite = FromPattern(format_, x[i], &v[i]) && finite;
    }
    Rational exact;
    bool exactKnown = finite;
    switch (kind) {
      case ExpressionStep::Kind::kNegate:
        // The sign bit flipped, NaNs included, as x86 negates.
        step.result = x[0];
        step.result.high ^= PowerOfTwo(FormatWidthBits(format_) - 1).high;
        step.result.low ^= PowerOfTwo(FormatWidthBits(format_) - 1).low;
        if (finite) exact = Negated(v[0]);
        break;
      case ExpressionStep::Kind::kAdd:
        step.result = Add(format_, x[0], x[1], rounding_, &step.flags);
        if (finite) exact = Sum(v[0], v[1]);
        break;
      case ExpressionStep::Kind::kSubtract:
        step.result = Subtract(format_, x[0], x[1], rounding_, &step.flags);
        if (finite) exact = Sum(v[0], Negated(v[1]));
        break;
      case ExpressionStep::Kind::kMultiply:
        step.result = Multiply(format_, x[0], x[1], rounding_, &step.flags);
        if (finite) exact = Product(v[0], v[1]);
        break;
      case ExpressionStep::Kind::kDivide:
        step.result = Divide(format_, x[0], x[1], rounding_, &step.flags);
        exactKnown = finite && Quotient(v[0], v[1], &exact);
        break;
      case ExpressionStep::Kind::kFusedMultiplyAdd:
        step.result = FusedMultiplyAdd(format_, x[0], x[1], x[2], rounding_, &step.flags);
        if (finite) exact = Sum(Product(v[0], v[1]), v[2]);
        break;
      case ExpressionStep::Kind::kSquareRoot:
        step.result = SquareRoot(format_, x[0], rounding_, &step.flags);
        exactKnown = finite && Root(v[0], &exact);
        break;
      default: break;
    }
    if (exactKnown) {
      step.exact = ToDecimal(exact);
      step.errorUlps = UlpsOff(format_, step.result, exact);
      if (kind == ExpressionStep::Kind::kSquareRoot) {
        step.exact = Approximate(step.exact);
        step.errorUlps = Approximate(step.errorUlps);
      }
    }
    return Push(std::move(step));
  }

  int Push(ExpressionStep step) {
    Merge(step.flags);
    out_->steps.push_back(std::move(step));
    return static_cast<int>(out_->steps.size()) - 1;
  }

  void Merge(const Flags& f) {
    out_->flags.inexact |= f.inexact;
    out_->flags.underflow |= f.underflow;
    out_->flags.overflow |= f.overflow;
    out_->flags.divideByZero |= f.divideByZero;
    out_->flags.invalid |= f.invalid;
  }

  // The whole expression's exact node for an operation.
  static Whole Combine(ExpressionStep::Kind kind, const Whole* w, int count) {
    Whole out;
    for (int i = 0; i < count; ++i) {
      if (!w[i].known) return out;
      out.exact = out.exact && w[i].exact;
    }
    out.known = true;
    switch (kind) {
      case ExpressionStep::Kind::kNegate: out.value = Negated(w[0].value); break;
      case ExpressionStep::Kind::kAdd: out.value = Sum(w[0].value, w[1].value); break;
      case ExpressionStep::Kind::kSubtract: out.value = Sum(w[0].value, Negated(w[1].value)); break;
      case ExpressionStep::Kind::kMultiply: out.value = Product(w[0].value, w[1].value); break;
      case ExpressionStep::Kind::kDivide: out.known = Quotient(w[0].value, w[1].value, &out.value); break;
      case ExpressionStep::Kind::kFusedMultiplyAdd:
        out.value = Sum(Product(w[0].value, w[1].value), w[2].value);
        break;
      case ExpressionStep::Kind::kSquareRoot:
        out.known = Root(w[0].value, &out.value);
        out.exact = false;
        break;
      default: break;
    }
    if (out.known && TooBig(out.value)) out.known = false;
    return out;
  }

  int Operation(ExpressionStep::Kind kind, size_t begin, const int* operands, const Whole* wholes, int count,
                Whole* whole) {
    *whole = Combine(kind, wholes, count);
    return AddStep(kind, begin, operands, count);
  }

  // A run of operands of one level joined by its two operators, left to
  // right: next reads each operand (a term of a sum, a factor of a product).
  int Chain(Whole* whole, int (Evaluator::*next)(Whole*), char first, ExpressionStep::Kind firstKind, char second,
            ExpressionStep::Kind secondKind) {
    SkipSpace();
    const size_t begin = at_;
    int left = (this->*next)(whole);
    while (!failed_ && (Peek(first) || Peek(second))) {
      const ExpressionStep::Kind kind = text_[at_] == first ? firstKind : secondKind;
      ++at_;
      Whole w[2] = {*whole, Whole()};
      const int right = (this->*next)(&w[1]);
      if (failed_) return -1;
      const int operands[2] = {left, right};
      left = Operation(kind, begin, operands, w, 2, whole);
    }
    return left;
  }

  int Expression(Whole* whole) {
    return Chain(whole, &Evaluator::Term, '+', ExpressionStep::Kind::kAdd, '-', ExpressionStep::Kind::kSubtract);
  }

  int Term(Whole* whole) {
    return Chain(whole, &Evaluator::Unary, '*', ExpressionStep::Kind::kMultiply, '/', ExpressionStep::Kind::kDivide);
  }

  // Every nesting (a sign, a parenthesis, a call) goes through here.
  // where: the byte that opens the level (the sign or the '(').
  bool Deeper(size_t where) {
    if (++depth_ > kMaxExpressionDepth) {
      Fail(ExpressionError::kTooDeep, where);
      return false;
    }
    return true;
  }

  int Unary(Whole* whole) {
    SkipSpace();
    if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) {
      const size_t begin = at_;
      const bool minus = text_[at_] == '-';
      ++at_;
      if (!Deeper(begin)) return -1;
      Whole inner;
      const int operand = Unary(&inner);
      --depth_;
      if (failed_) return -1;
      if (!minus) {
        *whole = inner;
        return operand;
      }
      return Operation(ExpressionStep::Kind::kNegate, begin, &operand, &inner, 1, whole);
    }
    return Primary(whole);
  }

  static bool IsNameByte(char c, bool first) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && IsDigitByte(static_cast<unsigned char>(c)));
  }

  // After a '(' already read: the expression and its ')'.
  int Parenthesized(size_t open, Whole* whole) {
    if (!Deeper(open)) return -1;
    const int inner = Expression(whole);
    --depth_;
    if (failed_) return -1;
    if (!Peek(')')) {
      Fail(at_ == text_.size() ? ExpressionError::kMissingClose : ExpressionError::kUnexpected,
           at_ == text_.size() ? open : at_);
      return -1;
    }
    ++at_;
    return inner;
  }

  // "fma(" or "sqrt(" already read: count arguments separated by commas, then ')'.
  int Call(ExpressionStep::Kind kind, size_t begin, size_t open, int count, Whole* whole) {
    if (!Deeper(open)) return -1;
    int operands[3];
    Whole w[3];
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        if (!Peek(',')) {
          Fail(at_ == text_.size() ? ExpressionError::kMissingClose : ExpressionError::kUnexpected,
               at_ == text_.size() ? open : at_);
          return -1;
        }
        ++at_;
      }
      operands[i] = Expression(&w[i]);
      if (failed_) return -1;
    }
    --depth_;
    if (!Peek(')')) {
      Fail(at_ == text_.size() ? ExpressionError::kMissingClose : ExpressionError::kUnexpected,
           at_ == text_.size() ? open : at_);
      return -1;
    }
    ++at_;
    return Operation(kind, begin, operands, w, count, whole);
  }

  int Primary(Whole* whole) {
    SkipSpace();
    if (at_ == text_.size()) {
      Fail(ExpressionError::kUnexpected, at_);
      return -1;
    }
    const size_t begin = at_;
    const char c = text_[at_];
    if (c == '(') {
      ++at_;
      return Parenthesized(begin, whole);
    }
    if (IsDigitByte(static_cast<unsigned char>(c)) || c == '.') return Literal(begin, whole);
    if (!IsNameByte(c, true)) {
      Fail(ExpressionError::kUnexpected, at_);
      return -1;
    }
    size_t end = at_;
    while (end < text_.size() && IsNameByte(text_[end], end == at_)) ++end;
    const std::string_view name = text_.substr(at_, end - at_);
    size_t after = end;
    while (after < text_.size() && IsSpaceByte(static_cast<unsigned char>(text_[after]))) ++after;
    const bool call = after < text_.size() && text_[after] == '(';
    if (call && (name == "fma" || name == "sqrt")) {
      at_ = after + 1;
      return name == "fma" ? Call(ExpressionStep::Kind::kFusedMultiplyAdd, begin, after, 3, whole)
                           : Call(ExpressionStep::Kind::kSquareRoot, begin, after, 1, whole);
    }
    if (after < text_.size() && text_[after] == ':') {
      const Format* written = FindFormat(name);
      if (written == nullptr) {
        Fail(ExpressionError::kUnknownName, begin);
        return -1;
      }
      at_ = after + 1;
      return PatternLiteral(begin, *written, whole);
    }
    return Literal(begin, whole);
  }

  // FORMAT:HEX, the hex digits (with the separators ReadPatternHex takes
  // but white space) up to the next byte that cannot belong to them.
  int PatternLiteral(size_t begin, const Format& written, Whole* whole) {
    SkipSpace();
    const size_t start = at_;
    size_t end = at_;
    while (end < text_.size()) {
      const char c = text_[end];
      const bool hex = HexDigitValue(static_cast<unsigned char>(c)) >= 0 || c == '_' || c == '\'' || c == 'x' || c == 'X';
      if (!hex) break;
      ++end;
    }
    if (end == start) {
      Fail(ExpressionError::kBadPattern, start);
      return -1;
    }
    const PatternResult read = ReadPatternHex(text_.substr(start, end - start), written);
    if (read.error != ReadError::kNone) {
      Fail(ExpressionError::kBadPattern, start + read.stop);
      return -1;
    }
    at_ = end;
    ExpressionStep step;
    step.kind = ExpressionStep::Kind::kPattern;
    step.begin = begin;
    step.end = end;
    step.written = &written;
    step.writtenPattern = read.pattern;
    step.result = ConvertPattern(written, read.pattern, format_, rounding_, &step.flags);
    Rational value;
    if (FromPattern(written, read.pattern, &value)) {
      step.exact = ToDecimal(value);
      step.errorUlps = UlpsOff(format_, step.result, value);
      whole->known = true;
      whole->value = value;
    }
    return Push(std::move(step));
  }

  // A number: the bytes of a name or a number, with a sign after an
  // exponent letter ('e' of a decimal, 'p' of a hex float).
  int Literal(size_t begin, Whole* whole) {
    size_t end = at_;
    const bool hex = end + 1 < text_.size() && text_[end] == '0' && (text_[end + 1] == 'x' || text_[end + 1] == 'X');
    while (end < text_.size()) {
      const char c = text_[end];
      if (IsNameByte(c, false) || c == '.' || c == '#') {
        ++end;
      } else if ((c == '+' || c == '-') && end > at_) {
        const char before = text_[end - 1];
        const bool exponent = hex ? (before == 'p' || before == 'P') : (before == 'e' || before == 'E');
        if (!exponent) break;
        ++end;
      } else if (c == '(' && end > at_ && (text_[end - 1] == 'n' || text_[end - 1] == 'N')) {
        // nan(...): its payload up to the ')'.
        const size_t close = text_.find(')', end);
        end = close == std::string_view::npos ? text_.size() : close + 1;
      } else {
        break;
      }
    }
    const std::string_view token = text_.substr(at_, end - at_);
    ReadResult read = ReadNumber(token, format_, rounding_);
    if (read.error != ReadError::kNone) {
      const bool name = IsNameByte(token[0], true);
      Fail(name && read.error == ReadError::kNotANumber ? ExpressionError::kUnknownName : ExpressionError::kBadNumber,
           at_ + (name ? 0 : read.stop));
      return -1;
    }
    at_ = end;
    ExpressionStep step;
    step.kind = ExpressionStep::Kind::kLiteral;
    step.begin = begin;
    step.end = end;
    step.result = read.pattern;
    step.flags = read.flags;
    if (read.number.kind == NumberText::Kind::kFinite) {
      const ReadingError error = ErrorOfReading(read.number, format_, read.pattern);
      if (!error.ulps.digits.empty()) {
        step.errorUlps.known = true;
        step.errorUlps.complete = error.exact;
        step.errorUlps.value = error.ulps;
      }
      Rational value;
      if (FromText(read.number, &value)) {
        step.exact = ToDecimal(value);
        whole->known = true;
        whole->value = value;
      }
    }
    step.literal = std::move(read.number);
    return Push(std::move(step));
  }

  std::string_view text_;
  const Format& format_;
  Rounding rounding_;
  Evaluation* out_;
  size_t at_ = 0;
  int depth_ = 0;
  bool failed_ = false;
};

const char* const kErrorNames[] = {"",           "empty",      "unexpected",   "missing-close", "too-deep",
                                   "bad-number", "unknown-name", "bad-pattern", "end"};
const char* const kStepNames[] = {"literal", "pattern", "neg", "add", "sub", "mul", "div", "fma", "sqrt"};

}  // namespace

const char* ExpressionErrorName(ExpressionError error) { return kErrorNames[static_cast<int>(error)]; }
const char* ExpressionStepName(ExpressionStep::Kind kind) { return kStepNames[static_cast<int>(kind)]; }

Evaluation EvaluateExpression(std::string_view text, const Format& format, Rounding rounding) {
  Evaluation evaluation;
  Evaluator(text, format, rounding, &evaluation).Run();
  return evaluation;
}

}  // namespace inspect
