// What the interleaved benchmarks share: their command line, the clock, and
// the texts they make from a seed (the same seed gives the same texts).
#pragma once
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace bench {

struct Args {
  int rounds = 0;
  std::string corpus = "tests/data";
  std::string label = "host";
  std::string only;  // ",name,name," to time only those (empty: everything)
};

// Reads --rounds N, --corpus DIR, --label NAME and --only A,B; false on any
// other argument. Example: {"--only", "typed,corpus"} -> only ",typed,corpus,".
inline bool ReadArgs(int argc, char** argv, Args* args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    if (arg == "--rounds") {
      args->rounds = std::atoi(argv[++i]);
    } else if (arg == "--corpus") {
      args->corpus = argv[++i];
    } else if (arg == "--label") {
      args->label = argv[++i];
    } else if (arg == "--only") {
      args->only = std::string(",") + argv[++i] + ",";
    } else {
      return false;
    }
  }
  return true;
}

// Whether name is among --only's (or --only was not given).
inline bool Wanted(const Args& args, const std::string& name) {
  return args.only.empty() || args.only.find("," + name + ",") != std::string::npos;
}

inline double NowNanoseconds() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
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

// The shortest text that reads back as value: 0.1 -> "0.1".
template <typename Float>
std::string ShortestText(Float value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// value with precision + 1 significant digits: 0.1, 16 -> "1.0000000000000001e-01".
inline std::string ScientificText(double value, int precision) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision).ptr);
}

// What a user types: "3.14", "-0.5", "1e10", "123456.789": a quarter
// negative, one to six whole digits, then an exponent (a quarter), nothing
// (a quarter) or one to four decimals.
inline std::vector<std::string> TypedTexts(uint64_t seed, int count) {
  std::mt19937_64 random(seed);
  auto digits = [&](int n, bool leadingNonZero) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      const int low = (i == 0 && leadingNonZero) ? 1 : 0;
      out += static_cast<char>('0' + low + static_cast<int>(random() % (10 - low)));
    }
    return out;
  };
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text = (random() % 4 == 0) ? "-" : "";
    const int integerDigits = 1 + static_cast<int>(random() % 6);
    text += digits(integerDigits, integerDigits > 1);
    const uint64_t kind = random() % 4;
    if (kind == 0) {  // an exponent: "1e10", "2.5e-3"
      if (random() % 2) text += "." + digits(1 + static_cast<int>(random() % 3), false);
      text += (random() % 2) ? "e-" : "e";
      text += digits(1 + static_cast<int>(random() % 2), true);
    } else if (kind >= 2) {  // a fraction of 1 to 4 digits
      text += "." + digits(1 + static_cast<int>(random() % 4), false);
    }
    texts.push_back(text);
  }
  return texts;
}

}  // namespace bench
