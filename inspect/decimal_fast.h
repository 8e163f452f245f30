// Inside the library: the fast path of decimal reading, a 64-bit digit
// string times a 64-bit power of five from the shared table.
#pragma once

#include <cstdint>

#include "inspect.h"

namespace inspect {

// Reads digits * 10^q (0 < digits < 10^19) to a format of at most 53 bits of
// precision, from the 128-bit product of the digits with the top 64 bits of
// 5^q. moreDigits says that non-zero digits followed the ones given: the
// value then lies strictly between digits * 10^q and (digits + 1) * 10^q.
// Returns false, leaving *pattern alone, when q lies outside the table or
// the value's range may straddle a rounding boundary (at the precision with
// an unbounded exponent, so tininess is decided too); the exact path takes
// those.
// Example: 1, -1, no more digits, binary64, nearest-even -> true, 0x3FB999999999999A.
bool RoundDecimalFast(uint64_t digits, int64_t q, bool moreDigits, bool negative, const Format& format,
                      Rounding rounding, Pattern* pattern, Flags* flags, bool saturate = false);

// The exact path, which every reading the fast path leaves goes to: the
// digits cut after the most any rounding boundary of the format has, a
// sticky bit for the rest, and a big-integer division by the power of five.
// Declared here so that the tests can hold the fast path to it.
// Example: {"1", -1}, binary64, nearest-even -> 0x3FB999999999999A, inexact.
Pattern RoundDecimalExact(const NumberText& number, const Format& format, Rounding rounding, Flags* flags,
                          bool saturate = false);

}  // namespace inspect
