// The IEEE operations of every format in every direction against MPFR: random
// operands weighted to the places where rounding is hard (subnormals, the
// overflow threshold, ties, cancellation, signed zeros, infinities), patterns
// and flags; the NaN rules and the total order from tables worked out by hand;
// the square root and the roundings to an integral value of every binary16
// and bfloat16 pattern; binary16 add and multiply of sampled and of all pairs.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cases.h"
#include "inspect.h"
#include "mpfr_reference.h"

namespace {

using inspect::Flags;
using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;
using mpfr_reference::Op;
using u128 = unsigned __int128;

std::string FlagsText(const Flags& f) {
  return cases::FlagsText(f) + (f.divideByZero ? "z" : "-");
}

u128 Wide(Pattern p) { return (static_cast<u128>(p.high) << 64) | p.low; }
Pattern FromWide(u128 w) { return Pattern{static_cast<uint64_t>(w >> 64), static_cast<uint64_t>(w)}; }

// This file's own packing, from the reference's layout.
Pattern Build(FormatId id, bool negative, int biased, u128 fraction) {
  const mpfr_reference::Layout& l = mpfr_reference::LayoutOf(id);
  const int fractionBits = l.precision - 1;
  const int stored = l.explicitIntegerBit ? l.precision : fractionBits;
  fraction &= (static_cast<u128>(1) << fractionBits) - 1;
  u128 w = fraction | (static_cast<u128>(biased) << stored) | (static_cast<u128>(negative) << (l.widthBits - 1));
  if (l.explicitIntegerBit && biased != 0) w |= static_cast<u128>(1) << fractionBits;
  return FromWide(w);
}

int MaxBiased(FormatId id) { return (1 << mpfr_reference::LayoutOf(id).exponentBits) - 1; }
int Bias(FormatId id) { return (1 << (mpfr_reference::LayoutOf(id).exponentBits - 1)) - 1; }
int BiasedOf(FormatId id, Pattern p) {
  const mpfr_reference::Layout& l = mpfr_reference::LayoutOf(id);
  const int stored = l.explicitIntegerBit ? l.precision : l.precision - 1;
  return static_cast<int>((Wide(p) >> stored) & static_cast<u128>(MaxBiased(id)));
}

u128 RandomWide(std::mt19937_64& random) { return (static_cast<u128>(random()) << 64) | random(); }

// A fraction: random bits, a few leading bits only (ties and exact results),
// all ones, zero, or one.
u128 EdgeFraction(std::mt19937_64& random, int fractionBits) {
  switch (random() % 6) {
    case 0:
    case 1: return RandomWide(random);
    case 2: return RandomWide(random) << (fractionBits - static_cast<int>(random() % 4));
    case 3: return ~static_cast<u128>(0);
    case 4: return 0;
    default: return 1;
  }
}

// An operand for an operation whose previous operand was prev: zeros,
// infinities, neighbours of +-prev (cancellation), a short value about one
// precision below prev (ties), or an edge exponent with an edge fraction.
Pattern EdgeOperand(FormatId id, std::mt19937_64& random, Pattern prev) {
  const int precision = mpfr_reference::LayoutOf(id).precision;
  const int maxBiased = MaxBiased(id);
  const int bias = Bias(id);
  const bool negative = (random() & 1) != 0;
  const bool prevFinite = mpfr_reference::IsFinite(id, prev);
  switch (random() % 12) {
    case 0: return Build(id, negative, 0, 0);
    case 1: return Build(id, negative, maxBiased, 0);
    case 2:
    case 3:
      if (prevFinite) {
        Pattern p = negative ? cases::Negated(id, prev) : prev;
        const int steps = static_cast<int>(random() % 4);
        for (int i = 0; i < steps; ++i) p = (random() & 1) ? mpfr_reference::NextUp(id, p) : mpfr_reference::NextDown(id, p);
        if (mpfr_reference::IsFinite(id, p)) return p;
      }
      break;
    case 4:
      if (prevFinite) {
        int biased = BiasedOf(id, prev) - precision + static_cast<int>(random() % 5) - 2;
        if (biased < 0) biased = 0;
        return Build(id, negative, biased, RandomWide(random) << (precision - 1 - static_cast<int>(random() % 4)));
      }
      break;
    default: break;
  }
  const int edges[] = {0, 0, 1, 2, maxBiased - 1, maxBiased - 2, bias, bias + 1, bias - 1, bias + bias / 2,
                       bias - bias / 2, bias - bias / 2 - precision, 1 + static_cast<int>(random() % (maxBiased - 1))};
  const int biased = edges[random() % (sizeof(edges) / sizeof(edges[0]))];
  return Build(id, negative, biased, EdgeFraction(random, precision - 1));
}

struct OpCase {
  Op op;
  const char* name;
  int arity;
  std::function<Pattern(const inspect::Format&, const Pattern*, Rounding, Flags*)> library;
};

const OpCase kOps[] = {
    {Op::kAdd, "add", 2, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::Add(f, x[0], x[1], r, fl); }},
    {Op::kSub, "sub", 2, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::Subtract(f, x[0], x[1], r, fl); }},
    {Op::kMul, "mul", 2, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::Multiply(f, x[0], x[1], r, fl); }},
    {Op::kDiv, "div", 2, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::Divide(f, x[0], x[1], r, fl); }},
    {Op::kFma, "fma", 3, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::FusedMultiplyAdd(f, x[0], x[1], x[2], r, fl); }},
    {Op::kSqrt, "sqrt", 1, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::SquareRoot(f, x[0], r, fl); }},
    {Op::kRem, "rem", 2, [](const inspect::Format& f, const Pattern* x, Rounding, Flags* fl) { return inspect::Remainder(f, x[0], x[1], fl); }},
    {Op::kRoundInt, "round-int", 1, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::RoundToIntegral(f, x[0], r, false, fl); }},
    {Op::kRoundIntExact, "round-int-exact", 1, [](const inspect::Format& f, const Pattern* x, Rounding r, Flags* fl) { return inspect::RoundToIntegral(f, x[0], r, true, fl); }},
};

