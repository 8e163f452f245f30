// The steps of the shortest writer on their own (inspect/shortest.h): the
// interval divided by a power of ten, where the fast way by truncated powers of five must agree with exact
// integers whenever it says it has decided.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "inspect.h"
#include "inspect_internal.h"
#include "logarithms.h"

namespace {

using inspect::Cut;
using inspect::ScaledInterval;
using inspect::UInt128;

struct ScaleCase {
  uint64_t m;
  int64_t e;
  bool narrowBelow;
  int64_t scale;
  uint64_t low, value, high;
  bool lowExact, highExact;
  Cut valueCut;
};

// In quarter units 2^(e-2): low 4m - 2 (4m - 1 when narrow), value 4m,
// high 4m + 2, then divided by 10^scale.
const ScaleCase kScaleCases[] = {
    // 1: [0.5, 1.5]
    {1, 0, false, 0, 0, 1, 1, false, false, Cut::kNone},
    // 1 below a power of two's narrow gap: [0.75, 1.5]
    {1, 0, true, 0, 0, 1, 1, false, false, Cut::kNone},
    // 12.5 = 25 * 2^-1: [12.25, 12.75], the value a half
    {25, -1, false, 0, 12, 12, 12, false, false, Cut::kHalf},
    // 12 = 3 * 2^2: [10, 14], both bounds integers
    {3, 2, false, 0, 10, 12, 14, true, true, Cut::kNone},
    // 10 = 5 * 2^1 at 10^1: [0.9, 1.1]
    {5, 1, false, 1, 0, 1, 1, false, false, Cut::kNone},
    // 0.1f = 13421773 * 2^-27 at 10^-8: 10000000.149..., gap 0.745...
    {13421773, -27, false, -8, 9999999, 10000000, 10000000, false, false, Cut::kBelowHalf},
    // 2^-1074 at 10^-324: [2.47, 7.41], value 4.94
    {1, -1074, false, -324, 2, 4, 7, false, false, Cut::kAboveHalf},
    // 2^1023 at 10^307: value 8.98846567431158e307, narrow below
    {1, 1023, true, 307, 6, 8, 13, false, false, Cut::kAboveHalf},
};

TEST(ShortestScaleTest, Table) {
  for (const ScaleCase& c : kScaleCases) {
    ScaledInterval fast;
    ASSERT_TRUE(inspect::ScaleByPowersOfFive(UInt128{0, c.m}, c.e, c.narrowBelow, c.scale, &fast)) << c.m;
    const ScaledInterval exact = inspect::ScaleExactly(UInt128{0, c.m}, c.e, c.narrowBelow, c.scale);
    for (const ScaledInterval& x : {fast, exact}) {
      EXPECT_TRUE((x.low == UInt128{0, c.low} && x.value == UInt128{0, c.value} && x.high == UInt128{0, c.high}))
          << c.m << " e" << c.e << ": " << x.low.low << " " << x.value.low << " " << x.high.low;
      EXPECT_EQ(x.lowExact, c.lowExact) << c.m << " e" << c.e;
      EXPECT_EQ(x.highExact, c.highExact) << c.m << " e" << c.e;
      EXPECT_EQ(x.valueCut, c.valueCut) << c.m << " e" << c.e;
    }
  }
}

bool Same(const ScaledInterval& a, const ScaledInterval& b) {
  return a.low == b.low && a.value == b.value && a.high == b.high && a.lowExact == b.lowExact &&
         a.highExact == b.highExact && a.valueCut == b.valueCut;
}

// Random significands of every IEEE precision (full ones, and short ones
// as subnormals have), over each format's exponent range, at the scales the
// writer uses (s - 1, s, s + 1), and with small exponents and significands
// full of twos and fives, where bounds and values are exact integers or
// halves. The fast way must decide nearly all of them and agree with the
// exact one on every one it decides.
TEST(ShortestScaleTest, PowersOfFiveAgreeWithExactIntegers) {
  std::mt19937_64 random(20261225);
  int decided = 0, total = 0;
  for (const inspect::Format& format : inspect::IeeeFormats()) {
    const int precision = format.precision;
    const int64_t minimum = inspect::FormatEmin(format) - (precision - 1);
    const int64_t maximum = inspect::FormatEmax(format) - (precision - 1);
    for (int i = 0; i < 3000; ++i) {
      const int bits = i % 5 == 0 ? 1 + static_cast<int>(random() % precision) : precision;
      UInt128 m{random(), random()};
      m = inspect::Add(inspect::LowBits(m, bits - 1), inspect::PowerOfTwo(bits - 1));
      int64_t e = minimum + static_cast<int64_t>(random() % static_cast<uint64_t>(maximum - minimum + 1));
      if (i % 3 == 0) {
        // Near 1, with a significand of many fives: integers and halves.
        e = static_cast<int64_t>(random() % 40) - 20;
        uint64_t fives = 1;
        for (int k = static_cast<int>(random() % 27); k > 0 && fives <= ~uint64_t{0} / 5; --k) fives *= 5;
        m = inspect::ShiftLeft(UInt128{0, fives}, static_cast<int>(random() % 8));
        if (inspect::BitLength(m) > precision) m = inspect::ShiftRight(m, inspect::BitLength(m) - precision);
      }
      const bool narrow = i % 7 == 0;
      const int64_t scale = numeric::FloorLog10Pow2(static_cast<int>(e)) + static_cast<int64_t>(random() % 3) - 1;
      ScaledInterval fast;
      ++total;
      if (!inspect::ScaleByPowersOfFive(m, e, narrow, scale, &fast)) continue;
      ++decided;
      const ScaledInterval exact = inspect::ScaleExactly(m, e, narrow, scale);
      ASSERT_TRUE(Same(fast, exact)) << format.name << " m " << std::hex << m.high << ":" << m.low << std::dec << " e "
                                     << e << " scale " << scale << (narrow ? " narrow" : "");
    }
  }
  EXPECT_GE(decided, total - total / 100) << decided << " of " << total;
}

}  // namespace
