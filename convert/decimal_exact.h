// The decimal reader's exact stage: a decimal text against the midpoint
// between two neighbouring doubles, in big-integer arithmetic on fixed
// buffers. Internal to convert/.
#pragma once

#include <cstdint>

#include "big_integer.h"
#include "digit_scan.h"

// The most significant digits the exact stage reads; any non-zero digit past
// them only makes the text larger than its cut. A midpoint between two
// doubles has at most 768 (docs/engine.md derives why that is enough).
constexpr int kMaxExactDigits = 800;
// The range of q the exact stage takes: the fast path's power table's.
constexpr int kMinExactQ = -342;
constexpr int kMaxExactQ = 308;

// Sizes: the sides stay below 2^54 * 5^-E (E >= kMinExactQ + 19 -
// kMaxExactDigits) or, for E >= 0, near 2^(1024 + 54), plus a limb for the
// top carry (docs/engine.md, "The exact stage's sizes").
constexpr int kMaxNegativeE = kMaxExactDigits - numeric::kMaxFastDigits - kMinExactQ;
constexpr int kMaxExactBits = 54 + (kMaxNegativeE * 233 + 99) / 100 + 1;
static_assert((kMaxExactDigits * 333 + 99) / 100 <= kMaxExactBits, "N fits");
constexpr int kExactLimbs = (kMaxExactBits + numeric::kLimbBits - 1) / numeric::kLimbBits + 1;

// The window's big integer: the exact stage's sides, and the six-decimal
// writer's values below 2^1024 (fewer limbs than the sides) with their
// decimal chunks. One storage for both keeps one copy of each operation in
// the program.
using ExactInteger = numeric::FixedLimbs<kExactLimbs>;

// The sign of D - M. D is the decimal number whose significant digits start
// at first (a non-zero digit) and run on, through digits and one '.' (none if
// pointSeen: the mantissa's point lies before first), to the first other
// byte; its first min(digits, 19) digits read as an integer are scaled by
// 10^q, the rest follow them. M = odd * 2^binaryExponent, 0 < odd < 2^54.
// Needs kMinExactQ <= q <= kMaxExactQ.
// Example: "25" with q -2 (0.25) against odd 1, binaryExponent -2 (0.25) -> 0.
int CompareDecimalWithMidpoint(const unsigned char* first, bool pointSeen, int q, uint64_t odd, int binaryExponent);
