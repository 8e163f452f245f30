// How the platform reads the window's decimal integer field (the reading
// behind FormHost::readUnsigned), written out for the places that cannot ask
// the platform: the command line's --window answers and the tests' in-memory
// window. The window itself keeps asking the platform; the end-to-end tests
// hold this model to the platform's own reading on a table of texts.
#pragma once

#include <cstdint>
#include <string_view>

struct DialogUnsignedReading {
  uint32_t value;
  bool overflow;  // digits worth more than 4294967295 were read
};

// Leading white space (tab to carriage return, and the space) is skipped,
// then one '+' or '-', then the digits up to the first other byte. No digit
// gives 0, and so does a value above 4294967295; a '-' negates modulo 2^32,
// as the C library's unsigned reader does.
// Example: " 12ab" -> 12; "-5" -> 4294967291; "4294967296" -> 0, an overflow.
inline DialogUnsignedReading ReadDialogUnsigned(std::string_view text) {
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
inline uint32_t ReadUnsignedLikeDialog(std::string_view text) { return ReadDialogUnsigned(text).value; }
