// Unsigned 32-bit integers between decimal and hexadecimal text.
#pragma once

#include <cstdint>

constexpr int kHex32Size = 9;    // "FFFFFFFF" and its terminator
constexpr int kDec32Size = 11;   // "4294967295" and its terminator

// Writes value as 8 capital hex digits, zero-padded. hex holds kHex32Size bytes.
// Example: 100 -> "00000064".
void ConvertDecToHex(uint32_t value, char* hex);

// Accumulates hex digits of text (value * 16 + digit, modulo 2^32) up to the
// first byte that is not a hex digit, and writes the value in plain decimal.
// dec holds kDec32Size bytes.
// Example: "00000064" -> "100"; "" -> "0"; "FFZ1" -> "255".
void ConvertHexToDec(const char* text, char* dec);
