// Every line of the public decimal-to-binary corpus in tests/data/ (the
// build names the folder): the reader's double for each text, and for the
// short texts of the fxx files the converter's two pattern texts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bit_casts.h"
#include "char_classes.h"
#include "float_convert.h"

using numeric::HexDigitValue;

namespace {

namespace fs = std::filesystem;

// The converter reads at most 99 characters from its field.
constexpr size_t kFieldCharacters = 99;

std::vector<fs::path> CorpusFiles(const char* folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QUENVAR_CORPUS_DIR) / folder, error)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadHex(const std::string& field, size_t digits, uint64_t* value) {
  if (field.size() != digits) return false;
  *value = 0;
  for (char c : field) {
    const int d = HexDigitValue(static_cast<unsigned char>(c));
    if (d < 0) return false;
    *value = *value * 16 + static_cast<uint64_t>(d);
  }
  return true;
}

std::string Hex(uint64_t value, int digits) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
  return buffer;
}


struct Tally {
  long lines = 0;
  long converted = 0;         // fxx lines short enough for the converter
  long doubleRounding = 0;    // corpus binary32 column differs from the double rounded to single
  int failures = 0;
};

void Fail(Tally* tally, const fs::path& file, long line, const std::string& what) {
  if (++tally->failures <= 20) ADD_FAILURE() << file.filename().string() << ":" << line << ": " << what;
}

// Each line: [binary16 binary32] binary64 text, split on white space.
void CheckFile(const fs::path& file, bool withNarrow, Tally* tally) {
  std::ifstream in(file);
  ASSERT_TRUE(in) << "cannot open " << file.string();
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string half, single, dbl, text;
    if (withNarrow) fields >> half >> single;
    fields >> dbl >> text;
    uint64_t halfBits = 0, singleBits = 0, doubleBits = 0;
    if (!ReadHex(dbl, 16, &doubleBits) || text.empty() ||
        (withNarrow && (!ReadHex(half, 4, &halfBits) || !ReadHex(single, 8, &singleBits)))) {
      Fail(tally, file, number, "malformed line: " + line);
      continue;
    }
    ++tally->lines;

    const uint64_t got = BitsOfDouble(ParseDecimalReal(text.c_str()));
    if (got != doubleBits) Fail(tally, file, number, text + " read as " + Hex(got, 16) + ", expected " + dbl);

    if (!withNarrow || text.size() > kFieldCharacters) continue;
    ++tally->converted;
    const uint32_t expectedSingle = NarrowWithHardware(doubleBits);  // the hardware rounds once (SSE)
    if (expectedSingle != singleBits) ++tally->doubleRounding;
    char singleHex[kSingleHexSize];
    char doubleHex[kDoubleHexSize];
    ConvertRealToHex(text.c_str(), singleHex, doubleHex);
    if (doubleHex != dbl) Fail(tally, file, number, text + ": double text " + doubleHex + ", expected " + dbl);
    if (singleHex != Hex(expectedSingle, 8)) {
      Fail(tally, file, number, text + ": single text " + singleHex + ", expected " + Hex(expectedSingle, 8));
    }
  }
}

TEST(ParseDecimalCorpus, EveryLine) {
  // The corpus is part of the project: a missing folder is a fault, not a skip.
  std::error_code error;
  ASSERT_TRUE(fs::is_directory(QUENVAR_CORPUS_DIR, error)) << "no corpus folder at \"" << QUENVAR_CORPUS_DIR << "\"";
  Tally fxx, f64;
  for (const fs::path& file : CorpusFiles("fxx")) CheckFile(file, true, &fxx);
  for (const fs::path& file : CorpusFiles("f64")) CheckFile(file, false, &f64);
  EXPECT_GT(fxx.lines, 0) << "no fxx lines found";
  EXPECT_GT(f64.lines, 0) << "no f64 lines found";
  if (fxx.failures > 20 || f64.failures > 20) ADD_FAILURE() << "more failures not shown";
  std::printf("corpus: fxx %ld lines (%ld through the converter), f64 %ld lines; "
              "binary32 column differs from the double rounded to single on %ld lines\n",
              fxx.lines, fxx.converted, f64.lines, fxx.doubleRounding);
  RecordProperty("double_rounding_lines", static_cast<int>(fxx.doubleRounding));
}

}  // namespace
