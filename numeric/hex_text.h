// Hexadecimal digits of a word, capitals or small letters.
#pragma once

#include <cstdint>

namespace numeric {

constexpr char kCapitalHexDigits[] = "0123456789ABCDEF";
constexpr char kSmallHexDigits[] = "0123456789abcdef";

// The hex digit of the low four bits of value. Example: HexDigit(0x2B, true) -> 'B'.
inline char HexDigit(uint64_t value, bool capitals) {
  return (capitals ? kCapitalHexDigits : kSmallHexDigits)[value & 0xF];
}

// Writes the low 4*digits bits of value as capital hex, zero-padded, and a NUL.
// Example: WriteHexDigits(0x64, 8, out) -> "00000064".
inline void WriteHexDigits(uint64_t value, int digits, char* out) {
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = kCapitalHexDigits[value & 0xF];
    value >>= 4;
  }
  out[digits] = '\0';
}

}  // namespace numeric
