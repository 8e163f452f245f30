// The decimal reader and writer against the C and C++ libraries, side by side
// on the same inputs. Every input set is made once from a fixed seed; each
// benchmark walks the whole set per iteration and reports items per second.
//
//   quenvar_bench [google benchmark flags]
//   quenvar_bench --benchmark_format=json | python3 tools/bench_ratios.py
//
// Names are <task>/<set>/<contender>; tools/bench_ratios.py turns them into
// the ratios the README quotes.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "float_convert.h"

namespace {

constexpr int kSetSize = 4096;
constexpr uint64_t kSeed = 20261222;

// All texts of a set in one block, NUL-terminated each, so that every
// contender reads the same bytes from the same cache lines.
struct TextSet {
  std::vector<char> chars;
  std::vector<size_t> starts;
  std::vector<size_t> lengths;

  void Add(const char* text) {
    starts.push_back(chars.size());
    lengths.push_back(std::strlen(text));
    chars.insert(chars.end(), text, text + std::strlen(text) + 1);
  }
};

// What a user types: 1-4 digits, '.', 1-4 digits ("3.141", "27.5", "0.25").
TextSet MakeTypedSet() {
  std::mt19937_64 random(kSeed);
  TextSet set;
  for (int i = 0; i < kSetSize; ++i) {
    char text[16];
    int n = 0;
    const int integerDigits = 1 + static_cast<int>(random() % 4);
    const int fractionDigits = 1 + static_cast<int>(random() % 4);
    for (int d = 0; d < integerDigits; ++d) {
      // No leading zero, except for a lone one ("0.25").
      const int low = (d == 0 && integerDigits > 1) ? 1 : 0;
      text[n++] = static_cast<char>('0' + low + static_cast<int>(random() % (10 - low)));
    }
    text[n++] = '.';
    for (int d = 0; d < fractionDigits; ++d) text[n++] = static_cast<char>('0' + random() % 10);
    text[n] = '\0';
    set.Add(text);
  }
  return set;
}

// Random doubles with binary exponents from -1000 to +1000, printed with all
// 17 significant digits ("-1.2345678901234567e+123").
TextSet MakeDigits17Set() {
  std::mt19937_64 random(kSeed + 1);
  TextSet set;
  for (int i = 0; i < kSetSize; ++i) {
    const uint64_t exponent = 1023 - 1000 + random() % 2001;
    const uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | (exponent << 52);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    set.Add(text);
  }
  return set;
}

// Widened singles as a user would see them: magnitudes spread evenly in
// logarithm over 1e-3 .. 1e6, either sign.
std::vector<double> MakeUserSingles() {
  std::mt19937_64 random(kSeed + 2);
  std::uniform_real_distribution<double> logMagnitude(-3.0, 6.0);
  std::vector<double> values;
  for (int i = 0; i < kSetSize; ++i) {
    const float single = static_cast<float>(std::pow(10.0, logMagnitude(random)));
    values.push_back((random() & 1) ? -static_cast<double>(single) : single);
  }
  return values;
}

// Widened singles from uniformly random bit patterns, infinities and NaNs
// left out (the C library spells them differently): some 40% of them print
// as zero, a quarter have 20 to 39 integer digits.
std::vector<double> MakeUniformSingles() {
  std::mt19937_64 random(kSeed + 3);
  std::vector<double> values;
  while (values.size() < static_cast<size_t>(kSetSize)) {
    const uint32_t bits = static_cast<uint32_t>(random());
    if (((bits >> 23) & 0xFF) == 0xFF) continue;
    float single;
    std::memcpy(&single, &bits, sizeof single);
    values.push_back(single);
  }
  return values;
}

const TextSet& TypedSet() {
  static const TextSet set = MakeTypedSet();
  return set;
}
const TextSet& Digits17Set() {
  static const TextSet set = MakeDigits17Set();
  return set;
}
const std::vector<double>& UserSingles() {
  static const std::vector<double> values = MakeUserSingles();
  return values;
}
const std::vector<double>& UniformSingles() {
  static const std::vector<double> values = MakeUniformSingles();
  return values;
}

using TextSetSource = const TextSet& (*)();
using ValueSetSource = const std::vector<double>& (*)();

void ParseWithEngine(benchmark::State& state, TextSetSource source) {
  const TextSet& set = source();
  const char* chars = set.chars.data();
  for (auto _ : state) {
    for (size_t start : set.starts) benchmark::DoNotOptimize(ParseDecimalReal(chars + start));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set.starts.size()));
}

void ParseWithStrtod(benchmark::State& state, TextSetSource source) {
  const TextSet& set = source();
  const char* chars = set.chars.data();
  for (auto _ : state) {
    for (size_t start : set.starts) benchmark::DoNotOptimize(std::strtod(chars + start, nullptr));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set.starts.size()));
}

void ParseWithFromChars(benchmark::State& state, TextSetSource source) {
  const TextSet& set = source();
  const char* chars = set.chars.data();
  const size_t count = set.starts.size();
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      const char* text = chars + set.starts[i];
      double value;
      std::from_chars(text, text + set.lengths[i], value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

void FormatWithEngine(benchmark::State& state, ValueSetSource source) {
  const std::vector<double>& values = source();
  char text[kFixed6Size];
  for (auto _ : state) {
    for (double value : values) {
      FormatFixed6(value, text);
      benchmark::DoNotOptimize(text);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void FormatWithSnprintf(benchmark::State& state, ValueSetSource source) {
  const std::vector<double>& values = source();
  char text[kFixed6Size];
  for (auto _ : state) {
    for (double value : values) {
      std::snprintf(text, sizeof text, "%.6f", value);
      benchmark::DoNotOptimize(text);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const struct {
    const char* name;
    TextSetSource source;
  } kTextSets[] = {{"typed", TypedSet}, {"digits17", Digits17Set}};
  for (const auto& set : kTextSets) {
    const std::string prefix = std::string("parse/") + set.name + "/";
    benchmark::RegisterBenchmark((prefix + "ParseDecimalReal").c_str(), ParseWithEngine, set.source);
    benchmark::RegisterBenchmark((prefix + "strtod").c_str(), ParseWithStrtod, set.source);
    benchmark::RegisterBenchmark((prefix + "from_chars").c_str(), ParseWithFromChars, set.source);
  }
  const struct {
    const char* name;
    ValueSetSource source;
  } kValueSets[] = {{"user", UserSingles}, {"uniform", UniformSingles}};
  for (const auto& set : kValueSets) {
    const std::string prefix = std::string("format/") + set.name + "/";
    benchmark::RegisterBenchmark((prefix + "FormatFixed6").c_str(), FormatWithEngine, set.source);
    benchmark::RegisterBenchmark((prefix + "snprintf").c_str(), FormatWithSnprintf, set.source);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
