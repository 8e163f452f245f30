// The hexadecimal readers on any bytes: ParseHexPattern32, ConvertHexToDec and
// the command built on the pattern reader, ConvertHexToReal. The text sits in
// a heap block that ends right after its terminator and every output in a
// block of exactly its documented size, so a read past the text or a write
// past the output stops the run. Each result is also checked against a model
// of the reader's rules, and ConvertHexToReal's text against the reference
// written from the C library's exact digits.
#include <cstdint>
#include <cstring>
#include <string>

#include "fixed6_reference.h"
#include "float_convert.h"
#include "fuzz_checks.h"
#include "int_convert.h"

// LLVMFuzzerInitialize (reference_ready.cpp) checks the reference first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ExactText input(data, size);

  const uint32_t pattern = ParseHexPattern32(input.text);
  const uint32_t expectedPattern = fuzz::ModelHexPattern32(input.text);
  if (pattern != expectedPattern)
    fuzz::Fail(data, size, "ParseHexPattern32 gives %08X, expected %08X", pattern, expectedPattern);

  char* const dec = new char[kDec32Size];
  std::memset(dec, 0x55, kDec32Size);
  ConvertHexToDec(input.text, dec);
  if (std::memchr(dec, '\0', kDec32Size) == nullptr) fuzz::Fail(data, size, "ConvertHexToDec left no terminator");
  const std::string expectedDec = std::to_string(fuzz::ModelAccumulateHex(input.text));
  if (!IsUnsignedDecimalText(dec) || expectedDec != dec)
    fuzz::Fail(data, size, "ConvertHexToDec gives \"%s\", expected \"%s\"", dec, expectedDec.c_str());
  delete[] dec;

  char* const real = new char[kFixed6Size];
  std::memset(real, 0x55, kFixed6Size);
  ConvertHexToReal(input.text, real);
  if (std::memchr(real, '\0', kFixed6Size) == nullptr) fuzz::Fail(data, size, "ConvertHexToReal left no terminator");
  char expectedReal[kReferenceFixed6Size];
  ReferenceFixed6Single(expectedPattern, expectedReal);
  if (!IsFixed6Text(real) || std::strcmp(real, expectedReal) != 0)
    fuzz::Fail(data, size, "ConvertHexToReal gives \"%s\", expected \"%s\"", real, expectedReal);
  delete[] real;
  return 0;
}
