// The decimal reader's exact stage: a decimal text against the midpoint
// between two neighbouring doubles, in big-integer arithmetic on fixed
// buffers. Internal to convert/.
#pragma once

#include <cstdint>

// The most significant digits the exact stage reads; any non-zero digit past
// them only makes the text larger than its cut. Enough because a midpoint
// between two doubles has at most 768 significant digits ((2^54 - 1) *
// 2^-1075 has 768): the cut text D' and the midpoint M are then both whole
// multiples of the unit u of the cut's last digit (M's first digit stands at
// most one place above D''s), so D' < M gives D < D' + u <= M, and D' = M
// with a dropped non-zero digit gives D > M. 800 leaves a margin.
constexpr int kMaxExactDigits = 800;
// The range of q the exact stage takes: the fast path's power table's.
constexpr int kMinExactQ = -342;
constexpr int kMaxExactQ = 308;

// The sign of D - M. D is the decimal number whose significant digits start
// at first (a non-zero digit) and run on, through digits and one '.' (none if
// pointSeen: the mantissa's point lies before first), to the first other
// byte; its first min(digits, 19) digits read as an integer are scaled by
// 10^q, the rest follow them. M = odd * 2^binaryExponent, 0 < odd < 2^54.
// Needs kMinExactQ <= q <= kMaxExactQ.
// Example: "25" with q -2 (0.25) against odd 1, binaryExponent -2 (0.25) -> 0.
int CompareDecimalWithMidpoint(const unsigned char* first, bool pointSeen, int q, uint64_t odd, int binaryExponent);
