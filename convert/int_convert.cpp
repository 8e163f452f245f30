// Unsigned 32-bit integers between decimal and hexadecimal text.
#include "int_convert.h"

#include <cassert>

#include "ieee_bits.h"

void ConvertDecToHex(uint32_t value, char* hex) { WriteHexDigits(value, kHex32Size - 1, hex); }

void ConvertHexToDec(const char* text, char* dec) {
  // A pasted byte that is not a hex digit ends the number, as in the pattern
  // reader; the field holds at most 8 digits, so the value cannot overflow
  // from typing, and more digits simply wrap modulo 2^32.
  uint32_t value = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p) value = value * 16 + static_cast<uint32_t>(digit);

  // The digits come out last first; 2^32 - 1 has kDec32Size - 1 of them.
  constexpr uint32_t kBase = 10;
  char reversed[kDec32Size];
  int length = 0;
  do {
    assert(length < kDec32Size - 1);
    reversed[length++] = static_cast<char>('0' + value % kBase);
    value /= kBase;
  } while (value != 0);
  for (int i = 0; i < length; ++i) dec[i] = reversed[length - 1 - i];
  dec[length] = '\0';
}
