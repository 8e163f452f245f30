// Records what the host build of the engine answers on a fixed, seeded set of
// inputs, so that the cross-built tests can check the i686 build (x87
// floating point, no 128-bit integers) gives the very same bits and texts.
//
//   quenvar_record_results PARSE_FILE FORMAT_FILE
// PARSE_FILE lines:  "<16 hex digits of ParseDecimalReal> <text>"
// FORMAT_FILE lines: "<16 hex digits of the double> <FormatFixed6 text>"
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bit_casts.h"
#include "float_convert.h"
#include "split_mix64.h"

namespace {

// A text of the reader's grammar and its near misses: mostly digits, with
// points, signs, exponent letters and a little rubbish; no line breaks.
void MakeText(SplitMix64& random, char* text, int size) {
  static const char kPieces[] = "0123456789012345678901234567890123456789..eEdD+-x#";
  int length = 1 + static_cast<int>(random.Next() % 40);
  if (random.Next() % 16 == 0) length += static_cast<int>(random.Next() % 400);
  if (length > size - 1) length = size - 1;
  int i = 0;
  if (random.Next() % 4 == 0) text[i++] = (random.Next() & 1) ? '-' : '+';
  for (; i < length; ++i) text[i] = kPieces[random.Next() % (sizeof kPieces - 1)];
  text[length] = '\0';
  // Keep an exponent from sitting at the very start often: a plain number
  // with an exponent tail is the more useful shape.
  if (random.Next() % 3 == 0) {
    const int exponent = static_cast<int>(random.Next() % 700) - 350;
    std::snprintf(text + (length > 30 ? 30 : length), 16, "e%d", exponent);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PARSE_FILE FORMAT_FILE\n", argv[0]);
    return 2;
  }
  std::FILE* parseOut = std::fopen(argv[1], "w");
  std::FILE* formatOut = std::fopen(argv[2], "w");
  if (parseOut == nullptr || formatOut == nullptr) {
    std::perror("quenvar_record_results");
    return 2;
  }
  SplitMix64 random{20261222};
  long parseCount = 0, formatCount = 0;

  char text[512];
  for (int i = 0; i < 200000; ++i) {
    MakeText(random, text, sizeof text);
    std::fprintf(parseOut, "%016llX %s\n", static_cast<unsigned long long>(BitsOfDouble(ParseDecimalReal(text))), text);
    ++parseCount;
  }
  // Short numbers as people type them, 1 to 16 digits with a point
  // anywhere and small exponents: the short paths, where an integer becomes
  // a double in the FPU (x87 on i686), and sums and quotients round without
  // a check.
  for (int i = 0; i < 50000; ++i) {
    const int digits = 1 + static_cast<int>(random.Next() % 16);
    const int point = static_cast<int>(random.Next() % (digits + 1));
    int n = 0;
    if (random.Next() % 4 == 0) text[n++] = '-';
    for (int d = 0; d < digits; ++d) {
      if (d == point) text[n++] = '.';
      text[n++] = static_cast<char>('0' + random.Next() % 10);
    }
    text[n] = '\0';
    if (random.Next() % 3 == 0) {
      std::snprintf(text + n, 16, "e%d", static_cast<int>(random.Next() % 46) - 25);
    }
    std::fprintf(parseOut, "%016llX %s\n", static_cast<unsigned long long>(BitsOfDouble(ParseDecimalReal(text))), text);
    ++parseCount;
  }
  // Doubles written with 17 digits, and their decimal neighbours, stress the
  // fast path's undecided cases.
  for (int i = 0; i < 100000; ++i) {
    const double value = DoubleOfBits(random.Next() & 0x7FEFFFFFFFFFFFFFull);
    std::snprintf(text, sizeof text, "%.17g", value);
    std::fprintf(parseOut, "%016llX %s\n", static_cast<unsigned long long>(BitsOfDouble(ParseDecimalReal(text))), text);
    ++parseCount;
  }

  char fixed[kFixed6Size];
  auto record = [&](uint64_t bits) {
    FormatFixed6(DoubleOfBits(bits), fixed);
    std::fprintf(formatOut, "%016llX %s\n", static_cast<unsigned long long>(bits), fixed);
    ++formatCount;
  };
  for (uint64_t pattern = 3; pattern <= 0xFFFFFFFFull; pattern += 40009) {  // widened binary32
    const uint32_t bits32 = static_cast<uint32_t>(pattern);
    if ((bits32 & 0x7F800000u) != 0x7F800000u) record(WidenWithHardware(bits32));
  }
  for (uint64_t exponent = 0; exponent < 2048; ++exponent) {
    for (int j = 0; j < 24; ++j) record((exponent << 52) | (random.Next() & ((uint64_t{1} << 52) - 1)) |
                                        ((j & 1) ? (uint64_t{1} << 63) : 0));
  }
  for (int i = 0; i < 100000; ++i) record(random.Next());

  std::fclose(parseOut);
  std::fclose(formatOut);
  std::printf("recorded %ld parse and %ld format results\n", parseCount, formatCount);
  return 0;
}
