// ParseDecimalReal against std::from_chars. The input is any bytes (the text
// ends at the first NUL, as it does for the reader). The oracle
// (tests/support/decimal_reference.h) cuts the number out of the text by the
// reader's grammar and rewrites it in the form from_chars takes: the sign set
// aside, 'd'/'D' as 'e', an empty integer part as "0". Texts without a digit
// must give +0.0, all-zero digits a zero with the sign read, everything else
// the correctly rounded binary64.
//
// The same text also goes through ConvertRealToHex: its double pattern must
// be the reference's, its single pattern the hardware's rounding of that
// double (x86-64 converts to nearest, ties to even, with gradual underflow).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bit_casts.h"
#include "decimal_reference.h"
#include "float_convert.h"
#include "fuzz_checks.h"

#if !QUENVAR_EXACT_FROM_CHARS
#error "the fuzz build needs an exact std::from_chars for double"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ExactText input(data, size);
  const uint64_t got = BitsOfDouble(ParseDecimalReal(input.text));
  const DecimalReference expected = ReferenceDecimalBits(input.text);
  if (!expected.problem.empty()) fuzz::Fail(data, size, "harness: %s", expected.problem.c_str());
  if (got != expected.bits) {
    fuzz::Fail(data, size, "ParseDecimalReal gives %016llX, expected %016llX (reference text \"%.300s\"%s)",
               static_cast<unsigned long long>(got), static_cast<unsigned long long>(expected.bits),
               expected.number.c_str(), expected.number.size() > 300 ? "..." : "");
  }

  char* const singleHex = new char[kSingleHexSize];
  char* const doubleHex = new char[kDoubleHexSize];
  ConvertRealToHex(input.text, singleHex, doubleHex);
  char expectedSingle[kSingleHexSize], expectedDouble[kDoubleHexSize];
  std::snprintf(expectedSingle, sizeof expectedSingle, "%08X", NarrowWithHardware(expected.bits));
  std::snprintf(expectedDouble, sizeof expectedDouble, "%016llX", static_cast<unsigned long long>(expected.bits));
  if (std::strcmp(singleHex, expectedSingle) != 0 || std::strcmp(doubleHex, expectedDouble) != 0)
    fuzz::Fail(data, size, "ConvertRealToHex gives %s %s, expected %s %s", singleHex, doubleHex, expectedSingle,
               expectedDouble);
  delete[] singleHex;
  delete[] doubleHex;
  return 0;
}
