// Decimal text <-> IEEE 754 bit patterns, exact for every input and
// independent of the FPU's precision and rounding mode: every rounding
// decision is made in integer arithmetic.
//
// Texts are NUL-terminated 8-bit strings; any byte 0x01-0xFF may occur.
// White space is 0x09-0x0D and 0x20, digits '0'-'9', the point always '.',
// bytes 0x80-0xFF belong to no class. Nothing here reads a locale, touches
// the heap or reports an error: every text converts to something.
#pragma once

#include <cstdint>

// Buffer sizes, terminator included.
constexpr int kSingleHexSize = 9;    // "40490625"
constexpr int kDoubleHexSize = 17;   // "400920C49BA5E354"
// The longest FormatFixed6 text is "-" + 309 integer digits + "." + 6 decimals
// (for -DBL_MAX) = 317 characters; 320 leaves the terminator and a margin.
constexpr int kFixed6Size = 320;

// Reads a decimal real: white space, one optional sign, digits with at most
// one '.', then an optional exponent ('E', 'e', 'D' or 'd', a sign, digits).
// Stops at the first byte that cannot continue the number. Returns the
// nearest binary64, ties to even; no digit at all gives +0.0.
// Example: " -2.5e1x" -> -25.0; "5d2" -> 500.0; "1e999999999999" -> +inf.
double ParseDecimalReal(const char* text);

// Reads a 32-bit hexadecimal pattern: white space, one optional sign, an
// optional "0x"/"0X", then hex digits up to the first other byte. Values past
// 32 bits saturate at FFFFFFFF; a '-' negates modulo 2^32.
// Example: "-0x7" -> 0xFFFFFFF9; "12G4" -> 0x12.
uint32_t ParseHexPattern32(const char* text);

// Writes value with exactly six decimals: the magnitude is rounded to 17
// significant digits, then to six decimals, both ties away from zero.
// Infinities and NaNs are written as 1.#INF00, -1.#IND00, 1.#QNAN0 and so on.
// out holds at least kFixed6Size bytes.
// Example: 0.0078125 -> "0.007813"; -0.0 -> "0.000000".
void FormatFixed6(double value, char* out);

// Reads text as a decimal real and writes the bit patterns of its single
// (rounded from the double) and double values as 8 and 16 capital hex digits.
// singleHex holds kSingleHexSize bytes, doubleHex kDoubleHexSize.
// Example: "0.1" -> "3DCCCCCD", "3FB999999999999A".
void ConvertRealToHex(const char* text, char* singleHex, char* doubleHex);

// Reads text as a binary32 pattern, widens it exactly to binary64 (quieting a
// signalling NaN) and writes it with FormatFixed6.
// realText holds at least kFixed6Size bytes.
// Example: "40490625" -> "3.141000"; "7F800001" -> "1.#QNAN0".
void ConvertHexToReal(const char* text, char* realText);
