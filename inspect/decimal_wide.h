// Inside the library: the fast path of decimal reading for the wide formats
// (x87, binary128) and for whatever the narrow fast path leaves undecided.
#pragma once

#include "inspect.h"
#include "pow5_wide_table.h"

namespace inspect {

// Reads a finite non-zero decimal, number.digits * 10^number.exponent, from
// its first 38 digits times a 192-bit approximation of the power of ten,
// into any format in any direction, flags included. Returns false, leaving
// *pattern and *flags alone, when the error of the approximation (or the
// digits after the 38th) leaves the value within reach of a rounding
// boundary of the format (a representable value or a midpoint, at the
// format's precision with an unbounded exponent, so tininess is decided
// too) and the value is not a short binary number ("0.5"), or when the
// exponent lies beyond the table (|q| >= 8192); the exact path takes those.
// The bound is worked out in docs/decimal-wide.md.
// Example: {"1", -1}, x87, nearest-even -> true, 0x3FFBCCCCCCCCCCCCCCCD, inexact.
bool RoundDecimalWide(const NumberText& number, const Format& format, Rounding rounding, Pattern* pattern,
                      Flags* flags, bool saturate = false);

// 5^q for |q| < 2^kPow5WideCount as m * 2^exponent, 2^191 <= m < 2^192:
// the product of the table's entries for the set bits of |q|, each product
// cut to 192 bits; within 2^-186 of 5^q relatively, and exact for
// 0 <= q <= kPow5WideLastExact. Declared here so that the tests can check
// the bound. Example: 3 -> m = 125 * 2^185 (words 0xFA00000000000000, 0, 0),
// exponent -185.
Pow5Wide PowerOfFiveWide(int q);

}  // namespace inspect
