// The oracle of the decimal reader, for the unit tests and the fuzz target:
// the number is cut out of the text by the reader's grammar, restated here
// from its rules, and handed to the standard library's exact reader,
// std::from_chars. Shares no code with convert/.
//
// from_chars is exact only where doubles are evaluated as doubles: on x87
// (FLT_EVAL_METHOD 2) its fast path multiplies in 80-bit registers and
// rounds twice, e.g. 17640364099e13 comes out one unit high. There
// QUENVAR_EXACT_FROM_CHARS stays undefined and so does this oracle.
#pragma once

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "bit_casts.h"

#if defined(__cpp_lib_to_chars) && FLT_EVAL_METHOD == 0
#define QUENVAR_EXACT_FROM_CHARS 1
#endif

#if QUENVAR_EXACT_FROM_CHARS

// What the reader reads from a text, in the form from_chars takes.
struct DecimalNumber {
  bool negative;
  std::string digits;  // "" when the text holds no digit: the reader gives +0
  // "0" for an empty integer part, the fraction after a '.', "e" and the
  // exponent; the sign stays out.
  std::string number;
  // The decimal place of the leading non-zero digit, 10^order <= |value| <
  // 10^(order + 1); meaningless when every digit is zero.
  int64_t order;
};

// The reader's grammar: white space (0x09-0x0D, 0x20), one sign, digits with
// at most one '.', then 'E', 'e', 'D' or 'd', a sign and digits; the exponent
// counts only with a digit after the letter and its sign. With n digits, an
// exponent beyond n + 1000 either way puts the value past 10^1000 or below
// 10^-1000, an infinity or a zero whatever its exact size, so it is clamped
// there to keep the text short.
// Example: " -.5d2x" -> negative, digits "5", number "0.5e2", order 1.
inline DecimalNumber CutDecimalNumber(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  while (*p == 0x20 || (*p >= 0x09 && *p <= 0x0D)) ++p;
  DecimalNumber result{false, std::string(), std::string(), 0};
  if (*p == '+' || *p == '-') result.negative = *p++ == '-';

  std::string integerDigits, fractionDigits;
  while (isDigit(*p)) integerDigits += static_cast<char>(*p++);
  if (*p == '.') {
    ++p;
    while (isDigit(*p)) fractionDigits += static_cast<char>(*p++);
  }
  result.digits = integerDigits + fractionDigits;
  if (result.digits.empty()) return result;

  int64_t exponent = 0;
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    const unsigned char* e = p + 1;
    bool negativeExponent = false;
    if (*e == '+' || *e == '-') negativeExponent = *e++ == '-';
    if (isDigit(*e)) {
      for (; isDigit(*e); ++e)
        if (exponent < 1000000000000000) exponent = exponent * 10 + (*e - '0');
      if (negativeExponent) exponent = -exponent;
    }
  }
  const int64_t clamp = static_cast<int64_t>(result.digits.size()) + 1000;
  if (exponent > clamp) exponent = clamp;
  if (exponent < -clamp) exponent = -clamp;

  result.number = integerDigits.empty() ? std::string("0") : integerDigits;
  if (!fractionDigits.empty()) result.number += "." + fractionDigits;
  result.number += "e" + std::to_string(exponent);
  const size_t lead = result.digits.find_first_not_of('0');
  if (lead != std::string::npos)
    result.order = static_cast<int64_t>(integerDigits.size()) - 1 - static_cast<int64_t>(lead) + exponent;
  return result;
}

struct DecimalReference {
  uint64_t bits;
  std::string number;   // what from_chars was given; empty when no call was needed
  std::string problem;  // empty unless from_chars did something it must not
};

// The correctly rounded binary64 of text by the reader's rules: +0 without a
// digit, a zero with the sign read when every digit is zero, else from_chars.
// from_chars reports result_out_of_range (and leaves the value alone) exactly
// when the result is an infinity or a zero; the number's order tells which.
// Example: "-0.000e5" -> 0x8000000000000000; "2e-400" -> 0; "1e309" -> 0x7FF0000000000000.
inline DecimalReference ReferenceDecimalBits(const char* text) {
  constexpr uint64_t kSignBit = uint64_t{1} << 63;
  constexpr uint64_t kInfinity = 0x7FF0000000000000;
  const DecimalNumber cut = CutDecimalNumber(text);
  DecimalReference reference{0, cut.number, std::string()};
  if (cut.digits.empty()) return reference;
  const uint64_t sign = cut.negative ? kSignBit : 0;
  if (cut.digits.find_first_not_of('0') == std::string::npos) {
    reference.bits = sign;
    return reference;
  }
  const char* first = cut.number.data();
  const char* last = first + cut.number.size();
  double value = 0;
  const std::from_chars_result result = std::from_chars(first, last, value);
  if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) {
    reference.problem = "from_chars did not take \"" + cut.number + "\" whole";
    return reference;
  }
  if (result.ec == std::errc::result_out_of_range) {
    // DBL_MAX is below 10^309 and the smallest denormal above 10^-324: an
    // out-of-range number lies beyond one of them.
    if (cut.order >= 308) {
      reference.bits = sign | kInfinity;
    } else if (cut.order <= -324) {
      reference.bits = sign;
    } else {
      reference.problem = "from_chars says \"" + cut.number + "\" is out of range";
    }
    return reference;
  }
  reference.bits = BitsOfDouble(value) | sign;
  return reference;
}

#endif  // QUENVAR_EXACT_FROM_CHARS
