// MPFR as the reference: each format is MPFR's precision p with the exponent
// range set so that MPFR's numbers (0.1b * 2^e) reach exactly the format's
// largest finite value and, after mpfr_subnormalize, its subnormals:
//   emax = bias + 1            (the largest finite value is below 2^(bias+1))
//   emin = 3 - bias - p        (the smallest subnormal 2^(2-bias-p) = 0.1b * 2^emin)
// binary64: emin -1073, emax 1024, as MPFR's own manual sets it.
#include "mpfr_reference.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define MPFR_USE_INTMAX_T 1
#include <gmp.h>
#include <mpfr.h>

namespace mpfr_reference {
namespace {

using inspect::Decimal;
using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;
using u128 = unsigned __int128;

// In the order of FormatId.
const Layout kLayouts[6] = {
    {11, 5, false, 16},    // binary16
    {8, 8, false, 16},     // bfloat16
    {24, 8, false, 32},    // binary32
    {53, 11, false, 64},   // binary64
    {64, 15, true, 80},    // x87 extended
    {113, 15, false, 128}, // binary128
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "mpfr_reference: %s: %s\n", what, detail.c_str());
  std::abort();
}

int Bias(const Layout& l) { return (1 << (l.exponentBits - 1)) - 1; }
int StoredBits(const Layout& l) { return l.explicitIntegerBit ? l.precision : l.precision - 1; }
int MaxBiased(const Layout& l) { return (1 << l.exponentBits) - 1; }
int MinNormalExponent(const Layout& l) { return 1 - Bias(l); }  // of 1.xxx * 2^E

u128 ToWide(Pattern p) { return (static_cast<u128>(p.high) << 64) | p.low; }
Pattern FromWide(u128 w) { return Pattern{static_cast<uint64_t>(w >> 64), static_cast<uint64_t>(w)}; }
u128 Mask(int bits) { return bits >= 128 ? ~static_cast<u128>(0) : (static_cast<u128>(1) << bits) - 1; }

struct Parts {
  bool negative;
  int biased;
  u128 stored;  // the stored significand bits (x87: with the integer bit)
};

Parts Split(const Layout& l, Pattern pattern) {
  const u128 w = ToWide(pattern);
  const int stored = StoredBits(l);
  return Parts{((w >> (l.widthBits - 1)) & 1) != 0, static_cast<int>((w >> stored) & Mask(l.exponentBits)),
               w & Mask(stored)};
}

Pattern Join(const Layout& l, bool negative, int biased, u128 stored) {
  const u128 w = (static_cast<u128>(negative) << (l.widthBits - 1)) |
                 (static_cast<u128>(biased) << StoredBits(l)) | stored;
  return FromWide(w);
}

// Sets and restores MPFR's exponent range (MPFR keeps it per thread).
class Range {
 public:
  Range(mpfr_exp_t emin, mpfr_exp_t emax) : oldMin_(mpfr_get_emin()), oldMax_(mpfr_get_emax()) {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
  ~Range() {
    mpfr_set_emin(oldMin_);
    mpfr_set_emax(oldMax_);
  }

 private:
  mpfr_exp_t oldMin_, oldMax_;
};

Range FormatRange(const Layout& l) { return Range(3 - Bias(l) - l.precision, Bias(l) + 1); }
Range WideRange() { return Range(mpfr_get_emin_min(), mpfr_get_emax_max()); }

class Number {
 public:
  explicit Number(mpfr_prec_t precision) { mpfr_init2(x_, precision); }
  ~Number() { mpfr_clear(x_); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpfr_ptr get() { return x_; }

 private:
  mpfr_t x_;
};

void SetWide(mpfr_ptr x, u128 w) {
  Number low(64);
  mpfr_set_uj(low.get(), static_cast<uintmax_t>(static_cast<uint64_t>(w)), MPFR_RNDN);
  mpfr_set_uj(x, static_cast<uintmax_t>(w >> 64), MPFR_RNDN);
  mpfr_mul_2ui(x, x, 64, MPFR_RNDN);
  mpfr_add(x, x, low.get(), MPFR_RNDN);
}

// The value of a finite canonical pattern, exactly (x has 128 bits or more).
void ValueOf(const Layout& l, Pattern pattern, mpfr_ptr x) {
  Range range = WideRange();
  const Parts parts = Split(l, pattern);
  u128 significand = parts.stored;
  int exponent = MinNormalExponent(l);  // of the significand's leading bit place
  if (parts.biased != 0) {
    if (!l.explicitIntegerBit) significand |= static_cast<u128>(1) << (l.precision - 1);
    exponent = parts.biased - Bias(l);
  }
  SetWide(x, significand);
  mpfr_mul_2si(x, x, exponent - (l.precision - 1), MPFR_RNDN);
  if (parts.negative) mpfr_neg(x, x, MPFR_RNDN);
}

// Packs a value that is already one of the format's (rounded, in range,
// subnormalized) into its pattern.
Pattern Pack(const Layout& l, mpfr_srcptr x) {
  const bool negative = mpfr_signbit(x) != 0;
  if (mpfr_nan_p(x)) Fail("pack", "NaN");
  const u128 integerBit = static_cast<u128>(1) << (l.precision - 1);
  if (mpfr_inf_p(x)) return Join(l, negative, MaxBiased(l), l.explicitIntegerBit ? integerBit : 0);
  if (mpfr_zero_p(x)) return Join(l, negative, 0, 0);
  Range range = WideRange();
  const long exponent = static_cast<long>(mpfr_get_exp(x)) - 1;  // x = 1.xxx * 2^exponent
  const bool normal = exponent >= MinNormalExponent(l);
  if (exponent > Bias(l)) Fail("pack", "beyond the largest finite value");
  Number scaled(256);
  mpfr_abs(scaled.get(), x, MPFR_RNDN);
  mpfr_mul_2si(scaled.get(), scaled.get(), (l.precision - 1) - (normal ? exponent : MinNormalExponent(l)),
               MPFR_RNDN);
  if (!mpfr_integer_p(scaled.get())) Fail("pack", "value is not on the format's grid");
  mpz_t z;
  mpz_init(z);
  mpfr_get_z(z, scaled.get(), MPFR_RNDN);
  if (mpz_sizeinbase(z, 2) > static_cast<size_t>(l.precision)) Fail("pack", "too many bits");
  u128 significand = 0;
  for (int word = 1; word >= 0; --word) {
    mpz_t part;
    mpz_init(part);
    mpz_tdiv_q_2exp(part, z, 64 * word);
    significand = (significand << 64) | static_cast<uint64_t>(mpz_get_ui(part) & ~0ul);
    mpz_clear(part);
  }
  mpz_clear(z);
  const int biased = normal ? static_cast<int>(exponent + Bias(l)) : 0;
  if (normal && !l.explicitIntegerBit) significand &= ~integerBit;
  return Join(l, negative, biased, significand);
}

mpfr_rnd_t ToMpfr(Rounding r) {
  switch (r) {
    case Rounding::kNearestEven: return MPFR_RNDN;
    case Rounding::kTowardZero: return MPFR_RNDZ;
    case Rounding::kUp: return MPFR_RNDU;
    case Rounding::kDown: return MPFR_RNDD;
    case Rounding::kNearestAway: break;
  }
  Fail("rounding", "nearest-away has no MPFR mode");
}

// Reads text at precision p in direction r, either in the format's range
// (with gradual underflow) or in MPFR's widest one. Returns the ternary value.
int ReadDirected(const std::string& text, const Layout& l, bool formatRange, mpfr_rnd_t r, mpfr_ptr x,
                 mpfr_flags_t* flags) {
  Range range = formatRange ? FormatRange(l) : WideRange();
  mpfr_clear_flags();
  char* end = nullptr;
  int ternary = mpfr_strtofr(x, text.c_str(), &end, 0, r);
  if (end == nullptr || *end != '\0') Fail("MPFR does not read the whole text", text);
  if (formatRange) ternary = mpfr_subnormalize(x, ternary, r);
  if (flags != nullptr) *flags = mpfr_flags_save();
  return ternary;
}

// The point halfway between a result rounded toward zero and the one rounded
// away from it (in the widest range); past the largest finite value, where
// the away one is infinite, the next step would be 2^(emax+1).
void Midpoint(const Layout& l, mpfr_srcptr toZero, mpfr_srcptr away, mpfr_ptr midpoint) {
  if (mpfr_inf_p(away)) {
    mpfr_set_ui_2exp(midpoint, 1, mpfr_get_exp(toZero) - 1 - l.precision, MPFR_RNDN);
    mpfr_setsign(midpoint, midpoint, mpfr_signbit(toZero), MPFR_RNDN);
    mpfr_add(midpoint, midpoint, toZero, MPFR_RNDN);
  } else {
    mpfr_add(midpoint, toZero, away, MPFR_RNDN);
    mpfr_div_2ui(midpoint, midpoint, 1, MPFR_RNDN);
  }
}

// Reads text in any of the five directions. Nearest-away is nearest-even
// except on a tie, which shows as the text being exactly the midpoint of the
// toward-zero and away-from-zero results (a value of at most p+1 bits, so
// reading the text exactly at p+2 bits and comparing decides it).
int Read(const std::string& text, const Layout& l, bool formatRange, Rounding rounding, mpfr_ptr x,
         mpfr_flags_t* flags) {
  if (rounding != Rounding::kNearestAway) return ReadDirected(text, l, formatRange, ToMpfr(rounding), x, flags);
  const int ternary = ReadDirected(text, l, formatRange, MPFR_RNDN, x, flags);
  if (ternary == 0) return 0;
  Number toZero(l.precision), away(l.precision);
  mpfr_flags_t awayFlags = 0;
  ReadDirected(text, l, formatRange, MPFR_RNDZ, toZero.get(), nullptr);
  const int awayTernary = ReadDirected(text, l, formatRange, MPFR_RNDA, away.get(), &awayFlags);
  Range range = WideRange();
  Number midpoint(l.precision + 2);
  Midpoint(l, toZero.get(), away.get(), midpoint.get());
  Number exact(l.precision + 2);
  char* end = nullptr;
  const bool tie = mpfr_strtofr(exact.get(), text.c_str(), &end, 0, MPFR_RNDZ) == 0 &&
                   mpfr_equal_p(exact.get(), midpoint.get());
  if (!tie) return ternary;
  mpfr_set(x, away.get(), MPFR_RNDN);
  if (flags != nullptr) *flags = awayFlags;
  return awayTernary;
}

// The exact decimal digits of x (finite, non-zero) and its scientific
// exponent. mpfr_get_str is asked for more digits than a dyadic number of
// this size can have: m * 2^k with k < 0 is m * 5^-k / 10^-k, at most
// bits(m) * log10(2) + (-k) * log10(5) + 1 digits.
Decimal ExactDecimal(mpfr_srcptr x, bool verify = true) {
  Range range = WideRange();
  mpz_t m;
  mpz_init(m);
  const long k = static_cast<long>(mpfr_get_z_2exp(m, x));
  const long bits = static_cast<long>(mpz_sizeinbase(m, 2));
  mpz_clear(m);
  const long digits = (bits + (k > 0 ? k : 0)) * 30103 / 100000 + (k < 0 ? -k : 0) * 69898 / 100000 + 3;
  mpfr_exp_t e10 = 0;
  char* s = mpfr_get_str(nullptr, &e10, 10, static_cast<size_t>(digits), x, MPFR_RNDN);
  Decimal d;
  d.negative = s[0] == '-';
  d.digits = s + (d.negative ? 1 : 0);
  mpfr_free_str(s);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = static_cast<int64_t>(e10) - 1;
  // The digits must read back to x exactly: anything else is not its value.
  if (!verify) return d;
  Number back(mpfr_get_prec(x));
  char* end = nullptr;
  if (mpfr_strtofr(back.get(), DecimalText(d).c_str(), &end, 10, MPFR_RNDN) != 0 || !mpfr_equal_p(back.get(), x))
    Fail("exact digits", DecimalText(d));
  return d;
}

Decimal ZeroDecimal(bool negative, int digits) { return Decimal{negative, std::string(digits, '0'), 0}; }

}  // namespace

const Layout& LayoutOf(FormatId id) { return kLayouts[static_cast<int>(id)]; }

Reading ReadText(const std::string& text, FormatId id, Rounding rounding) {
  const Layout& l = LayoutOf(id);
  Number x(l.precision);
  mpfr_flags_t flags = 0;
  const int ternary = Read(text, l, true, rounding, x.get(), &flags);
  Reading reading;
  reading.pattern = Pack(l, x.get());
  reading.flags.inexact = ternary != 0;
  if (reading.flags.inexact != ((flags & MPFR_FLAGS_INEXACT) != 0)) Fail("inexact flag disagrees", text);
  reading.flags.overflow = (flags & MPFR_FLAGS_OVERFLOW) != 0;
  // Tininess after rounding: the result rounded with no lower exponent bound
  // is below the smallest normal (or MPFR's own range ran out below; where
  // it runs out above, the result is infinite and nothing is tiny).
  Number wide(l.precision);
  Read(text, l, false, rounding, wide.get(), nullptr);
  Range range = WideRange();
  const bool tiny =
      mpfr_zero_p(wide.get()) || (mpfr_regular_p(wide.get()) && mpfr_get_exp(wide.get()) < 2 - Bias(l));
  reading.flags.underflow = tiny && reading.flags.inexact;
  return reading;
}

Decimal Exact(FormatId id, Pattern pattern) {
  const Layout& l = LayoutOf(id);
  Number x(256);
  ValueOf(l, pattern, x.get());
  if (mpfr_zero_p(x.get())) return ZeroDecimal(mpfr_signbit(x.get()) != 0, 1);
  return ExactDecimal(x.get());
}

Decimal Rounded(FormatId id, Pattern pattern, int digits, Rounding rounding) {
  const Layout& l = LayoutOf(id);
  Number x(256);
  ValueOf(l, pattern, x.get());
  if (mpfr_zero_p(x.get())) return ZeroDecimal(mpfr_signbit(x.get()) != 0, digits);
  mpfr_rnd_t r = MPFR_RNDN;
  if (rounding == Rounding::kNearestAway) {
    // A tie is an exact value whose digits after the kept ones are "5" then
    // nothing (the digits are checked where Exact gives them).
    const Decimal exact = ExactDecimal(x.get(), false);
    const bool tie = exact.digits.size() == static_cast<size_t>(digits) + 1 && exact.digits.back() == '5';
    r = tie ? MPFR_RNDA : MPFR_RNDN;
  } else {
    r = ToMpfr(rounding);
  }
  Range range = WideRange();
  mpfr_exp_t e10 = 0;
  char* s = mpfr_get_str(nullptr, &e10, 10, static_cast<size_t>(digits), x.get(), r);
  Decimal d;
  d.negative = s[0] == '-';
  d.digits = s + (d.negative ? 1 : 0);
  d.exponent = static_cast<int64_t>(e10) - 1;
  mpfr_free_str(s);
  if (d.digits.size() != static_cast<size_t>(digits)) Fail("mpfr_get_str", "wrong digit count");
  return d;
}

namespace {

Pattern Step(FormatId id, Pattern pattern, bool up) {
  const Layout& l = LayoutOf(id);
  Number x(l.precision);
  {
    Number exact(256);
    ValueOf(l, pattern, exact.get());
    Range range = WideRange();
    mpfr_set(x.get(), exact.get(), MPFR_RNDN);  // exact: the value has p bits
  }
  const Parts parts = Split(l, pattern);
  if (parts.biased == MaxBiased(l)) {  // an infinity: only the far one moves
    Range range = FormatRange(l);
    mpfr_set_inf(x.get(), parts.negative ? -1 : 1);
    if (parts.negative == up) up ? mpfr_nextabove(x.get()) : mpfr_nextbelow(x.get());
    return Pack(l, x.get());
  }
  Range range = FormatRange(l);
  up ? mpfr_nextabove(x.get()) : mpfr_nextbelow(x.get());
  // At precision p MPFR steps by 2^(EXP-p) even among the subnormals; the
  // format's grid there is coarser, so round the step onto it.
  mpfr_subnormalize(x.get(), 0, up ? MPFR_RNDU : MPFR_RNDD);
  return Pack(l, x.get());
}

}  // namespace

Pattern NextUp(FormatId id, Pattern pattern) { return Step(id, pattern, true); }
Pattern NextDown(FormatId id, Pattern pattern) { return Step(id, pattern, false); }

Decimal MidpointAbove(FormatId id, Pattern pattern) {
  const Layout& l = LayoutOf(id);
  Number low(256), high(256);
  ValueOf(l, pattern, low.get());
  const Pattern next = NextUp(id, pattern);
  Range range = WideRange();
  if (Split(l, next).biased == MaxBiased(l)) {
    mpfr_set_ui_2exp(high.get(), 1, Bias(l) + 1, MPFR_RNDN);
  } else {
    ValueOf(l, next, high.get());
  }
  Number mid(256);
  mpfr_add(mid.get(), low.get(), high.get(), MPFR_RNDN);
  mpfr_div_2ui(mid.get(), mid.get(), 1, MPFR_RNDN);
  return ExactDecimal(mid.get());
}

std::string DecimalText(const Decimal& d) {
  std::string text = d.negative ? "-" : "";
  text += d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  return text + "e" + std::to_string(d.exponent);
}

bool IsFinite(FormatId id, Pattern pattern) {
  const Layout& l = LayoutOf(id);
  const Parts parts = Split(l, pattern);
  if (l.widthBits < 128 && ToWide(pattern) >> l.widthBits != 0) return false;
  if (parts.biased == MaxBiased(l)) return false;
  if (!l.explicitIntegerBit) return true;
  const bool integerBit = (parts.stored >> (l.precision - 1)) != 0;
  return integerBit == (parts.biased != 0);
}

bool IsInfinity(FormatId id, Pattern pattern) {
  const Layout& l = LayoutOf(id);
  const Parts parts = Split(l, pattern);
  const u128 integerBit = static_cast<u128>(l.explicitIntegerBit) << (l.precision - 1);
  return parts.biased == MaxBiased(l) && parts.stored == integerBit;
}

const char* FormatLabel(FormatId id) {
  static const char* const kNames[6] = {"binary16", "bfloat16", "binary32", "binary64", "x87", "binary128"};
  return kNames[static_cast<int>(id)];
}

const char* DirectionLabel(Rounding rounding) {
  static const char* const kNames[5] = {"nearest-even", "nearest-away", "toward-zero", "up", "down"};
  return kNames[static_cast<int>(rounding)];
}

std::string Hex(FormatId id, Pattern pattern) {
  const int digits = LayoutOf(id).widthBits / 4;
  std::string text(static_cast<size_t>(digits), '0');
  u128 w = ToWide(pattern);
  for (int i = digits - 1; i >= 0; --i, w >>= 4) text[static_cast<size_t>(i)] = "0123456789ABCDEF"[w & 15];
  return text;
}

}  // namespace mpfr_reference

namespace mpfr_reference {
namespace {

// The value of a finite canonical pattern or an infinity.
void OperandValue(const Layout& l, Pattern pattern, mpfr_ptr x) {
  const Parts parts = Split(l, pattern);
  if (parts.biased == MaxBiased(l)) {
    mpfr_set_inf(x, parts.negative ? -1 : 1);
  } else {
    ValueOf(l, pattern, x);
  }
}

// The operation at x's precision in the current range, rounded by r;
// returns the ternary value.
int Apply(Op op, mpfr_ptr x, mpfr_srcptr const* in, mpfr_rnd_t r) {
  switch (op) {
    case Op::kAdd: return mpfr_add(x, in[0], in[1], r);
    case Op::kSub: return mpfr_sub(x, in[0], in[1], r);
    case Op::kMul: return mpfr_mul(x, in[0], in[1], r);
    case Op::kDiv: return mpfr_div(x, in[0], in[1], r);
    case Op::kFma: return mpfr_fma(x, in[0], in[1], in[2], r);
    case Op::kSqrt: return mpfr_sqrt(x, in[0], r);
    case Op::kRem: return mpfr_remainder(x, in[0], in[1], r);
    case Op::kRoundInt:
    case Op::kRoundIntExact: return mpfr_rint(x, in[0], r);
  }
  Fail("apply", "unknown operation");
}

// Whether the exact result of op equals m (finite), decided by one
// correctly rounded difference that is zero only when the exact one is.
bool ExactlyAt(Op op, mpfr_srcptr const* in, mpfr_srcptr m) {
  Range range = WideRange();
  Number d(2);
  switch (op) {
    case Op::kAdd:
    case Op::kSub: {
      Number negated(mpfr_get_prec(m));
      mpfr_neg(negated.get(), m, MPFR_RNDN);
      Number second(mpfr_get_prec(in[1]));
      if (op == Op::kSub) mpfr_neg(second.get(), in[1], MPFR_RNDN);
      else mpfr_set(second.get(), in[1], MPFR_RNDN);
      mpfr_ptr terms[3] = {const_cast<mpfr_ptr>(in[0]), second.get(), negated.get()};
      mpfr_sum(d.get(), terms, 3, MPFR_RNDN);
      break;
    }
    case Op::kMul: mpfr_fms(d.get(), in[0], in[1], m, MPFR_RNDN); break;
    case Op::kDiv: mpfr_fms(d.get(), m, in[1], in[0], MPFR_RNDN); break;
    case Op::kSqrt: mpfr_fms(d.get(), m, m, in[0], MPFR_RNDN); break;
    case Op::kFma: {
      Number product(mpfr_get_prec(in[0]) + mpfr_get_prec(in[1]));
      mpfr_mul(product.get(), in[0], in[1], MPFR_RNDN);  // exact
      Number negated(mpfr_get_prec(m));
      mpfr_neg(negated.get(), m, MPFR_RNDN);
      mpfr_ptr terms[3] = {product.get(), const_cast<mpfr_ptr>(in[2]), negated.get()};
      mpfr_sum(d.get(), terms, 3, MPFR_RNDN);
      break;
    }
    default: Fail("tie", "exact operation");
  }
  return mpfr_zero_p(d.get()) != 0;
}

// op in one of the five directions, in the format's range (subnormalized)
// or the widest one; x has the format's precision.
int Compute(Op op, mpfr_srcptr const* in, const Layout& l, bool formatRange, Rounding rounding, mpfr_ptr x,
            mpfr_flags_t* flags) {
  auto directed = [&](mpfr_rnd_t r, mpfr_ptr out, mpfr_flags_t* saved) {
    Range range = formatRange ? FormatRange(l) : WideRange();
    mpfr_clear_flags();
    int ternary = Apply(op, out, in, r);
    if (formatRange) ternary = mpfr_subnormalize(out, ternary, r);
    if (saved != nullptr) *saved = mpfr_flags_save();
    return ternary;
  };
  const bool integral = op == Op::kRoundInt || op == Op::kRoundIntExact;
  if (rounding == Rounding::kNearestAway && integral) {
    Range range = formatRange ? FormatRange(l) : WideRange();
    mpfr_clear_flags();
    const int ternary = mpfr_round(x, in[0]);
    if (flags != nullptr) *flags = mpfr_flags_save();
    return ternary;
  }
  if (rounding != Rounding::kNearestAway || op == Op::kRem) {
    return directed(rounding == Rounding::kNearestAway ? MPFR_RNDN : ToMpfr(rounding), x, flags);
  }
  const int ternary = directed(MPFR_RNDN, x, flags);
  if (ternary == 0 || mpfr_nan_p(x)) return ternary;
  Number toZero(l.precision), away(l.precision);
  mpfr_flags_t awayFlags = 0;
  directed(MPFR_RNDZ, toZero.get(), nullptr);
  const int awayTernary = directed(MPFR_RNDA, away.get(), &awayFlags);
  Range range = WideRange();
  Number midpoint(l.precision + 2);
  Midpoint(l, toZero.get(), away.get(), midpoint.get());
  if (!ExactlyAt(op, in, midpoint.get())) return ternary;
  mpfr_set(x, away.get(), MPFR_RNDN);
  if (flags != nullptr) *flags = awayFlags;
  return awayTernary;
}

int OperandCount(Op op) {
  switch (op) {
    case Op::kFma: return 3;
    case Op::kSqrt:
    case Op::kRoundInt:
    case Op::kRoundIntExact: return 1;
    default: return 2;
  }
}

Result Finish(const Layout& l, Op op, mpfr_srcptr const* in, Rounding rounding) {
  Number x(l.precision), wide(l.precision);
  mpfr_flags_t flags = 0;
  const int ternary = Compute(op, in, l, true, rounding, x.get(), &flags);
  Result result;
  result.flags.invalid = (flags & MPFR_FLAGS_NAN) != 0;
  if (mpfr_nan_p(x.get())) {
    result.nan = true;
    return result;
  }
  result.pattern = Pack(l, x.get());
  result.flags.inexact = ternary != 0;
  result.flags.overflow = (flags & MPFR_FLAGS_OVERFLOW) != 0;
  result.flags.divideByZero = (flags & MPFR_FLAGS_DIVBY0) != 0;
  Compute(op, in, l, false, rounding, wide.get(), nullptr);
  Range range = WideRange();
  const bool tiny =
      mpfr_zero_p(wide.get()) || (mpfr_regular_p(wide.get()) && mpfr_get_exp(wide.get()) < 2 - Bias(l));
  result.flags.underflow = tiny && result.flags.inexact;
  if (op == Op::kRoundInt || op == Op::kRoundIntExact) {
    result.flags.underflow = false;
    if (op == Op::kRoundInt) result.flags.inexact = false;
  }
  return result;
}

}  // namespace

Result Operate(Op op, FormatId id, const Pattern* operands, Rounding rounding) {
  const Layout& l = LayoutOf(id);
  Number a(256), b(256), c(256);
  mpfr_ptr values[3] = {a.get(), b.get(), c.get()};
  for (int i = 0; i < OperandCount(op); ++i) OperandValue(l, operands[i], values[i]);
  mpfr_srcptr in[3] = {a.get(), b.get(), c.get()};
  return Finish(l, op, in, rounding);
}

Result FromInteger(FormatId id, uint64_t bits, bool isSigned, Rounding rounding) {
  // The integer's decimal text, read as every other text is.
  const std::string text = isSigned ? std::to_string(static_cast<int64_t>(bits)) : std::to_string(bits);
  const Reading reading = ReadText(text, id, rounding);
  Result result;
  result.pattern = reading.pattern;
  result.flags = reading.flags;
  return result;
}

IntegerResult ToInteger(FormatId id, Pattern pattern, bool isSigned, int bits, Rounding rounding) {
  const Layout& l = LayoutOf(id);
  IntegerResult result;
  Number x(256), rounded(256);
  OperandValue(l, pattern, x.get());
  if (mpfr_inf_p(x.get())) return result;
  Range range = WideRange();
  const int ternary = rounding == Rounding::kNearestAway ? mpfr_round(rounded.get(), x.get())
                                                         : mpfr_rint(rounded.get(), x.get(), ToMpfr(rounding));
  result.inexact = ternary != 0;
  result.negative = mpfr_signbit(rounded.get()) != 0;
  Number low(256), high(256);
  // The range [-2^(bits-1), 2^(bits-1) - 1] or [0, 2^bits - 1].
  if (isSigned) {
    mpfr_set_si_2exp(low.get(), -1, bits - 1, MPFR_RNDN);
    mpfr_set_ui_2exp(high.get(), 1, bits - 1, MPFR_RNDN);
  } else {
    mpfr_set_zero(low.get(), 1);
    mpfr_set_ui_2exp(high.get(), 1, bits, MPFR_RNDN);
  }
  mpfr_sub_ui(high.get(), high.get(), 1, MPFR_RNDN);
  result.fits = mpfr_cmp(rounded.get(), low.get()) >= 0 && mpfr_cmp(rounded.get(), high.get()) <= 0;
  if (result.fits) {
    mpfr_abs(rounded.get(), rounded.get(), MPFR_RNDN);
    result.magnitude = static_cast<uint64_t>(mpfr_get_uj(rounded.get(), MPFR_RNDN));
  }
  return result;
}

int CompareValues(FormatId id, Pattern a, Pattern b) {
  const Layout& l = LayoutOf(id);
  Number x(256), y(256);
  OperandValue(l, a, x.get());
  OperandValue(l, b, y.get());
  return mpfr_cmp(x.get(), y.get());
}

}  // namespace mpfr_reference
