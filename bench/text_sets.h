// The decimal texts both benchmarks read, made once from a fixed seed: what
// a user types, 17-digit texts, shortest texts of random doubles, and the
// public corpus. Shared by quenvar_bench (the window's reader) and
// quenvar_bench_inspect (the library's), so that their rows read the same.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace text_sets {

constexpr uint64_t kSeed = 20261222;
constexpr int kSetSize = 10000;

// All texts of a set in one block, NUL-terminated each, so that every
// contender reads the same bytes from the same cache lines.
struct TextSet {
  std::string name;
  std::vector<char> chars;
  std::vector<size_t> starts;
  std::vector<size_t> lengths;

  void Add(const std::string& text) {
    starts.push_back(chars.size());
    lengths.push_back(text.size());
    chars.insert(chars.end(), text.begin(), text.end());
    chars.push_back('\0');
  }
  size_t size() const { return starts.size(); }
};

inline std::string ShortestText(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

inline std::string ScientificText(double value, int precision) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
  return std::string(text, result.ptr);
}

// A finite double from uniformly random bits, sign included.
inline double RandomFiniteDouble(std::mt19937_64& random) {
  for (;;) {
    const uint64_t bits = random();
    if (((bits >> 52) & 0x7FF) != 0x7FF) {
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

// What a user types: "3.14", "-0.5", "1e10", "123456.789".
inline TextSet MakeTypedSet() {
  std::mt19937_64 random(kSeed);
  TextSet set{"typed", {}, {}, {}};
  auto digits = [&](int count, bool leadingNonZero) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      const int low = (i == 0 && leadingNonZero) ? 1 : 0;
      out += static_cast<char>('0' + low + static_cast<int>(random() % (10 - low)));
    }
    return out;
  };
  for (int i = 0; i < kSetSize; ++i) {
    std::string text = (random() % 4 == 0) ? "-" : "";
    const int integerDigits = 1 + static_cast<int>(random() % 6);
    text += digits(integerDigits, integerDigits > 1);
    switch (random() % 4) {
      case 0:  // an exponent: "1e10", "2.5e-3"
        if (random() % 2) text += "." + digits(1 + static_cast<int>(random() % 3), false);
        text += (random() % 2) ? "e-" : "e";
        text += digits(1 + static_cast<int>(random() % 2), true);
        break;
      case 1:  // an integer
        break;
      default:  // a fraction of 1 to 4 digits
        text += "." + digits(1 + static_cast<int>(random() % 4), false);
        break;
    }
    set.Add(text);
  }
  return set;
}

inline TextSet MakeDigits17Set() {
  std::mt19937_64 random(kSeed + 1);
  TextSet set{"digits17", {}, {}, {}};
  for (int i = 0; i < kSetSize; ++i) set.Add(ScientificText(RandomFiniteDouble(random), 16));
  return set;
}

inline TextSet MakeShortestSet() {
  std::mt19937_64 random(kSeed + 2);
  TextSet set{"shortest", {}, {}, {}};
  for (int i = 0; i < kSetSize; ++i) set.Add(ShortestText(RandomFiniteDouble(random)));
  return set;
}

// Every text of at most maxLength characters from every *.txt below
// dir, the last field of each line; in file-name order, so the set is the
// same on every run.
inline TextSet ReadCorpusSet(const std::string& dir, size_t maxLength) {
  TextSet set{"corpus", {}, {}, {}};
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".txt" && it->path().filename() != "README.txt") {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      const size_t space = line.find_last_of(' ');
      if (space == std::string::npos) continue;  // not a "bits text" line
      const std::string text = line.substr(space + 1);
      if (!text.empty() && text.size() <= maxLength) set.Add(text);
    }
  }
  return set;
}

}  // namespace text_sets
