// The byte classes of every reader: white space is 0x09-0x0D and 0x20,
// digits '0'-'9', hex digits in either case; bytes 0x80-0xFF are in no
// class. A locale never enters.
#pragma once

namespace numeric {

inline bool IsSpaceByte(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

// Value of a hex digit, or -1. Example: HexDigitValue('b') -> 11.
inline int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace numeric
