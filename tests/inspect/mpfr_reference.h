// The independent answers the inspection library is checked against: MPFR
// set to each format's precision and exponent range, with gradual underflow
// through mpfr_subnormalize. Nothing here calls the library; patterns are
// taken apart and packed again from this file's own table of the formats, so
// a slip in the library's format table shows up as a mismatch too.
//
// Texts given to the reference are in the syntax MPFR reads with base 0:
// "[-]digits[.digits][e[+-]digits]" or "[-]0xhex[.hex][p[+-]digits]".
#pragma once

#include <cstdint>
#include <string>

#include "inspect.h"

namespace mpfr_reference {

// This file's own description of a format: the bit counts fixed by the
// formats' definitions, nothing derived from the library.
struct Layout {
  int precision;           // significant bits with the leading one
  int exponentBits;
  bool explicitIntegerBit;
  int widthBits;
};
const Layout& LayoutOf(inspect::FormatId id);

struct Reading {
  inspect::Pattern pattern;
  inspect::Flags flags;
};

// Reads a finite text (MPFR syntax) to the format in the given direction.
// Nearest-away is not one of MPFR's supported modes; it is derived: the
// nearest-even result, unless the text lies exactly halfway between the
// toward-zero and away-from-zero results, then the away-from-zero one.
// Underflow is raised when the result is inexact and, rounded to the
// precision with an unbounded exponent range, below the smallest normal.
// Example: "0.1", binary32, nearest-even -> 0x3DCCCCCD, inexact.
Reading ReadText(const std::string& text, inspect::FormatId id, inspect::Rounding rounding);

// Every digit of a finite canonical pattern, from mpfr_get_str with more
// digits than the value can have, trailing zeros dropped.
// Example: binary32 0x3FA3D70A -> {false, "12799999713897705078125", 0}.
inspect::Decimal Exact(inspect::FormatId id, inspect::Pattern pattern);

// The finite pattern's value correctly rounded to `digits` significant
// digits (trailing zeros kept); zero gives "0" followed by digits-1 zeros.
// Example: binary64 0x3FB999999999999A, 5, nearest-even -> {false, "10000", -1}.
inspect::Decimal Rounded(inspect::FormatId id, inspect::Pattern pattern, int digits, inspect::Rounding rounding);

// IEEE nextUp and nextDown of a canonical pattern (NaNs excluded).
// Example: binary16 0x8000 (-0) up -> 0x0001.
inspect::Pattern NextUp(inspect::FormatId id, inspect::Pattern pattern);
inspect::Pattern NextDown(inspect::FormatId id, inspect::Pattern pattern);

// The exact value of the point halfway between a finite non-negative pattern
// and the next one up; for the largest finite value, halfway to 2^(emax+1).
// Example: binary16 0x3C00 (1) -> {false, "100048828125", 0}.
inspect::Decimal MidpointAbove(inspect::FormatId id, inspect::Pattern pattern);

// A decimal as a text in MPFR syntax: "-1.5e3" style.
std::string DecimalText(const inspect::Decimal& decimal);

// True for every pattern of a format that is a finite canonical value (no
// NaN, no infinity, none of the x87 encodings that hardware rejects).
bool IsFinite(inspect::FormatId id, inspect::Pattern pattern);
bool IsInfinity(inspect::FormatId id, inspect::Pattern pattern);

// The IEEE operations computed by MPFR at the format's precision and range
// (mpfr_subnormalize for gradual underflow). Operands are finite canonical
// patterns or infinities, never NaNs; a NaN result comes back as nan = true
// (the pattern is then not set). Nearest-away is derived as for ReadText: the
// nearest-even result unless the exact result is the midpoint of the
// toward-zero and away-from-zero results. Underflow: inexact, and below the
// smallest normal when rounded with an unbounded exponent range.
// Example: kAdd binary64 0.1 + 0.2, nearest-even -> 0x3FD3333333333334, inexact.
enum class Op { kAdd, kSub, kMul, kDiv, kFma, kSqrt, kRem, kRoundInt, kRoundIntExact };
struct Result {
  inspect::Pattern pattern;
  inspect::Flags flags;
  bool nan = false;
};
Result Operate(Op op, inspect::FormatId id, const inspect::Pattern* operands, inspect::Rounding rounding);

// An integer (int64 or uint64 as isSigned says) rounded into the format.
Result FromInteger(inspect::FormatId id, uint64_t bits, bool isSigned, inspect::Rounding rounding);

// A finite or infinite pattern rounded to an integer in the direction and
// checked against the range of a signed or unsigned integer of `bits` bits:
// fits false for an infinity or a value out of range. inexact says the
// rounding dropped something.
struct IntegerResult {
  bool fits = false;
  bool inexact = false;
  bool negative = false;
  uint64_t magnitude = 0;
};
IntegerResult ToInteger(inspect::FormatId id, inspect::Pattern pattern, bool isSigned, int bits,
                        inspect::Rounding rounding);

// -1, 0, +1 as the finite or infinite a is below, equal to, above b (by MPFR's comparison).
int CompareValues(inspect::FormatId id, inspect::Pattern a, inspect::Pattern b);

// The names the messages use.
const char* FormatLabel(inspect::FormatId id);
const char* DirectionLabel(inspect::Rounding rounding);
std::string Hex(inspect::FormatId id, inspect::Pattern pattern);

}  // namespace mpfr_reference
