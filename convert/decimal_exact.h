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
constexpr int kMinExactPoint = -341;
constexpr int kMaxExactPoint = 327;

// The sign of D - M, where D is the decimal number of the digits first..end
// (digits and at most one '.', first a non-zero digit) read as
// 0.d1 d2 d3 ... * 10^point, and M = odd * 2^binaryExponent.
// Needs kMinExactPoint <= point <= kMaxExactPoint (what the fast path hands
// on: point = q + taken digits, with q in the power table's range and 1 to
// 19 digits taken) and 0 < odd < 2^54.
// Example: "25", point 0 (0.25), odd 1, binaryExponent -2 (0.25) -> 0.
int CompareDecimalWithMidpoint(const unsigned char* first, const unsigned char* end, int point, uint64_t odd,
                               int binaryExponent);