bool SameFlags(const Flags& a, const Flags& b) { return FlagsText(a) == FlagsText(b); }

// What is wrong with the library's answer to op on x, or "".
std::string OpFault(const OpCase& op, FormatId id, const Pattern* x, Rounding r) {
  const inspect::Format& format = inspect::GetFormat(id);
  Flags got;
  const Pattern result = op.library(format, x, r, &got);
  const mpfr_reference::Result want = mpfr_reference::Operate(op.op, id, x, r);
  // MPFR's NaN is the default NaN: negative, quiet, no payload.
  const Pattern wantPattern = want.nan ? Build(id, true, MaxBiased(id), static_cast<u128>(1) << (mpfr_reference::LayoutOf(id).precision - 2))
                                       : want.pattern;
  if (result == wantPattern && SameFlags(got, want.flags)) return "";
  std::string operands;
  for (int i = 0; i < op.arity; ++i) operands += " " + mpfr_reference::Hex(id, x[i]);
  return std::string(op.name) + operands + " " + mpfr_reference::DirectionLabel(r) + ": got " +
         mpfr_reference::Hex(id, result) + " " + FlagsText(got) + ", want " + mpfr_reference::Hex(id, wantPattern) +
         " " + FlagsText(want.flags);
}

int CasesPerFormat(FormatId id) { return id == FormatId::kBinary128 ? 1500 : 4000; }

TEST(MpfrArithTest, EveryOperationFormatAndDirection) {
  for (const OpCase& op : kOps) {
    cases::Mismatches mismatches;
    for (FormatId id : cases::kAllFormats) {
      cases::ParallelRanges(static_cast<uint64_t>(CasesPerFormat(id)), 100, [&](uint64_t begin, uint64_t end) {
        std::mt19937_64 random(begin * 7919 + static_cast<uint64_t>(id) * 104729 + static_cast<uint64_t>(op.op));
        for (uint64_t i = begin; i < end; ++i) {
          Pattern x[3];
          x[0] = EdgeOperand(id, random, cases::RandomFinite(id, random));
          x[1] = EdgeOperand(id, random, x[0]);
          x[2] = EdgeOperand(id, random, (random() & 1) ? x[1] : x[0]);
          for (Rounding r : cases::kAllDirections) {
            const std::string why = OpFault(op, id, x, r);
            if (!why.empty()) mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " " + why);
          }
        }
      });
    }
    EXPECT_EQ(mismatches.count(), 0u) << op.name << ": " << mismatches.Report();
  }
}

