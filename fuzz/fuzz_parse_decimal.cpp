// ParseDecimalReal against std::from_chars. The input is any bytes (the text
// ends at the first NUL, as it does for the reader). The harness cuts the
// number out of the text by the reader's grammar and rewrites it in the form
// from_chars takes: the sign set aside, 'd'/'D' as 'e', an empty integer part
// as "0". Texts without a digit must give +0.0, all-zero digits a zero with
// the sign read, everything else the correctly rounded binary64.
//
// libstdc++'s from_chars reports result_out_of_range (and leaves the value
// alone) only when the result would be infinite or zero; denormals come back
// as ordinary results. For out-of-range texts the reference is strtod in the
// "C" locale, which glibc rounds correctly and which must then give an
// infinity or a zero.
//
// The same text also goes through ConvertRealToHex: its double pattern must
// be the reference's, its single pattern the hardware's rounding of that
// double (x86-64 converts to nearest, ties to even, with gradual underflow).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <system_error>

#include "float_convert.h"
#include "fuzz_checks.h"

namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

uint64_t BitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

struct Reference {
  uint64_t bits;
  std::string number;  // what from_chars was given; empty when no call was needed
};

Reference ReferenceFor(const char* text, const uint8_t* data, size_t size) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (fuzz::IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';

  std::string integerDigits, fractionDigits;
  while (fuzz::IsDigit(*p)) integerDigits += static_cast<char>(*p++);
  if (*p == '.') {
    ++p;
    while (fuzz::IsDigit(*p)) fractionDigits += static_cast<char>(*p++);
  }
  const size_t digits = integerDigits.size() + fractionDigits.size();
  if (digits == 0) return Reference{0, std::string()};

  // The exponent counts only with a digit after the letter and its sign.
  int64_t exponent = 0;
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    const unsigned char* e = p + 1;
    bool negativeExponent = false;
    if (*e == '+' || *e == '-') negativeExponent = *e++ == '-';
    if (fuzz::IsDigit(*e)) {
      for (; fuzz::IsDigit(*e); ++e)
        if (exponent < 1000000000000000) exponent = exponent * 10 + (*e - '0');
      if (negativeExponent) exponent = -exponent;
    }
  }

  const uint64_t sign = negative ? kSignBit : 0;
  if ((integerDigits + fractionDigits).find_first_not_of('0') == std::string::npos)
    return Reference{sign, std::string()};

  // With n digits and a non-zero one among them, an exponent beyond n + 1000
  // in either direction puts the value past 10^1000 or below 10^-1000, where
  // it is an infinity or a zero whatever the exact exponent; clamping keeps
  // the text short for the references.
  const int64_t clamp = static_cast<int64_t>(digits) + 1000;
  if (exponent > clamp) exponent = clamp;
  if (exponent < -clamp) exponent = -clamp;

  Reference reference;
  reference.number = integerDigits.empty() ? std::string("0") : integerDigits;
  if (!fractionDigits.empty()) reference.number += "." + fractionDigits;
  reference.number += "e" + std::to_string(exponent);

  const char* first = reference.number.data();
  const char* last = first + reference.number.size();
  double value = 0;
  const std::from_chars_result result = std::from_chars(first, last, value);
  if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
    fuzz::Fail(data, size, "harness: from_chars did not take \"%s\" whole", reference.number.c_str());
  if (result.ec == std::errc::result_out_of_range) {
    value = strtod_l(reference.number.c_str(), nullptr, CLocale());
    if (value != 0 && !std::isinf(value))
      fuzz::Fail(data, size, "harness: from_chars says out of range, strtod gives %a for \"%s\"", value,
                 reference.number.c_str());
  }
  reference.bits = BitsOf(value) | sign;
  return reference;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ExactText input(data, size);
  const uint64_t got = BitsOf(ParseDecimalReal(input.text));
  const Reference expected = ReferenceFor(input.text, data, size);
  if (got != expected.bits) {
    fuzz::Fail(data, size, "ParseDecimalReal gives %016llX, expected %016llX (reference text \"%.300s\"%s)",
               static_cast<unsigned long long>(got), static_cast<unsigned long long>(expected.bits),
               expected.number.c_str(), expected.number.size() > 300 ? "..." : "");
  }

  char* const singleHex = new char[kSingleHexSize];
  char* const doubleHex = new char[kDoubleHexSize];
  ConvertRealToHex(input.text, singleHex, doubleHex);
  double reference;
  std::memcpy(&reference, &expected.bits, sizeof reference);
  const float single = static_cast<float>(reference);
  uint32_t singleBits;
  std::memcpy(&singleBits, &single, sizeof singleBits);
  char expectedSingle[kSingleHexSize], expectedDouble[kDoubleHexSize];
  std::snprintf(expectedSingle, sizeof expectedSingle, "%08X", singleBits);
  std::snprintf(expectedDouble, sizeof expectedDouble, "%016llX", static_cast<unsigned long long>(expected.bits));
  if (std::strcmp(singleHex, expectedSingle) != 0 || std::strcmp(doubleHex, expectedDouble) != 0)
    fuzz::Fail(data, size, "ConvertRealToHex gives %s %s, expected %s %s", singleHex, doubleHex, expectedSingle,
               expectedDouble);
  delete[] singleHex;
  delete[] doubleHex;
  return 0;
}
