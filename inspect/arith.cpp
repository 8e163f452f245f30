// The IEEE operations. Every operand is taken apart into an exact value
// (sign, integer magnitude, power of two); the operation is done exactly in
// integers, or, for a quotient or a root, to three bits past the precision
// with the rest summed up as a sticky flag; then the one rounding of the
// library (RoundBinaryValue) makes the pattern and the flags. Specials (zeros,
// infinities, NaNs) are settled first by the tables below.
#include <algorithm>

#include "big_int.h"
#include "binary_value.h"
#include "inspect.h"

namespace inspect {

namespace {

// (magnitude + f) * 2^exponent with 0 < f < 1 when sticky, as BinaryValue,
// but of any length.
struct Exact {
  bool negative = false;
  BigInt magnitude;
  int64_t exponent = 0;
  bool sticky = false;
};

enum class Kind { kFinite, kInfinity, kNaN };

struct Operand {
  Pattern pattern;
  Kind kind = Kind::kFinite;
  bool negative = false;
  bool signalling = false;  // a signalling NaN, or an x87 encoding the hardware refuses
  bool refused = false;     // x87: pseudo-NaN, pseudo-infinity, unnormal
  UInt128 significand;      // finite: the value is significand * 2^exponent
  int64_t exponent = 0;
  bool IsZero() const { return kind == Kind::kFinite && inspect::IsZero(significand); }
};

Operand Decode(const Format& format, Pattern pattern) {
  Operand op;
  op.pattern = pattern;
  BinaryValue value;
  // Finite values, nearly every operand, straight from the bits; x87
  // unnormals (a biased exponent with the integer bit clear) are refused.
  if (DecodeFinite(format, pattern, &value) &&
      !(format.explicitIntegerBit && (pattern.high & 0x7FFF) != 0 && (pattern.low >> 63) == 0)) {
    op.negative = value.negative;
    op.significand = value.significand;
    op.exponent = value.exponent;
    return op;
  }
  const Fields fields = DescribeFields(format, pattern);
  op.negative = fields.negative;
  switch (fields.numberClass) {
    case NumberClass::kInfinity: op.kind = Kind::kInfinity; return op;
    case NumberClass::kQuietNaN: op.kind = Kind::kNaN; return op;
    case NumberClass::kSignallingNaN: op.kind = Kind::kNaN; op.signalling = true; return op;
    case NumberClass::kPseudoNaN:
    case NumberClass::kPseudoInfinity:
    case NumberClass::kUnnormal:
      op.kind = Kind::kNaN;
      op.signalling = true;
      op.refused = true;
      return op;
    default: break;
  }
  return op;  // not reached: every finite pattern was taken above
}

Exact ToExact(const Operand& op) {
  Exact x;
  x.negative = op.negative;
  x.magnitude = BigInt(op.significand);
  x.exponent = op.exponent;
  return x;
}

void Merge(const Flags& raised, Flags* flags) {
  flags->inexact |= raised.inexact;
  flags->underflow |= raised.underflow;
  flags->overflow |= raised.overflow;
  flags->invalid |= raised.invalid;
  flags->divideByZero |= raised.divideByZero;
}

// Rounds an exact value: its top 128 bits go to the rounding core with the
// rest folded into sticky. A sticky value must have precision + 2 bits or more.
Pattern Round(const Format& format, const Exact& x, Rounding rounding, Flags* flags) {
  bool sticky = false;
  int64_t shift = 0;
  BinaryValue value;
  value.negative = x.negative;
  value.significand = x.magnitude.TopBits(128, &sticky, &shift);
  value.exponent = x.exponent + shift;
  value.sticky = sticky || x.sticky;
  Flags raised;
  const Pattern result = RoundBinaryValue(format, value, rounding, &raised);
  Merge(raised, flags);
  return result;
}

// A finite operand's value as a pattern of its format: itself, but for an
// x87 pseudo-denormal, which comes out as the normal of its value.
Pattern Canonical(const Format& format, const Operand& op, Flags* flags) {
  BinaryValue value;
  value.negative = op.negative;
  value.significand = op.significand;
  value.exponent = op.exponent;
  Flags raised;
  const Pattern result = RoundBinaryValue(format, value, Rounding::kNearestEven, &raised);
  Merge(raised, flags);
  return result;
}

Pattern Negate(const Format& format, Pattern pattern) {
  const UInt128 sign = PowerOfTwo(FormatWidthBits(format) - 1);
  pattern.high ^= sign.high;
  pattern.low ^= sign.low;
  return pattern;
}

Pattern Quieted(const Format& format, Pattern pattern) {
  const UInt128 quiet = PowerOfTwo(FormatFractionBits(format) - 1);
  pattern.high |= quiet.high;
  pattern.low |= quiet.low;
  return pattern;
}

Pattern DefaultNaN(const Format& format) { return PackNaN(format, true, true, UInt128{}); }

// The stored significand of a NaN, quiet bit included, for x87's choice.
UInt128 NaNSignificand(const Format& format, Pattern pattern) {
  return LowBits(pattern, FormatFractionBits(format));
}

// If an operand is a NaN, the NaN that comes out (and invalid for a
// signalling one); false when none is.
bool PropagateNaN(const Format& format, const Operand* ops, int count, Flags* flags, Pattern* result) {
  const Operand* chosen = nullptr;
  bool refused = false;
  for (int i = 0; i < count; ++i) {
    const Operand& op = ops[i];
    if (op.kind != Kind::kNaN) continue;
    flags->invalid |= op.signalling;
    refused |= op.refused;
    if (chosen == nullptr) {
      chosen = &op;
    } else if (format.explicitIntegerBit) {
      // x87: a quiet NaN over a signalling one, then the larger significand.
      const bool better = chosen->signalling != op.signalling
                              ? chosen->signalling
                              : NaNSignificand(format, chosen->pattern) < NaNSignificand(format, op.pattern);
      if (better) chosen = &op;
    }
  }
  if (chosen == nullptr) return false;
  *result = refused && format.explicitIntegerBit ? DefaultNaN(format) : Quieted(format, chosen->pattern);
  return true;
}

Pattern Invalid(const Format& format, Flags* flags) {
  flags->invalid = true;
  return DefaultNaN(format);
}

// The sign of an exact zero sum of operands of opposite signs (or of two
// zeros of opposite signs): -0 when rounding down, +0 otherwise.
bool ZeroSumNegative(Rounding rounding) { return rounding == Rounding::kDown; }

int64_t Top(const Exact& x) { return x.exponent + x.magnitude.BitLength(); }

// x + y exactly for non-zero x and y, or, when y lies below a quarter of
// x's last place, x's bits with two more places and y summed up as sticky.
// The result may be zero (then its sign is the caller's to choose).
Exact AddExact(Exact x, Exact y, int precision) {
  if (Top(x) < Top(y)) std::swap(x, y);
  const int64_t missing = precision + 3 - x.magnitude.BitLength();
  if (missing > 0) {
    x.magnitude.ShiftLeft(static_cast<uint64_t>(missing));
    x.exponent -= missing;
  }
  if (Top(y) < x.exponent - 2) {
    x.magnitude.ShiftLeft(2);
    x.exponent -= 2;
    // x - y = (x - 1) + (1 - y) with 0 < 1 - y < 1 in units of the last place.
    if (x.negative != y.negative) x.magnitude.Subtract(BigInt(uint64_t{1}));
    x.sticky = true;
    return x;
  }
  const int64_t low = std::min(x.exponent, y.exponent);
  x.magnitude.ShiftLeft(static_cast<uint64_t>(x.exponent - low));
  y.magnitude.ShiftLeft(static_cast<uint64_t>(y.exponent - low));
  Exact sum;
  sum.exponent = low;
  if (x.negative == y.negative) {
    sum.negative = x.negative;
    sum.magnitude = x.magnitude;
    sum.magnitude.Add(y.magnitude);
  } else if (BigInt::Compare(x.magnitude, y.magnitude) >= 0) {
    sum.negative = x.negative;
    sum.magnitude = x.magnitude;
    sum.magnitude.Subtract(y.magnitude);
  } else {
    sum.negative = y.negative;
    sum.magnitude = y.magnitude;
    sum.magnitude.Subtract(x.magnitude);
  }
  return sum;
}

// x + y for non-zero significands of at most 126 bits, in 128 bits: both
// are lifted so that the larger's top bit is bit 125, the smaller shifted
// into place with the bits it loses folded into its lowest bit (they lie far
// below any rounding position: a loss means the two differ by more than two
// places, so the sum keeps its top within one bit of bit 125). The result
// may be zero.
BinaryValue AddJammed(bool xNegative, UInt128 x, int64_t xExponent, bool yNegative, UInt128 y, int64_t yExponent) {
  int64_t xTop = xExponent + BitLength(x), yTop = yExponent + BitLength(y);
  if (xTop < yTop) {
    std::swap(x, y);
    std::swap(xNegative, yNegative);
    std::swap(xExponent, yExponent);
    std::swap(xTop, yTop);
  }
  const int xLift = 126 - BitLength(x);
  x = ShiftLeft(x, xLift);
  const int64_t low = xExponent - xLift;  // weight of bit 0 of both
  // y's bit 0 moves to weight low: lift it, then cut what falls below.
  const int yLift = 126 - BitLength(y);
  y = ShiftLeft(y, yLift);
  const int64_t cut = low - (yExponent - yLift);  // >= 0 as y's top is not above x's
  if (cut >= 128) {
    y = UInt128{0, 1};
  } else if (cut > 0) {
    const bool lost = !IsZero(LowBits(y, static_cast<int>(cut)));
    y = ShiftRight(y, static_cast<int>(cut));
    y.low |= lost ? 1 : 0;
  }
  BinaryValue sum;
  sum.exponent = low;
  if (xNegative == yNegative) {
    sum.negative = xNegative;
    sum.significand = Add(x, y);
  } else if (y < x) {
    sum.negative = xNegative;
    sum.significand = Subtract(x, y);
  } else {
    sum.negative = yNegative;
    sum.significand = Subtract(y, x);
  }
  return sum;
}

// x + y for finite x and y given exactly (either may be zero), rounded.
Pattern AddFinite(const Format& format, const Exact& x, const Exact& y, Rounding rounding, Flags* flags) {
  const bool xZero = x.magnitude.IsZero();
  const bool yZero = y.magnitude.IsZero();
  if (xZero && yZero) {
    const bool negative = x.negative == y.negative ? x.negative : ZeroSumNegative(rounding);
    return PackZero(format, negative);
  }
  if (xZero) return Round(format, y, rounding, flags);
  if (yZero) return Round(format, x, rounding, flags);
  Exact sum = AddExact(x, y, format.precision);
  if (sum.magnitude.IsZero() && !sum.sticky) return PackZero(format, ZeroSumNegative(rounding));
  return Round(format, sum, rounding, flags);
}

Pattern AddSigned(const Format& format, Pattern a, Pattern b, bool subtract, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else {
    const bool bNegative = ops[1].negative != subtract;
    if (ops[0].kind == Kind::kInfinity || ops[1].kind == Kind::kInfinity) {
      if (ops[0].kind == Kind::kInfinity && ops[1].kind == Kind::kInfinity && ops[0].negative != bNegative) {
        result = Invalid(format, &raised);
      } else {
        result = PackInfinity(format, ops[0].kind == Kind::kInfinity ? ops[0].negative : bNegative);
      }
    } else if (!ops[0].IsZero() && !ops[1].IsZero()) {
      const BinaryValue sum = AddJammed(ops[0].negative, ops[0].significand, ops[0].exponent, bNegative,
                                        ops[1].significand, ops[1].exponent);
      result = IsZero(sum.significand) ? PackZero(format, ZeroSumNegative(rounding))
                                       : RoundBinaryValue(format, sum, rounding, &raised);
    } else if (ops[0].IsZero() && ops[1].IsZero()) {
      result = PackZero(format, ops[0].negative == bNegative ? bNegative : ZeroSumNegative(rounding));
    } else {
      result = Canonical(format, ops[0].IsZero() ? ops[1] : ops[0], &raised);
      if (ops[0].IsZero() && bNegative != ops[1].negative) result = Negate(format, result);
    }
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

Exact MultiplyExact(const Operand& a, const Operand& b) {
  Exact product;
  product.negative = a.negative != b.negative;
  product.magnitude = BigInt::Multiply(BigInt(a.significand), BigInt(b.significand));
  product.exponent = a.exponent + b.exponent;
  return product;
}

}  // namespace

Pattern Add(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  return AddSigned(format, a, b, false, rounding, flags);
}

Pattern Subtract(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  return AddSigned(format, a, b, true, rounding, flags);
}

Pattern Multiply(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  const bool negative = ops[0].negative != ops[1].negative;
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else if (ops[0].kind == Kind::kInfinity || ops[1].kind == Kind::kInfinity) {
    result = ops[0].IsZero() || ops[1].IsZero() ? Invalid(format, &raised) : PackInfinity(format, negative);
  } else if (ops[0].IsZero() || ops[1].IsZero()) {
    result = PackZero(format, negative);
  } else if (format.precision <= 64) {
    BinaryValue product;
    product.negative = negative;
    product.significand = Multiply64x64(ops[0].significand.low, ops[1].significand.low);
    product.exponent = ops[0].exponent + ops[1].exponent;
    result = RoundBinaryValue(format, product, rounding, &raised);
  } else {
    result = Round(format, MultiplyExact(ops[0], ops[1]), rounding, &raised);
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern Divide(const Format& format, Pattern a, Pattern b, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  const bool negative = ops[0].negative != ops[1].negative;
  const bool aInfinite = ops[0].kind == Kind::kInfinity;
  const bool bInfinite = ops[1].kind == Kind::kInfinity;
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else if (aInfinite || bInfinite) {
    result = aInfinite && bInfinite ? Invalid(format, &raised)
             : aInfinite            ? PackInfinity(format, negative)
                                    : PackZero(format, negative);
  } else if (ops[1].IsZero()) {
    if (ops[0].IsZero()) {
      result = Invalid(format, &raised);
    } else {
      raised.divideByZero = true;
      result = PackInfinity(format, negative);
    }
  } else if (ops[0].IsZero()) {
    result = PackZero(format, negative);
#if defined(__SIZEOF_INT128__)
  } else if (format.precision <= 53) {
    // The dividend shifted to precision + 3 + the divisor's bits fits 128 bits.
    using Wide = unsigned __int128;
    const uint64_t divisor = ops[1].significand.low;
    const int shift = format.precision + 3 + BitLength(ops[1].significand) - BitLength(ops[0].significand);
    const Wide dividend = static_cast<Wide>(ops[0].significand.low) << (shift > 0 ? shift : 0);
    const Wide quotient = dividend / divisor;
    BinaryValue value;
    value.negative = negative;
    value.significand = UInt128{static_cast<uint64_t>(quotient >> 64), static_cast<uint64_t>(quotient)};
    value.exponent = ops[0].exponent - (shift > 0 ? shift : 0) - ops[1].exponent;
    value.sticky = dividend % divisor != 0;
    result = RoundBinaryValue(format, value, rounding, &raised);
#endif
  } else {
    // A quotient of precision + 3 bits or more, the remainder as sticky.
    const BigInt divisor(ops[1].significand);
    BigInt dividend(ops[0].significand);
    const int64_t shift =
        std::max<int64_t>(0, format.precision + 3 + divisor.BitLength() - dividend.BitLength());
    dividend.ShiftLeft(static_cast<uint64_t>(shift));
    Exact quotient;
    BigInt remainder;
    BigInt::Divide(dividend, divisor, &quotient.magnitude, &remainder);
    quotient.negative = negative;
    quotient.exponent = ops[0].exponent - shift - ops[1].exponent;
    quotient.sticky = !remainder.IsZero();
    result = Round(format, quotient, rounding, &raised);
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern FusedMultiplyAdd(const Format& format, Pattern a, Pattern b, Pattern c, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand ops[3] = {Decode(format, a), Decode(format, b), Decode(format, c)};
  const bool productNegative = ops[0].negative != ops[1].negative;
  const bool productInfinite = ops[0].kind == Kind::kInfinity || ops[1].kind == Kind::kInfinity;
  Pattern result;
  if (PropagateNaN(format, ops, 3, &raised, &result)) {
  } else if (productInfinite && (ops[0].IsZero() || ops[1].IsZero())) {
    result = Invalid(format, &raised);
  } else if (productInfinite || ops[2].kind == Kind::kInfinity) {
    if (productInfinite && ops[2].kind == Kind::kInfinity && productNegative != ops[2].negative) {
      result = Invalid(format, &raised);
    } else {
      result = PackInfinity(format, productInfinite ? productNegative : ops[2].negative);
    }
  } else if (format.precision <= 53 && !ops[0].IsZero() && !ops[1].IsZero() && !ops[2].IsZero()) {
    // A product of at most 106 bits and the addend fit the 128-bit sum.
    const BinaryValue sum =
        AddJammed(productNegative, Multiply64x64(ops[0].significand.low, ops[1].significand.low),
                  ops[0].exponent + ops[1].exponent, ops[2].negative, ops[2].significand, ops[2].exponent);
    result = IsZero(sum.significand) ? PackZero(format, ZeroSumNegative(rounding))
                                     : RoundBinaryValue(format, sum, rounding, &raised);
  } else {
    Exact product;
    product.negative = productNegative;
    if (!ops[0].IsZero() && !ops[1].IsZero()) product = MultiplyExact(ops[0], ops[1]);
    result = AddFinite(format, product, ToExact(ops[2]), rounding, &raised);
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern SquareRoot(const Format& format, Pattern a, Rounding rounding, Flags* flags) {
  Flags raised;
  const Operand op = Decode(format, a);
  Pattern result;
  if (PropagateNaN(format, &op, 1, &raised, &result)) {
  } else if (op.IsZero()) {
    result = op.pattern.high == 0 && op.pattern.low == 0 ? op.pattern : PackZero(format, op.negative);
  } else if (op.negative) {
    result = Invalid(format, &raised);
  } else if (op.kind == Kind::kInfinity) {
    result = op.pattern;
  } else {
    // An even exponent and a radicand of 2 * (precision + 3) bits or more.
    BigInt radicand(op.significand);
    int64_t shift = std::max<int64_t>(0, 2 * (format.precision + 3) - radicand.BitLength());
    if (((op.exponent - shift) & 1) != 0) ++shift;
    radicand.ShiftLeft(static_cast<uint64_t>(shift));
    Exact root;
    root.magnitude = BigInt::SquareRootFloor(radicand);
    BigInt square = BigInt::Multiply(root.magnitude, root.magnitude);
    root.sticky = BigInt::Compare(square, radicand) != 0;
    root.exponent = (op.exponent - shift) / 2;
    result = Round(format, root, rounding, &raised);
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern Remainder(const Format& format, Pattern a, Pattern b, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  Pattern result;
  if (PropagateNaN(format, ops, 2, &raised, &result)) {
  } else if (ops[0].kind == Kind::kInfinity || ops[1].IsZero()) {
    result = Invalid(format, &raised);
  } else if (ops[1].kind == Kind::kInfinity || ops[0].IsZero()) {
    result = Canonical(format, ops[0], &raised);  // a itself
  } else {
    const int64_t low = std::min(ops[0].exponent, ops[1].exponent);
    BigInt dividend(ops[0].significand);
    BigInt divisor(ops[1].significand);
    dividend.ShiftLeft(static_cast<uint64_t>(ops[0].exponent - low));
    divisor.ShiftLeft(static_cast<uint64_t>(ops[1].exponent - low));
    BigInt quotient;
    Exact rest;
    BigInt::Divide(dividend, divisor, &quotient, &rest.magnitude);
    rest.negative = ops[0].negative;
    rest.exponent = low;
    // The nearest quotient is one more when the remainder passes half the
    // divisor, or is exactly half and the quotient odd.
    BigInt twice = rest.magnitude;
    twice.ShiftLeft(1);
    const int half = BigInt::Compare(twice, divisor);
    if (half > 0 || (half == 0 && (quotient.Low64() & 1) != 0)) {
      BigInt other = divisor;
      other.Subtract(rest.magnitude);
      rest.magnitude = other;
      rest.negative = !rest.negative;
    }
    result = rest.magnitude.IsZero() ? PackZero(format, ops[0].negative)
                                     : Round(format, rest, Rounding::kNearestEven, &raised);
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

namespace {

// A finite value rounded to an integer in the direction: the magnitude (cut
// to 128 bits: anything that long is out of every integer range anyway),
// whether it overflowed 128 bits, and whether bits were dropped.
struct Integral {
  UInt128 magnitude;
  bool huge = false;
  bool inexact = false;
};

Integral ToIntegral(const Operand& op, Rounding rounding) {
  Integral result;
  if (op.exponent >= 0) {
    result.huge = BitLength(op.significand) + op.exponent > 128;
    result.magnitude = result.huge ? UInt128{} : ShiftLeft(op.significand, static_cast<int>(op.exponent));
    return result;
  }
  const numeric::Rounded<UInt128> rounded =
      numeric::RoundAt(op.significand, false, -op.exponent, rounding, op.negative);
  result.magnitude = rounded.kept;
  result.inexact = rounded.inexact;
  return result;
}

struct IntegerRange {
  const char* name;
  bool isSigned;
  int bits;
};
const IntegerRange kIntegerRanges[] = {{"int32", true, 32}, {"int64", true, 64}, {"uint32", false, 32},
                                       {"uint64", false, 64}};

}  // namespace

Pattern RoundToIntegral(const Format& format, Pattern a, Rounding rounding, bool raisesInexact, Flags* flags) {
  Flags raised;
  const Operand op = Decode(format, a);
  Pattern result;
  if (PropagateNaN(format, &op, 1, &raised, &result)) {
  } else if (op.kind == Kind::kInfinity) {
    result = op.pattern;
  } else {
    const Integral integral = ToIntegral(op, rounding);
    if (op.exponent >= 0) {
      result = Canonical(format, op, &raised);  // already an integer
    } else {
      BinaryValue value;
      value.negative = op.negative;
      value.significand = integral.magnitude;
      result = RoundBinaryValue(format, value, rounding, nullptr);
    }
    raised.inexact = raisesInexact && integral.inexact;
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

const char* IntegerTypeName(IntegerType type) { return kIntegerRanges[static_cast<int>(type)].name; }

uint64_t ToInteger(const Format& format, Pattern a, IntegerType type, Rounding rounding, Flags* flags) {
  const IntegerRange& range = kIntegerRanges[static_cast<int>(type)];
  const uint64_t mask = range.bits == 64 ? ~uint64_t{0} : (uint64_t{1} << range.bits) - 1;
  const uint64_t indefinite = range.isSigned ? uint64_t{1} << (range.bits - 1) : mask;
  Flags raised;
  const Operand op = Decode(format, a);
  uint64_t result = indefinite;
  bool valid = false;
  if (op.kind == Kind::kFinite) {
    const Integral integral = ToIntegral(op, rounding);
    const uint64_t magnitude = integral.magnitude.low;
    const bool fits64 = !integral.huge && integral.magnitude.high == 0;
    if (op.negative) {
      const uint64_t limit = range.isSigned ? uint64_t{1} << (range.bits - 1) : 0;
      valid = fits64 && magnitude <= limit;
      if (valid) result = (uint64_t{0} - magnitude) & mask;
    } else {
      const uint64_t limit = range.isSigned ? (uint64_t{1} << (range.bits - 1)) - 1 : mask;
      valid = fits64 && magnitude <= limit;
      if (valid) result = magnitude;
    }
    raised.inexact = valid && integral.inexact;
  }
  raised.invalid = !valid;
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern FromInteger(const Format& format, IntegerType type, uint64_t bits, Rounding rounding, Flags* flags) {
  const IntegerRange& range = kIntegerRanges[static_cast<int>(type)];
  if (range.bits == 32) bits &= 0xFFFFFFFFu;
  const uint64_t signBit = uint64_t{1} << (range.bits - 1);
  Exact x;
  x.negative = range.isSigned && (bits & signBit) != 0;
  uint64_t magnitude = bits;
  if (x.negative) magnitude = (uint64_t{0} - bits) & (range.bits == 64 ? ~uint64_t{0} : signBit * 2 - 1);
  x.magnitude = BigInt(magnitude);
  Flags raised;
  const Pattern result = Round(format, x, rounding, &raised);
  if (flags != nullptr) *flags = raised;
  return result;
}

namespace {

const char* const kComparisonNames[] = {"equal", "less", "less-equal", "unordered"};

// -1, 0, +1 for finite or infinite a below, equal to, above b.
int CompareValues(const Operand& a, const Operand& b) {
  auto rank = [](const Operand& op) {  // -2 -inf, -1 negative, 0 zero, 1 positive, 2 +inf
    if (op.kind == Kind::kInfinity) return op.negative ? -2 : 2;
    if (op.IsZero()) return 0;
    return op.negative ? -1 : 1;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra != 1 && ra != -1) return 0;
  // Same sign, both non-zero: compare magnitudes by top bit, then aligned.
  const int64_t topA = a.exponent + BitLength(a.significand);
  const int64_t topB = b.exponent + BitLength(b.significand);
  int magnitude = 0;
  if (topA != topB) {
    magnitude = topA < topB ? -1 : 1;
  } else {
    const int64_t low = std::min(a.exponent, b.exponent);
    const UInt128 sa = ShiftLeft(a.significand, static_cast<int>(a.exponent - low));
    const UInt128 sb = ShiftLeft(b.significand, static_cast<int>(b.exponent - low));
    magnitude = sa == sb ? 0 : (sa < sb ? -1 : 1);
  }
  return ra > 0 ? magnitude : -magnitude;
}

}  // namespace

const char* ComparisonName(Comparison comparison) { return kComparisonNames[static_cast<int>(comparison)]; }

bool Compare(const Format& format, Pattern a, Pattern b, Comparison comparison, bool signalling, Flags* flags) {
  Flags raised;
  const Operand ops[2] = {Decode(format, a), Decode(format, b)};
  const bool unordered = ops[0].kind == Kind::kNaN || ops[1].kind == Kind::kNaN;
  raised.invalid = ops[0].signalling || ops[1].signalling || (signalling && unordered);
  bool answer = unordered;
  if (!unordered) {
    const int order = CompareValues(ops[0], ops[1]);
    switch (comparison) {
      case Comparison::kEqual: answer = order == 0; break;
      case Comparison::kLess: answer = order < 0; break;
      case Comparison::kLessEqual: answer = order <= 0; break;
      case Comparison::kUnordered: answer = false; break;
    }
  } else {
    answer = comparison == Comparison::kUnordered;
  }
  if (flags != nullptr) *flags = raised;
  return answer;
}

bool TotalOrder(const Format& format, Pattern a, Pattern b) {
  const int signBit = FormatWidthBits(format) - 1;
  const bool aNegative = TestBit(a, signBit);
  const bool bNegative = TestBit(b, signBit);
  if (aNegative != bNegative) return aNegative;
  const UInt128 aBits = LowBits(a, signBit);
  const UInt128 bBits = LowBits(b, signBit);
  // Same sign: by value where both are finite, by the bits otherwise and
  // between equal values (the bits order every IEEE format by value).
  int order = aBits == bBits ? 0 : (aBits < bBits ? -1 : 1);
  BinaryValue va, vb;
  if (DecodeFinite(format, a, &va) && DecodeFinite(format, b, &vb)) {
    Operand oa, ob;
    oa.significand = va.significand;
    oa.exponent = va.exponent;
    ob.significand = vb.significand;
    ob.exponent = vb.exponent;
    const int byValue = CompareValues(oa, ob);
    if (byValue != 0) order = byValue;
  }
  return aNegative ? order >= 0 : order <= 0;
}

}  // namespace inspect