// The products of the fma are exact and near the operands' own size, the
// addend near the product: the sums cancel or tie.
TEST(MpfrArithTest, FusedMultiplyAddNearCancellation) {
  cases::Mismatches mismatches;
  for (FormatId id : cases::kAllFormats) {
    cases::ParallelRanges(2000, 100, [&](uint64_t begin, uint64_t end) {
      std::mt19937_64 random(begin + 31 * static_cast<uint64_t>(id));
      const Rounding one = Rounding::kNearestEven;
      for (uint64_t i = begin; i < end; ++i) {
        Pattern x[3];
        x[0] = cases::RandomFinite(id, random);
        x[1] = cases::RandomFinite(id, random);
        Flags ignored;
        Pattern product = inspect::Multiply(inspect::GetFormat(id), x[0], x[1], one, &ignored);
        if (!mpfr_reference::IsFinite(id, product)) continue;
        product = cases::Negated(id, product);
        for (int k = static_cast<int>(random() % 3); k > 0; --k) product = mpfr_reference::NextUp(id, product);
        x[2] = product;
        for (Rounding r : cases::kAllDirections) {
          const std::string why = OpFault(kOps[4], id, x, r);
          if (!why.empty()) mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " " + why);
        }
      }
    });
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// Roots of exact squares and quotients of exact products (of values with at
// most half the precision, so that y * y and y * b are exact where they stay
// normal), and their neighbours up to two units away: results that are
// exact, or a hair off where only the remainder tells, in every direction.
TEST(MpfrArithTest, SquareRootAndDivideNearExactResults) {
  cases::Mismatches mismatches;
  for (FormatId id : cases::kAllFormats) {
    const int fractionBits = mpfr_reference::LayoutOf(id).precision - 1;
    const int shortBits = (fractionBits + 1) / 2 - 1;
    const inspect::Format& format = inspect::GetFormat(id);
    cases::ParallelRanges(2000, 100, [&](uint64_t begin, uint64_t end) {
      std::mt19937_64 random(begin + 37 * static_cast<uint64_t>(id));
      for (uint64_t i = begin; i < end; ++i) {
        const int spread = std::min(Bias(id) - 1, 10);
        const auto shortValue = [&](bool negative) {
          const int biased = Bias(id) + static_cast<int>(random() % (2 * spread + 1)) - spread;
          return Build(id, negative, biased, RandomWide(random) << (fractionBits - shortBits));
        };
        const Pattern y = shortValue(false), b = shortValue((random() & 1) != 0);
        Flags ignored;
        const Pattern square = inspect::Multiply(format, y, y, Rounding::kNearestEven, &ignored);
        const Pattern product = inspect::Multiply(format, y, b, Rounding::kNearestEven, &ignored);
        for (int step = -2; step <= 2; ++step) {
          Pattern x[2] = {square, product};
          for (Pattern& p : x) {
            for (int k = 0; k < std::abs(step); ++k) p = step > 0 ? mpfr_reference::NextUp(id, p) : mpfr_reference::NextDown(id, p);
          }
          const Pattern quotient[2] = {x[1], b};
          for (Rounding r : cases::kAllDirections) {
            for (const std::string& why : {OpFault(kOps[5], id, &x[0], r), OpFault(kOps[3], id, quotient, r)}) {
              if (!why.empty()) mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " " + why);
            }
          }
        }
      }
    });
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// Every pattern of the 16-bit formats but the NaNs, both signs (negative
// ones are invalid for the root): the square root and the two roundings to
// an integral value.
TEST(MpfrArithTest, SquareRootAndRoundToIntegralOfEverySixteenBitPattern) {
  for (FormatId id : {FormatId::kBinary16, FormatId::kBfloat16}) {
    cases::Mismatches mismatches;
    cases::ParallelFor(65536, [&](uint64_t bits) {
      const Pattern x{0, bits};
      if (BiasedOf(id, x) == MaxBiased(id) && (bits & ((uint64_t{1} << (mpfr_reference::LayoutOf(id).precision - 1)) - 1)) != 0) return;
      for (const OpCase* op : {&kOps[5], &kOps[7], &kOps[8]}) {
        for (Rounding r : cases::kAllDirections) {
          const std::string why = OpFault(*op, id, &x, r);
          if (!why.empty()) mismatches.Add(why);
        }
      }
    });
    EXPECT_EQ(mismatches.count(), 0u) << mpfr_reference::FormatLabel(id) << ": " << mismatches.Report();
  }
}

// Every non-negative finite binary32, nearest-even: a sweep of 2^31 roots.
TEST(LongArithSweep, SquareRootOfEveryBinary32) {
  cases::Mismatches mismatches;
  cases::ParallelRanges(uint64_t{0x7F800000}, 1 << 16, [&](uint64_t begin, uint64_t end) {
    for (uint64_t bits = begin; bits < end; ++bits) {
      const Pattern x{0, bits};
      const std::string why = OpFault(kOps[5], FormatId::kBinary32, &x, Rounding::kNearestEven);
      if (!why.empty()) mismatches.Add(why);
    }
  });
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// Conversions to and from the four integer types.
struct IntegerCase {
  inspect::IntegerType type;
  bool isSigned;
  int bits;
};
const IntegerCase kIntegerTypes[] = {{inspect::IntegerType::kInt32, true, 32},
                                     {inspect::IntegerType::kInt64, true, 64},
                                     {inspect::IntegerType::kUInt32, false, 32},
                                     {inspect::IntegerType::kUInt64, false, 64}};

TEST(MpfrArithTest, ToIntegersAtTheRangeEdges) {
  const char* const kTexts[] = {"2147483647.5", "2147483648", "2147483647", "-2147483648.5", "-2147483649",
                                "4294967295.5", "4294967296", "-0.5", "-1", "0.5", "1.5", "-2.5",
                                "9223372036854775807.5", "9223372036854775808", "-9223372036854775808.5",
                                "-9223372036854775809", "18446744073709551615.5", "18446744073709551616",
                                "1e30", "-1e30", "0.49999999999999999999"};
  cases::Mismatches mismatches;
  for (FormatId id : cases::kAllFormats) {
    std::mt19937_64 random(77 + static_cast<uint64_t>(id));
    std::vector<Pattern> operands;
    for (const char* text : kTexts) {
      for (Rounding r : cases::kAllDirections) operands.push_back(mpfr_reference::ReadText(text, id, r).pattern);
    }
    for (int i = 0; i < 3000; ++i) operands.push_back(EdgeOperand(id, random, operands[random() % operands.size()]));
    for (const Pattern& x : operands) {
      for (const IntegerCase& t : kIntegerTypes) {
        for (Rounding r : cases::kAllDirections) {
          Flags got;
          const uint64_t result = inspect::ToInteger(inspect::GetFormat(id), x, t.type, r, &got);
          const mpfr_reference::IntegerResult want = mpfr_reference::ToInteger(id, x, t.isSigned, t.bits, r);
          const uint64_t mask = t.bits == 64 ? ~uint64_t{0} : (uint64_t{1} << t.bits) - 1;
          const uint64_t indefinite = t.isSigned ? uint64_t{1} << (t.bits - 1) : mask;
          const uint64_t wantBits = !want.fits ? indefinite
                                   : want.negative ? (uint64_t{0} - want.magnitude) & mask
                                                   : want.magnitude;
          Flags wantFlags;
          wantFlags.invalid = !want.fits;
          wantFlags.inexact = want.fits && want.inexact;
          if (result != wantBits || !SameFlags(got, wantFlags)) {
            mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " " + mpfr_reference::Hex(id, x) + " to " +
                           inspect::IntegerTypeName(t.type) + " " + mpfr_reference::DirectionLabel(r) + ": got " +
                           std::to_string(result) + " " + FlagsText(got) + ", want " + std::to_string(wantBits) +
                           " " + FlagsText(wantFlags));
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

TEST(MpfrArithTest, FromIntegers) {
  std::mt19937_64 random(4242);
  std::vector<uint64_t> values = {0, 1, ~uint64_t{0}, uint64_t{1} << 63, (uint64_t{1} << 63) - 1,
                                  0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
  for (int k = 1; k < 64; ++k) {
    for (int d = -2; d <= 2; ++d) values.push_back((uint64_t{1} << k) + static_cast<uint64_t>(static_cast<int64_t>(d)));
  }
  for (int i = 0; i < 2000; ++i) {
    const int length = 1 + static_cast<int>(random() % 64);
    uint64_t v = random() >> (64 - length);
    if (random() & 1) v |= uint64_t{1} << (length - 1) | 1;  // long ones: ties and near-ties
    values.push_back(v);
  }
  cases::Mismatches mismatches;
  for (FormatId id : cases::kAllFormats) {
    for (uint64_t v : values) {
      for (const IntegerCase& t : kIntegerTypes) {
        // The reference reads 64-bit integers: the 32-bit ones are widened here.
        const uint64_t low = t.bits == 32 ? (v & 0xFFFFFFFFu) : v;
        const uint64_t widened = t.bits == 32 && t.isSigned ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(low)))
                                                            : low;
        for (Rounding r : cases::kAllDirections) {
          Flags got;
          const Pattern result = inspect::FromInteger(inspect::GetFormat(id), t.type, v, r, &got);
          const mpfr_reference::Result want = mpfr_reference::FromInteger(id, widened, t.isSigned, r);
          if (result != want.pattern || !SameFlags(got, want.flags)) {
            mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " from " + inspect::IntegerTypeName(t.type) +
                           " " + std::to_string(v) + " " + mpfr_reference::DirectionLabel(r) + ": got " +
                           mpfr_reference::Hex(id, result) + " " + FlagsText(got) + ", want " +
                           mpfr_reference::Hex(id, want.pattern) + " " + FlagsText(want.flags));
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

TEST(MpfrArithTest, ComparisonsOfNumbers) {
  cases::Mismatches mismatches;
  for (FormatId id : cases::kAllFormats) {
    std::mt19937_64 random(99 + static_cast<uint64_t>(id));
    const inspect::Format& format = inspect::GetFormat(id);
    for (int i = 0; i < 5000; ++i) {
      const Pattern a = EdgeOperand(id, random, cases::RandomFinite(id, random));
      const Pattern b = EdgeOperand(id, random, a);
      const int order = mpfr_reference::CompareValues(id, a, b);
      const bool want[4] = {order == 0, order < 0, order <= 0, false};
      for (int c = 0; c < 4; ++c) {
        for (bool signalling : {false, true}) {
          Flags flags;
          const bool got = inspect::Compare(format, a, b, static_cast<inspect::Comparison>(c), signalling, &flags);
          if (got != want[c] || flags.invalid) {
            mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " " + mpfr_reference::Hex(id, a) + " " +
                           inspect::ComparisonName(static_cast<inspect::Comparison>(c)) + " " +
                           mpfr_reference::Hex(id, b));
          }
        }
      }
      // Between numbers the total order is <=, with -0 below +0.
      const bool aNegative = (Wide(a) >> (mpfr_reference::LayoutOf(id).widthBits - 1)) != 0;
      const bool bNegative = (Wide(b) >> (mpfr_reference::LayoutOf(id).widthBits - 1)) != 0;
      const bool wantTotal = order < 0 || (order == 0 && (aNegative || !bNegative));
      if (inspect::TotalOrder(format, a, b) != wantTotal) {
        mismatches.Add(std::string(mpfr_reference::FormatLabel(id)) + " totalOrder " + mpfr_reference::Hex(id, a) +
                       " " + mpfr_reference::Hex(id, b));
      }
    }
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}


// Pairs of binary16 patterns added and multiplied to nearest-even, against
// MPFR at 11 bits in binary16's range with mpfr_subnormalize: the operands'
// values are exact at 64 bits, the sum and the product are rounded once. The
// NaN operands follow the SSE rule (the first NaN, quieted); an invalid
// operation gives the default NaN FE00. firsts holds the first operands,
// each paired with every second one; the threads share them by ranges.
void CheckBinary16Pairs(const std::vector<uint64_t>& firsts, uint64_t rangeSize) {
  const inspect::Format& half = inspect::GetFormat(FormatId::kBinary16);
  std::vector<mpfr_t> values(65536);
  for (uint64_t b = 0; b < 65536; ++b) {
    mpfr_init2(values[b], 64);
    const Pattern p{0, b};
    if (BiasedOf(FormatId::kBinary16, p) == MaxBiased(FormatId::kBinary16)) {
      if ((b & 0x3FF) == 0) mpfr_set_inf(values[b], (b & 0x8000) ? -1 : 1);
      else mpfr_set_nan(values[b]);
    } else {
      const inspect::Decimal d = inspect::ExactValue(half, p);
      mpfr_set_str(values[b], mpfr_reference::DecimalText(d).c_str(), 10, MPFR_RNDN);
      mpfr_setsign(values[b], values[b], d.negative, MPFR_RNDN);  // -0 keeps its sign
    }
  }
  cases::Mismatches mismatches;
  cases::ParallelRanges(firsts.size(), rangeSize, [&](uint64_t begin, uint64_t end) {
    // The exponent range is per thread.
    const mpfr_exp_t oldMin = mpfr_get_emin(), oldMax = mpfr_get_emax();
    mpfr_set_emin(3 - 15 - 11);
    mpfr_set_emax(16);
    mpfr_t r;
    mpfr_init2(r, 11);
    for (uint64_t i = begin; i < end; ++i) {
      const uint64_t a = firsts[i];
      for (uint64_t b = 0; b < 65536; ++b) {
        for (int op = 0; op < 2; ++op) {
          Flags got;
          const Pattern x{0, a}, y{0, b};
          const Pattern result = op == 0 ? inspect::Add(half, x, y, Rounding::kNearestEven, &got)
                                         : inspect::Multiply(half, x, y, Rounding::kNearestEven, &got);
          Flags want;
          uint64_t wantBits = 0;
          const bool aNaN = mpfr_nan_p(values[a]) != 0, bNaN = mpfr_nan_p(values[b]) != 0;
          if (aNaN || bNaN) {
            wantBits = (aNaN ? a : b) | 0x200;
            want.invalid = (aNaN && (a & 0x200) == 0) || (bNaN && (b & 0x200) == 0);
          } else {
            mpfr_clear_flags();
            int t = op == 0 ? mpfr_add(r, values[a], values[b], MPFR_RNDN) : mpfr_mul(r, values[a], values[b], MPFR_RNDN);
            if (mpfr_nan_p(r)) {
              wantBits = 0xFE00;
              want.invalid = true;
            } else {
              // Tininess after rounding: the 11-bit result before subnormalizing lies below 2^-14.
              const bool tiny = mpfr_zero_p(r) || (mpfr_regular_p(r) && mpfr_get_exp(r) < -13);
              t = mpfr_subnormalize(r, t, MPFR_RNDN);
              want.inexact = t != 0;
              want.underflow = tiny && want.inexact;
              want.overflow = mpfr_overflow_p() != 0;
              if (want.overflow) want.inexact = true;
              // The result is a binary16 value: its pattern from the value's sign, exponent and bits.
              const bool negative = mpfr_signbit(r) != 0;
              if (mpfr_inf_p(r)) {
                wantBits = 0x7C00;
              } else if (!mpfr_zero_p(r)) {
                // In units of 2^-24, the smallest subnormal: below 2^40, exact in a double (and
                // outside binary16's exponent range, so not scaled in MPFR).
                const uint64_t units = static_cast<uint64_t>(std::ldexp(std::fabs(mpfr_get_d(r, MPFR_RNDN)), 24));
                if (units < 0x400) {
                  wantBits = units;  // a subnormal: its fraction
                } else {
                  int e = 0;  // units = m * 2^e with m of 11 bits: biased exponent e + 1
                  while ((units >> (e + 11)) != 0) ++e;
                  wantBits = (static_cast<uint64_t>(e + 1) << 10) | ((units >> e) & 0x3FF);
                }
              }
              if (negative) wantBits |= 0x8000;
            }
          }
          const bool sameFlags = got.inexact == want.inexact && got.underflow == want.underflow &&
                                 got.overflow == want.overflow && got.invalid == want.invalid &&
                                 got.divideByZero == want.divideByZero;
          if (result.high != 0 || result.low != wantBits || !sameFlags) {
            mismatches.Add(std::string(op == 0 ? "add " : "mul ") + mpfr_reference::Hex(FormatId::kBinary16, x) + " " +
                           mpfr_reference::Hex(FormatId::kBinary16, y) + ": got " +
                           mpfr_reference::Hex(FormatId::kBinary16, result) + " " + FlagsText(got) + ", want " +
                           mpfr_reference::Hex(FormatId::kBinary16, Pattern{0, wantBits}) + " " + FlagsText(want));
          }
        }
      }
    }
    mpfr_clear(r);
    mpfr_set_emin(oldMin);
    mpfr_set_emax(oldMax);
  });
  for (mpfr_t& v : values) mpfr_clear(v);
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.Report();
}

// In the test command: the edges as first operands (zeros, the subnormal
// and normal limits, one, the largest finite, the infinities, a quiet and a
// signalling NaN, both signs) and every 1021st pattern, each with all 65536
// second operands.
TEST(MpfrArithTest, Binary16AddAndMultiplySampledPairs) {
  std::vector<uint64_t> firsts;
  for (uint64_t edge : {0x0000, 0x0001, 0x03FF, 0x0400, 0x3C00, 0x3BFF, 0x7BFF, 0x7C00, 0x7E00, 0x7C01}) {
    firsts.push_back(edge);
    firsts.push_back(edge | 0x8000);
  }
  for (uint64_t a = 7; a < 65536; a += 1021) firsts.push_back(a);
  CheckBinary16Pairs(firsts, 1);
}

// Every pair: 2^32 of them, a sweep of minutes on all cores.
TEST(LongArithSweep, Binary16AddAndMultiplyEveryPair) {
  std::vector<uint64_t> firsts(65536);
  for (uint64_t a = 0; a < 65536; ++a) firsts[a] = a;
  CheckBinary16Pairs(firsts, 16);
}

}  // namespace
