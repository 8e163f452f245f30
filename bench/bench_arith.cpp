// The library's IEEE operations beside MPFR doing the same correctly rounded
// operation (at the format's precision and exponent range, with
// mpfr_subnormalize) and beside the hardware (SSE for binary32 and binary64,
// the x87 unit for long double), all rounding to nearest, ties to even, set
// by fesetround. Operands: 4096 random finite patterns per format.
//
//   quenvar_bench_arith [google benchmark flags]
//
// Names are arith-<op>/<format>/<contender>, contender library, mpfr or
// hardware. The bench_ratios target runs it with repetitions and checks the
// goals (tools/bench_ratios.py: faster than MPFR everywhere, binary64 add,
// multiply and fma within 15x the hardware).
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gmp.h>
#include <mpfr.h>

#include "inspect.h"

namespace {

using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

constexpr int kSetSize = 4096;

enum class Op { kAdd, kSub, kMul, kDiv, kFma, kSqrt, kRem, kRoundInt };
const char* const kOpNames[] = {"add", "sub", "mul", "div", "fma", "sqrt", "rem", "round-int"};

// Random finite non-NaN patterns, read from random texts' values so that
// every format's patterns are canonical: a random sign, significand digits
// and a decimal exponent within a quarter of the format's range.
const std::vector<Pattern>& Operands(FormatId id) {
  static std::vector<Pattern> sets[6];
  std::vector<Pattern>& set = sets[static_cast<int>(id)];
  if (!set.empty()) return set;
  const inspect::Format& f = inspect::GetFormat(id);
  std::mt19937_64 random(77 + static_cast<uint64_t>(id));
  const int range = static_cast<int>(inspect::FormatBias(f) * 0.30103 / 4);
  while (set.size() < static_cast<size_t>(kSetSize)) {
    const std::string text = ((random() & 1) ? "-" : "") + std::to_string(random() % 1000000007) + "e" +
                             std::to_string(static_cast<int>(random() % (2 * range + 1)) - range - 9);
    set.push_back(inspect::ReadNumber(text, f, Rounding::kNearestEven).pattern);
  }
  return set;
}

Pattern Apply(Op op, const inspect::Format& f, Pattern a, Pattern b, Pattern c, inspect::Flags* flags) {
  const Rounding r = Rounding::kNearestEven;
  switch (op) {
    case Op::kAdd: return inspect::Add(f, a, b, r, flags);
    case Op::kSub: return inspect::Subtract(f, a, b, r, flags);
    case Op::kMul: return inspect::Multiply(f, a, b, r, flags);
    case Op::kDiv: return inspect::Divide(f, a, b, r, flags);
    case Op::kFma: return inspect::FusedMultiplyAdd(f, a, b, c, r, flags);
    case Op::kSqrt: return inspect::SquareRoot(f, a, r, flags);
    case Op::kRem: return inspect::Remainder(f, a, b, flags);
    case Op::kRoundInt: return inspect::RoundToIntegral(f, a, r, false, flags);
  }
  return a;
}

// The operands without their signs, for the square root, as MPFR and the
// hardware get them.
std::vector<Pattern> Magnitudes(const inspect::Format& f, std::vector<Pattern> set) {
  const int sign = inspect::FormatWidthBits(f) - 1;
  for (Pattern& p : set) {
    if (sign >= 64) {
      p.high &= ~(uint64_t{1} << (sign - 64));
    } else {
      p.low &= ~(uint64_t{1} << sign);
    }
  }
  return set;
}

void Library(benchmark::State& state, Op op, FormatId id) {
  const inspect::Format& f = inspect::GetFormat(id);
  const std::vector<Pattern> x = op == Op::kSqrt ? Magnitudes(f, Operands(id)) : Operands(id);
  size_t i = 0;
  for (auto _ : state) {
    inspect::Flags flags;
    const Pattern r = Apply(op, f, x[i], x[(i + 1) % kSetSize], x[(i + 2) % kSetSize], &flags);
    // The result is kept as a caller keeps it: the pattern's two words in
    // registers, the flags where the library wrote them, in memory, marked
    // read by the clobber. Sunk whole, each would be copied by the loop
    // itself, read back in one load wider than the stores that wrote it:
    // a store-forwarding stall of the loop's own making, not the library's.
    benchmark::DoNotOptimize(r.high);
    benchmark::DoNotOptimize(r.low);
    benchmark::ClobberMemory();
    i = (i + 1) % kSetSize;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The operands as MPFR numbers of the format's precision (their values, from
// the library's exact decimal digits: setting up is outside the timing).
void Mpfr(benchmark::State& state, Op op, FormatId id) {
  const inspect::Format& f = inspect::GetFormat(id);
  const std::vector<Pattern>& x = Operands(id);
  const mpfr_prec_t p = f.precision;
  std::vector<mpfr_t> values(kSetSize);
  for (int i = 0; i < kSetSize; ++i) {
    mpfr_init2(values[i], p);
    const inspect::Decimal d = inspect::ExactValue(f, x[i]);
    const std::string text = (d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
                             std::to_string(d.exponent);
    mpfr_set_str(values[i], text.c_str(), 10, MPFR_RNDN);
    if (op == Op::kSqrt) mpfr_abs(values[i], values[i], MPFR_RNDN);
  }
  const mpfr_exp_t oldMin = mpfr_get_emin(), oldMax = mpfr_get_emax();
  const int bias = inspect::FormatBias(f);
  mpfr_set_emin(3 - bias - f.precision);
  mpfr_set_emax(bias + 1);
  mpfr_t r;
  mpfr_init2(r, p);
  size_t i = 0;
  for (auto _ : state) {
    mpfr_srcptr a = values[i], b = values[(i + 1) % kSetSize], c = values[(i + 2) % kSetSize];
    mpfr_clear_flags();
    int t = 0;
    switch (op) {
      case Op::kAdd: t = mpfr_add(r, a, b, MPFR_RNDN); break;
      case Op::kSub: t = mpfr_sub(r, a, b, MPFR_RNDN); break;
      case Op::kMul: t = mpfr_mul(r, a, b, MPFR_RNDN); break;
      case Op::kDiv: t = mpfr_div(r, a, b, MPFR_RNDN); break;
      case Op::kFma: t = mpfr_fma(r, a, b, c, MPFR_RNDN); break;
      case Op::kSqrt: t = mpfr_sqrt(r, a, MPFR_RNDN); break;
      case Op::kRem: t = mpfr_remainder(r, a, b, MPFR_RNDN); break;
      case Op::kRoundInt: t = mpfr_rint(r, a, MPFR_RNDN); break;
    }
    t = mpfr_subnormalize(r, t, MPFR_RNDN);
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % kSetSize;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  mpfr_clear(r);
  for (mpfr_t& v : values) mpfr_clear(v);
  mpfr_set_emin(oldMin);
  mpfr_set_emax(oldMax);
}

template <typename Float>
Float ValueOf(const inspect::Format& f, Pattern p) {
  Float v;
  if constexpr (sizeof(Float) == 16 || sizeof(Float) == 12) {
    unsigned char bytes[sizeof(Float)] = {};
    std::memcpy(bytes, &p.low, 8);
    std::memcpy(bytes + 8, &p.high, 2);
    std::memcpy(&v, bytes, sizeof v);
  } else {
    std::memcpy(&v, &p.low, sizeof v);
  }
  (void)f;
  return v;
}

template <typename Float>
void Hardware(benchmark::State& state, Op op, FormatId id) {
  const inspect::Format& f = inspect::GetFormat(id);
  std::vector<Float> x;
  for (const Pattern& p : Operands(id)) x.push_back(ValueOf<Float>(f, p));
  if (op == Op::kSqrt)
    for (Float& v : x) v = std::fabs(v);
  std::fesetround(FE_TONEAREST);
  size_t i = 0;
  for (auto _ : state) {
    Float a = x[i], b = x[(i + 1) % kSetSize], c = x[(i + 2) % kSetSize];
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    Float r = 0;
    switch (op) {
      case Op::kAdd: r = a + b; break;
      case Op::kSub: r = a - b; break;
      case Op::kMul: r = a * b; break;
      case Op::kDiv: r = a / b; break;
      case Op::kFma: r = std::fma(a, b, c); break;
      case Op::kSqrt: r = std::sqrt(a); break;
      case Op::kRem: r = std::remainder(a, b); break;
      case Op::kRoundInt: r = std::nearbyint(a); break;
    }
    benchmark::DoNotOptimize(r);
    i = (i + 1) % kSetSize;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const FormatId kFormats[] = {FormatId::kBinary16, FormatId::kBfloat16, FormatId::kBinary32,
                               FormatId::kBinary64, FormatId::kX87,      FormatId::kBinary128};
  for (int o = 0; o < 8; ++o) {
    const Op op = static_cast<Op>(o);
    for (FormatId id : kFormats) {
      const std::string base = std::string("arith-") + kOpNames[o] + "/" + inspect::GetFormat(id).name + "/";
      benchmark::RegisterBenchmark((base + "library").c_str(), Library, op, id);
      benchmark::RegisterBenchmark((base + "mpfr").c_str(), Mpfr, op, id);
      if (id == FormatId::kBinary32) benchmark::RegisterBenchmark((base + "hardware").c_str(), Hardware<float>, op, id);
      if (id == FormatId::kBinary64) benchmark::RegisterBenchmark((base + "hardware").c_str(), Hardware<double>, op, id);
      if (id == FormatId::kX87) benchmark::RegisterBenchmark((base + "hardware").c_str(), Hardware<long double>, op, id);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
