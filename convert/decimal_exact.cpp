// The exact stage of the decimal reader: D = N * 10^E against the midpoint
// M = odd * 2^B, both as big integers. With 10^E = 5^E * 2^E the powers of
// two cancel, so the comparison is N * 5^E * 2^(E-B) against odd, each power
// put on the side where its exponent is positive: no division, no rounding.
#include "decimal_exact.h"

#include <cassert>
#include <cstdint>

#include "big_integer.h"
#include "digit_scan.h"

using numeric::EightDigitsAt;
using numeric::EightDigitsValue;
using numeric::IsDigitByte;
using numeric::kDigitGroup;
using numeric::kDigitGroupScale;
using numeric::kMaxFastDigits;

namespace {

using numeric::kLimbBits;
using numeric::Limb;
using numeric::LimbPower;

// Digits go into N a limb's worth at a time: two groups of eight with 64-bit
// limbs (10^16 < 2^64), one with 32-bit limbs (10^8 < 2^32).
constexpr int kDigitsPerLimb = kLimbBits == 64 ? 16 : 8;
static_assert(LimbPower(10, kDigitsPerLimb) - 1 <= ~Limb{0} && kDigitsPerLimb % kDigitGroup == 0,
              "a limb holds whole groups of digits");

struct DigitPowers {
  Limb pow10[kDigitsPerLimb + 1];
};
constexpr DigitPowers MakeDigitPowers() {
  DigitPowers tables{};
  for (int i = 0; i <= kDigitsPerLimb; ++i) tables.pow10[i] = LimbPower(10, i);
  return tables;
}
constexpr DigitPowers kDigitPowers = MakeDigitPowers();


}  // namespace

int CompareDecimalWithMidpoint(const unsigned char* first, bool pointSeen, int q, uint64_t odd, int binaryExponent) {
  assert(q >= kMinExactQ && q <= kMaxExactQ);
  assert(odd != 0 && odd >> 54 == 0);

  // Step 1: N from the digits, kDigitsPerLimb at a time and eight at a time
  // where they come in groups; past kMaxExactDigits only whether one of
  // them is not zero.
  ExactInteger n;
  int digits = 0;  // in N
  bool sticky = false;
  Limb chunk = 0;
  int chunkDigits = 0;
  for (const unsigned char* p = first;;) {
    if (chunkDigits + kDigitGroup <= kDigitsPerLimb && digits + kDigitGroup <= kMaxExactDigits && EightDigitsAt(p)) {
      chunk = chunk * kDigitGroupScale + EightDigitsValue(p);
      p += kDigitGroup;
      digits += kDigitGroup;
      chunkDigits += kDigitGroup;
    } else if (IsDigitByte(*p)) {
      if (digits < kMaxExactDigits) {
        chunk = chunk * 10 + static_cast<Limb>(*p - '0');
        ++digits;
        ++chunkDigits;
      } else {
        sticky |= *p != '0';
      }
      ++p;
    } else if (*p == '.' && !pointSeen) {
      pointSeen = true;
      ++p;
      continue;
    } else {
      break;
    }
    if (chunkDigits == kDigitsPerLimb) {
      numeric::MultiplyAdd(&n, kDigitPowers.pow10[kDigitsPerLimb], chunk);
      chunk = 0;
      chunkDigits = 0;
    }
  }
  if (chunkDigits > 0) numeric::MultiplyAdd(&n, kDigitPowers.pow10[chunkDigits], chunk);

  // Step 2: the powers of five and of two on the side where they are positive.
  ExactInteger m;
  numeric::SetValue(&m, odd);
  // w took the first min(digits, 19) digits; digits stops growing only at
  // kMaxExactDigits.
  const int e = q + (digits < kMaxFastDigits ? digits : kMaxFastDigits) - digits;
  if (e >= 0) {
    numeric::MultiplyPow5<1>(&n, static_cast<uint64_t>(e));
  } else {
    numeric::MultiplyPow5<1>(&m, static_cast<uint64_t>(-e));
  }
  const int twos = e - binaryExponent;
  if (twos >= 0) {
    numeric::ShiftLeft(&n, static_cast<uint64_t>(twos));
  } else {
    numeric::ShiftLeft(&m, static_cast<uint64_t>(-twos));
  }

  // Step 3: a dropped non-zero digit breaks a tie upwards (see kMaxExactDigits).
  const int order = numeric::Compare(n, m);
  return order == 0 && sticky ? 1 : order;
}
