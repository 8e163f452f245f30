// What the fuzz targets share: plain models of the two hexadecimal readers,
// written straight from their rules and sharing nothing with convert/, the
// shapes of every text the commands write, and the way a target reports a
// finding (the input in hex and what went wrong, then abort, so that libFuzzer
// keeps the input as an artifact).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

inline bool IsSpace(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// 0-15 for '0'-'9', 'A'-'F' and 'a'-'f'; -1 for every other byte.
inline int HexValue(unsigned char c) {
  static const char kLower[] = "0123456789abcdef";
  static const char kUpper[] = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i)
    if (c == static_cast<unsigned char>(kLower[i]) || c == static_cast<unsigned char>(kUpper[i])) return i;
  return -1;
}

// The pattern reader's rules: white space, one sign, "0x"/"0X" after the
// sign, hex digits; past 32 bits the value sticks at FFFFFFFF while digits
// are still consumed; '-' negates modulo 2^32.
// Example: "-0x7" -> FFFFFFF9, " FFFFFFFFF" -> FFFFFFFF, "-FFFFFFFFF" -> 00000001.
inline uint32_t ModelHexPattern32(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  uint64_t value = 0;
  for (; HexValue(*p) >= 0; ++p) {
    value = value * 16 + static_cast<uint64_t>(HexValue(*p));
    if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
  }
  const uint32_t v = static_cast<uint32_t>(value);
  return negative ? static_cast<uint32_t>(0x100000000ull - v) : v;
}

// The integer field's reader: value * 16 + digit modulo 2^32 up to the first
// byte that is not a hex digit. Example: "FFZ1" -> 255.
inline uint32_t ModelAccumulateHex(const char* text) {
  uint32_t value = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); HexValue(*p) >= 0; ++p)
    value = value * 16u + static_cast<uint32_t>(HexValue(*p));
  return value;
}

// Exactly `digits` characters from 0-9 and A-F.
inline bool IsCapitalHexText(const char* text, size_t digits) {
  if (std::strlen(text) != digits) return false;
  for (size_t i = 0; i < digits; ++i)
    if (!IsDigit(static_cast<unsigned char>(text[i])) && !(text[i] >= 'A' && text[i] <= 'F')) return false;
  return true;
}

// "0" or a digit 1-9 followed by digits, at most 4294967295.
inline bool IsUnsignedDecimalText(const char* text) {
  const size_t n = std::strlen(text);
  if (n == 0 || n > 10) return false;
  if (text[0] == '0' && n > 1) return false;
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!IsDigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  return value <= 0xFFFFFFFFull;
}

// The five words that stand for infinities and NaNs.
inline bool IsNonFiniteWord(const char* text) {
  static const char* const kWords[] = {"1.#INF00", "-1.#INF00", "-1.#IND00", "1.#QNAN0", "-1.#QNAN0"};
  for (const char* word : kWords)
    if (std::strcmp(text, word) == 0) return true;
  return false;
}

// An optional '-', the integer part without leading zeros ("0" below one),
// '.', exactly six decimals; "-0.000000" is a text of this shape too.
inline bool IsSixDecimalText(const char* text) {
  const char* p = text;
  if (*p == '-') ++p;
  const char* integer = p;
  while (IsDigit(static_cast<unsigned char>(*p))) ++p;
  const size_t integerDigits = static_cast<size_t>(p - integer);
  if (integerDigits == 0 || (integer[0] == '0' && integerDigits > 1)) return false;
  if (*p++ != '.') return false;
  for (int i = 0; i < 6; ++i, ++p)
    if (!IsDigit(static_cast<unsigned char>(*p))) return false;
  return *p == '\0';
}

inline void PrintHex(const char* label, const uint8_t* data, size_t size) {
  std::fprintf(stderr, "%s (%zu bytes): ", label, size);
  const size_t shown = size < 4096 ? size : 4096;
  for (size_t i = 0; i < shown; ++i) std::fprintf(stderr, "%02X", data[i]);
  std::fprintf(stderr, "%s\n", shown < size ? "..." : "");
}

// Prints the input and the complaint, then aborts: libFuzzer saves the input.
[[noreturn]] inline void Fail(const uint8_t* data, size_t size, const char* format, ...) {
  std::fprintf(stderr, "\n==== FINDING ====\n");
  PrintHex("input", data, size);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fprintf(stderr, "\n");
  std::abort();
}

// A copy of the input in a heap block of exactly size + 1 bytes, NUL last, so
// that AddressSanitizer stops any read past the terminator.
struct ExactText {
  char* text;
  ExactText(const uint8_t* data, size_t size) : text(new char[size + 1]) {
    if (size != 0) std::memcpy(text, data, size);
    text[size] = '\0';
  }
  ~ExactText() { delete[] text; }
  ExactText(const ExactText&) = delete;
  ExactText& operator=(const ExactText&) = delete;
};

}  // namespace fuzz
