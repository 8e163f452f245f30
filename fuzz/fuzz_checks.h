// What the fuzz targets share: plain models of the two hexadecimal readers,
// written straight from their rules and sharing nothing with convert/, the
// shapes of every text the commands write (text_shapes.h, shared with the
// soak), and the way a target reports a finding (the input in hex and what
// went wrong, then abort, so that libFuzzer keeps the input as an artifact).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text_shapes.h"

// The engine's asserts check its bounds on every input the fuzzers try.
#ifdef NDEBUG
#error "the fuzz build keeps assert() live: configure it without NDEBUG"
#endif

namespace fuzz {

inline bool IsSpace(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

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
