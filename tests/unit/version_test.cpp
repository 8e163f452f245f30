// The generated version header against the rules that make its texts from
// its numbers, and its numbers against the project's version as CMake knows
// it (QUENVAR_PROJECT_VERSION, passed by tests/CMakeLists.txt).
#include <string>

#include <gtest/gtest.h>

#include "quenvar_version.h"
#include "version_texts.h"

namespace {

using version_texts::kNumbers;

// The rules themselves, on versions other than the project's own, so a
// rule that only happens to fit today's numbers fails here.
TEST(VersionTexts, FollowTheirRules) {
  const struct {
    unsigned numbers[version_texts::kCount];
    const char* title;
    const char* dotted;
    const char* listed;
  } cases[] = {
      {{1, 2, 3, 0}, "Quenvar V1.23", "1.2.3.0", "1, 2, 3, 0"},
      {{2, 0, 0, 0}, "Quenvar V2.00", "2.0.0.0", "2, 0, 0, 0"},
      {{10, 0, 5, 0}, "Quenvar V10.05", "10.0.5.0", "10, 0, 5, 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.title, version_texts::Title(c.numbers));
    EXPECT_EQ(c.dotted, version_texts::Joined(c.numbers, "."));
    EXPECT_EQ(c.listed, version_texts::Joined(c.numbers, ", "));
  }
}

TEST(VersionHeader, NumbersAreTheProjectVersion) {
  ASSERT_EQ(4u, version_texts::kCount);
  EXPECT_EQ(std::string(QUENVAR_PROJECT_VERSION) + ".0", version_texts::Joined(kNumbers, "."));
  EXPECT_EQ(0u, kNumbers[3]);
  // Run together in the title, a minor or patch number of two digits would
  // read as another version.
  EXPECT_LE(kNumbers[1], 9u);
  EXPECT_LE(kNumbers[2], 9u);
}

TEST(VersionHeader, TextsAreMadeFromTheNumbers) {
  EXPECT_EQ(version_texts::Title(kNumbers), QUENVAR_TITLE);
  EXPECT_EQ(version_texts::Joined(kNumbers, ", "), QUENVAR_VERSION_TEXT);
}

}  // namespace
