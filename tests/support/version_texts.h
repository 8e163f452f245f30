// The texts the program's version makes, built here from the four numbers of
// the generated header by their own rules, so that the tests hold the
// header's texts and the compiled resources to the numbers rather than to a
// version written into the tests: a version bump changes the top-level
// CMakeLists.txt alone.
#pragma once

#include <cstddef>
#include <string>

#include "quenvar_version.h"

namespace version_texts {

// The version block's four numbers: major, minor, patch and 0.
constexpr unsigned kNumbers[] = {QUENVAR_VERSION_NUMBERS};
constexpr size_t kCount = sizeof kNumbers / sizeof kNumbers[0];

// A number in decimal digits, written here so no locale can touch it.
// Example: Decimal(305) is "305".
inline std::string Decimal(unsigned number) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + number % 10));
    number /= 10;
  } while (number != 0);
  return digits;
}

// The program's name as its caption shows it: the major number, a point,
// then the minor and patch numbers run together.
// Example: Title({1, 2, 3, 0}) is "Quenvar V1.23".
inline std::string Title(const unsigned (&numbers)[kCount]) {
  return "Quenvar V" + Decimal(numbers[0]) + "." + Decimal(numbers[1]) + Decimal(numbers[2]);
}

// The four numbers with a separator between them: "." for the manifest's
// assemblyIdentity, ", " for the version block's strings.
// Example: Joined({1, 2, 3, 0}, ", ") is "1, 2, 3, 0".
inline std::string Joined(const unsigned (&numbers)[kCount], const char* separator) {
  std::string text = Decimal(numbers[0]);
  for (size_t i = 1; i < kCount; ++i) text += separator + Decimal(numbers[i]);
  return text;
}

}  // namespace version_texts
