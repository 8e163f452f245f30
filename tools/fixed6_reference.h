// An independent oracle for the six-decimal text of ConvertHexToReal and
// FormatFixed6, and for the integer texts. It starts from the exact decimal
// expansion the C library prints and does every rounding on those digits as
// text, so it shares no code and no method with convert/: a slip there cannot
// hide in both.
//
// It relies on the C library printing the exact expansion for "%.Nf" with a
// large N, as glibc and mingw-w64's own printf do. Any build can check that
// with ReferencePrintsExactDigits().
#pragma once

#include <cstdint>

// "-" + 309 integer digits + "." + 6 decimals for -DBL_MAX, and the terminator.
constexpr int kReferenceFixed6Size = 320;
constexpr int kReferenceHex32Size = 9;   // "FFFFFFFF"
constexpr int kReferenceDec32Size = 11;  // "4294967295"

// True when the C library prints the exact expansion of a binary64: checks
// the smallest single denormal (2^-149, 149 decimals) against its known digits.
bool ReferencePrintsExactDigits();

// The text for a binary64 pattern: the exact magnitude rounded to 17
// significant digits, then to six decimals, both ties away from zero; integer
// places past the 17th digit are '0'; "-" for any negative non-zero value;
// the words 1.#INF00, -1.#INF00, -1.#IND00 (sign set, only the quiet bit in
// the fraction), 1.#QNAN0 and -1.#QNAN0 (every other NaN).
// Being exact, it may differ from FormatFixed6 for a double of 10^17 or more
// that lies within about 1e-23 (relative) of a midpoint between two 17-digit
// decimals, where FormatFixed6 may go either way; no widened binary32 is there.
// out holds kReferenceFixed6Size bytes.
// Example: 3F80000000000000 (0.0078125) -> "0.007813".
void ReferenceFixed6Double(uint64_t bits, char* out);

// The text for a binary32 pattern, widened to binary64 first; a signalling NaN
// is quieted on the way, so FF800001 is "-1.#QNAN0" and only FFC00000 is
// "-1.#IND00". out holds kReferenceFixed6Size bytes.
// Example: 3F7FFFFF (0.999999940395...) -> "1.000000"; 80000001 -> "-0.000000".
void ReferenceFixed6Single(uint32_t bits, char* out);

// value as "%08X" and as "%u", from the C library.
// Example: 100 -> "00000064" and "100".
void ReferenceHex32(uint32_t value, char* out);
void ReferenceDec32(uint32_t value, char* out);
