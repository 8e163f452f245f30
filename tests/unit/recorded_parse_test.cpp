// The cross-built tests read what the host build answered (see
// tools/record_results.cpp) and must give the very same bits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "float_convert.h"

namespace {

TEST(ParseDecimalRecorded, BitsMatchTheHostBuild) {
  const char* path = std::getenv("QUENVAR_PARSE_CASES");
  if (path == nullptr) GTEST_SKIP() << "QUENVAR_PARSE_CASES names no file of recorded results";
  std::FILE* file = std::fopen(path, "r");
  ASSERT_NE(file, nullptr) << path;
  char line[600];
  int cases = 0;
  int mismatches = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string text = line + 17;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    line[16] = '\0';
    const uint64_t expected = std::strtoull(line, nullptr, 16);
    const double value = ParseDecimalReal(text.c_str());
    uint64_t actual;
    std::memcpy(&actual, &value, sizeof actual);
    if (actual != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "text '" << text << "': got " << std::hex << actual << ", recorded " << line;
    }
    ++cases;
  }
  std::fclose(file);
  EXPECT_GT(cases, 0);
  EXPECT_EQ(0, mismatches);
  std::printf("checked %d recorded parse results\n", cases);
}

}  // namespace
