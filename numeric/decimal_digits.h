// Decimal digits written two at a time from one table of the pairs 00..99.
#pragma once

#include <cstdint>
#include <cstring>

namespace numeric {

// The pairs "00" to "99", the pair n at 2n.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four digits of value (below 10^4), zero-padded, at out. Example: 42 -> "0042".
inline void WriteFourDigits(uint32_t value, char* out) {
  std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// The eight digits of value (below 10^8), zero-padded, at out. Example: 1234 -> "00001234".
inline void WriteEightDigits(uint32_t value, char* out) {
  WriteFourDigits(value / 10000, out);
  WriteFourDigits(value % 10000, out + 4);
}

}  // namespace numeric
