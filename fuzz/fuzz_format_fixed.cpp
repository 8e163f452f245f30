// FormatFixed6 on any 64-bit pattern against the reference that rounds the C
// library's exact expansion as text (tools/fixed6_reference).
//
// Input: up to eight bytes, the pattern little-endian (missing bytes are
// zero). A ninth byte with its low bit set folds the exponent field into
// 2^-40 .. 2^87, where both roundings leave digits on the page; uniform
// patterns spend most of their time on values that print as 0.000000 or as
// 17 digits and a row of zeros.
#include <cstdint>
#include <cstring>

#include "bit_casts.h"
#include "fixed6_reference.h"
#include "float_convert.h"
#include "fuzz_checks.h"

namespace {

constexpr int kFractionBits = 52;
constexpr uint64_t kExponentMask = 0x7FF;
constexpr int kExponentBias = 1023;
constexpr int kFoldedLowest = -40;
constexpr int kFoldedSpan = 128;

}  // namespace

// LLVMFuzzerInitialize (reference_ready.cpp) checks the reference first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t bits = 0;
  for (size_t i = 0; i < 8 && i < size; ++i) bits |= static_cast<uint64_t>(data[i]) << (8 * i);
  if (size > 8 && (data[8] & 1) != 0) {
    const uint64_t exponent = (bits >> kFractionBits) & kExponentMask;
    const uint64_t folded = static_cast<uint64_t>(kExponentBias + kFoldedLowest) + exponent % kFoldedSpan;
    bits = (bits & ~(kExponentMask << kFractionBits)) | (folded << kFractionBits);
  }
  char* const out = new char[kFixed6Size];
  std::memset(out, 0x55, kFixed6Size);
  FormatFixed6(DoubleOfBits(bits), out);
  if (std::memchr(out, '\0', kFixed6Size) == nullptr) fuzz::Fail(data, size, "FormatFixed6 left no terminator");

  char expected[kReferenceFixed6Size];
  ReferenceFixed6Double(bits, expected);
  if (std::strcmp(out, expected) != 0 || !IsFixed6Text(out))
    fuzz::Fail(data, size, "FormatFixed6(%016llX) gives \"%s\", expected \"%s\"", static_cast<unsigned long long>(bits),
               out, expected);
  delete[] out;
  return 0;
}
