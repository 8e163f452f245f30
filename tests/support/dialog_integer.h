// How the window's integer translation reads the decimal field (the
// platform's reading behind FormHost::readUnsigned): the one model of it that
// the in-memory store, the fuzz target of the form and the soak all use.
// e2e_driver checks it against the platform itself on kDecimalFieldReadings.
#pragma once

#include <cstdint>
#include <string>

struct DialogUnsignedReading {
  uint32_t value;
  bool overflow;  // digits worth more than 4294967295 were read
};

// Leading white space (tab to carriage return, and the space) is skipped,
// then one '+' or '-', then the digits up to the first other byte. No digit
// gives 0, and so does a value above 4294967295; a '-' negates modulo 2^32,
// as the C library's unsigned reader does.
// Example: " 12ab" -> 12; "-5" -> 4294967291; "4294967296" -> 0, an overflow.
inline DialogUnsignedReading ReadDialogUnsigned(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > 0xFFFFFFFFull) return DialogUnsignedReading{0, true};
  }
  const uint32_t magnitude = static_cast<uint32_t>(value);
  return DialogUnsignedReading{negative ? 0u - magnitude : magnitude, false};
}

// The value alone. Example: "  007" -> 7.
inline uint32_t ReadUnsignedLikeDialog(const std::string& text) { return ReadDialogUnsigned(text).value; }

struct DecimalFieldReading {
  const char* text;
  uint32_t value;
};

// Texts of the decimal field and what the platform reads from them, in the
// order e2e_driver puts them to one process. 4294967295 comes before any
// value past it: once a process of Wine 8 has read such a value, every later
// 4294967295 in that process reads as 0 (a fault of Wine's reader; Windows
// reads it right at any time), so the table reads the largest value first.
inline const DecimalFieldReading kDecimalFieldReadings[] = {
    {"", 0},
    {"0", 0},
    {"100", 100},
    {"007", 7},
    {"4294967295", 4294967295u},
    {"2147483648", 2147483648u},
    {"12ab", 12},
    {"12 34", 12},
    {"  42", 42},
    {"42  ", 42},
    {"\t7", 7},
    {"+5", 5},
    {"-5", 4294967291u},
    {"-0", 0},
    {"+-5", 0},
    {"- 5", 0},
    {"ab12", 0},
    {" ", 0},
    {"4294967296", 0},
    {"9999999999", 0},
};
