// The texts on which e2e_driver holds the one model of the decimal field's
// reading (form/dialog_unsigned.h, which the in-memory store, the fuzz target
// of the form, the soak and the command line use) to the platform itself.
#pragma once

#include <cstdint>

#include "dialog_unsigned.h"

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
