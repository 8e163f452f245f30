// The conversions the window is known to show, shared by the unit tests of
// the engine and the tests that type them into the real program.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

struct RealToHexExample {
  const char* text;  // nullptr: forty-one nines, built by the user of the table
  const char* single;
  const char* doubleHex;
};

// Real-number field -> single- and double-precision fields ("转16进制").
inline const RealToHexExample kRealToHexExamples[] = {
    {"3.141", "40490625", "400920C49BA5E354"},
    {"100", "42C80000", "4059000000000000"},
    {"0.1", "3DCCCCCD", "3FB999999999999A"},
    {"1.5", "3FC00000", "3FF8000000000000"},
    {".15e1", "3FC00000", "3FF8000000000000"},
    {"1.5.3", "3FC00000", "3FF8000000000000"},
    {"12,5", "41400000", "4028000000000000"},
    {"", "00000000", "0000000000000000"},
    {".", "00000000", "0000000000000000"},
    {"-", "00000000", "0000000000000000"},
    {"e5", "00000000", "0000000000000000"},
    {"inf", "00000000", "0000000000000000"},
    {"-0", "80000000", "8000000000000000"},
    {"-2.5", "C0200000", "C004000000000000"},
    {"5d2", "43FA0000", "407F400000000000"},
    {"16777217", "4B800000", "4170000010000000"},
    {"1.#INF00", "3F800000", "3FF0000000000000"},
    {"-1.#IND00", "BF800000", "BFF0000000000000"},
    {"3.4028235e38", "7F7FFFFF", "47EFFFFFE54DAFF8"},
    {"3.4028236e38", "7F800000", "47EFFFFFF514A7BC"},
    {nullptr, "7F800000", "48725DFA371A19E7"},
    {"1.8e308", "7F800000", "7FF0000000000000"},
    {"-1e400", "FF800000", "FFF0000000000000"},
    {"1e-45", "00000001", "3696D601AD376AB9"},
    {"7e-46", "00000000", "368FF868BF4D956A"},
    {"1e-400", "00000000", "0000000000000000"},
    // The double lies exactly halfway between two singles: the even one wins.
    {"1.00000005960464477550", "3F800000", "3FF0000010000000"},
};

struct HexToRealExample {
  const char* pattern;
  const char* text;
};

// Single-precision field -> real-number field ("转浮点数").
inline const HexToRealExample kHexToRealExamples[] = {
    {"40490625", "3.141000"},  // 3.1410000324249267578125
    {"3F800000", "1.000000"},
    {"BF000000", "-0.500000"},
    {"3E99999A", "0.300000"},
    {"3C000000", "0.007813"},  // 0.0078125: the tie goes away from zero
    {"3F7FFFFF", "1.000000"},  // 0.99999994: the carry adds an integer digit
    {"4B189680", "10000000.000000"},
    // 9999999980506447872: the 18th digit 7 rounds the 17th up, then zeros.
    {"5F0AC723", "9999999980506447900.000000"},
    // 340282346638528859811704183484516925440 has 39 integer digits.
    {"7F7FFFFF", "340282346638528860000000000000000000000.000000"},
    {"FF7FFFFF", "-340282346638528860000000000000000000000.000000"},
    {"00000001", "0.000000"},
    {"80000000", "0.000000"},
    {"80000001", "-0.000000"},
    {"7F800000", "1.#INF00"},
    {"FF800000", "-1.#INF00"},
    {"7FC00000", "1.#QNAN0"},
    {"7F800001", "1.#QNAN0"},  // signalling, quieted by the widening
    {"FFC00000", "-1.#IND00"},
    {"FFC00001", "-1.#QNAN0"},
    {"FFFFFFFF", "-1.#QNAN0"},
    {"", "0.000000"},  // reads as the pattern 00000000
};

struct HexToDecExample {
  const char* hex;
  const char* decimal;
};

// Hex integer field -> decimal field ("10←16").
inline const HexToDecExample kHexToDecExamples[] = {
    {"00000064", "100"}, {"FFFFFFFF", "4294967295"}, {"FF", "255"}, {"ff", "255"},
    {"", "0"},           {"00000007", "7"},          {"80000000", "2147483648"},
};

// The pattern of an example as the hex field reads its digits; "" is 0.
// Example: {"3F800000", ...} -> 0x3F800000.
inline uint32_t PatternOf(const HexToRealExample& example) {
  uint32_t pattern = 0;
  std::from_chars(example.pattern, example.pattern + std::strlen(example.pattern), pattern, 16);
  return pattern;
}
