// The cross-built tests read what the host build answered (see
// tools/record_results.cpp) and must give the very same bits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "bit_casts.h"
#include "float_convert.h"
#include "recorded_lines.h"

namespace {

TEST(ParseDecimalRecorded, BitsMatchTheHostBuild) {
  const char* path = std::getenv("QUENVAR_PARSE_CASES");
  if (path == nullptr) GTEST_SKIP() << "QUENVAR_PARSE_CASES names no file of recorded results";
  int mismatches = 0;
  const int cases = ForEachRecordedLine(path, [&](uint64_t expected, const std::string& text) {
    const uint64_t actual = BitsOfDouble(ParseDecimalReal(text.c_str()));
    if (actual != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "text '" << text << "': got " << std::hex << actual << ", recorded " << expected;
    }
  });
  ASSERT_GE(cases, 0) << "cannot open " << path;
  EXPECT_GT(cases, 0);
  EXPECT_EQ(0, mismatches);
  std::printf("checked %d recorded parse results\n", cases);
}

}  // namespace
