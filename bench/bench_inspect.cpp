// The inspection library's speed beside its peers, on the same inputs: the
// shortest text of binary32 and binary64 patterns against std::to_chars, the
// reading of 17-digit texts against the window's own ParseDecimalReal, and
// the exact value of the smallest binary64 and binary128 subnormals (whose
// digits are the longest of their formats: 751 and 11,529), and the exact
// error of reading 1e-4866 into x87 and binary128 (the reading itself, beside
// strtold and strtoflt128, is bench_library.cpp's). Then binary32
// patterns converted into each 8-bit format of machine learning beside
// binary16, and the table of all 256 values of an 8-bit format with every
// field a record shows.
//
//   quenvar_bench_inspect [google benchmark flags]
//   quenvar_bench_inspect --benchmark_out=inspect.json --benchmark_out_format=json
//   python3 tools/bench_ratios.py inspect.json        (bench_ratios runs both)
//
// Names are <task>/<set>/<contender>; tools/bench_ratios.py turns them into
// ratios and limits.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "float_convert.h"
#include "inspect.h"

namespace {

constexpr int kSetSize = 4096;
constexpr uint64_t kSeed = 20261222;

// Uniformly random finite patterns of a binary32 or binary64 (Bits).
template <typename Float, typename Bits>
std::vector<Bits> MakeFinitePatterns(uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Bits> patterns;
  while (patterns.size() < static_cast<size_t>(kSetSize)) {
    const Bits bits = static_cast<Bits>(random());
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) patterns.push_back(bits);
  }
  return patterns;
}

const std::vector<uint32_t>& SinglePatterns() {
  static const std::vector<uint32_t> patterns = MakeFinitePatterns<float, uint32_t>(kSeed);
  return patterns;
}
const std::vector<uint64_t>& DoublePatterns() {
  static const std::vector<uint64_t> patterns = MakeFinitePatterns<double, uint64_t>(kSeed + 1);
  return patterns;
}

// Random doubles with binary exponents from -1000 to +1000 written with 17
// significant digits ("-1.2345678901234567e+123"), NUL-terminated for the
// window's reader.
const std::vector<std::string>& Digits17Texts() {
  static const std::vector<std::string> texts = [] {
    std::mt19937_64 random(kSeed + 2);
    std::vector<std::string> out;
    for (int i = 0; i < kSetSize; ++i) {
      const uint64_t exponent = 1023 - 1000 + random() % 2001;
      const uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | (exponent << 52);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      char text[40];
      const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
      out.emplace_back(text, r.ptr);
    }
    return out;
  }();
  return texts;
}

// The shortest text, or (asText false) only its digits and exponent, to see
// what writing the text costs on top.
template <typename Bits>
void ShortestWithLibrary(benchmark::State& state, const std::vector<Bits>& (*source)(), inspect::FormatId id,
                         bool asText) {
  const std::vector<Bits>& patterns = source();
  const inspect::Format& format = inspect::GetFormat(id);
  for (auto _ : state) {
    for (Bits bits : patterns) {
      const inspect::Decimal shortest = inspect::ShortestValue(format, inspect::Pattern{0, bits});
      if (asText) {
        const std::string text = inspect::ToScientific(shortest);
        benchmark::DoNotOptimize(text.data());
      } else {
        benchmark::DoNotOptimize(shortest.digits.data());
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * patterns.size()));
}

template <typename Float, typename Bits>
void ShortestWithToChars(benchmark::State& state, const std::vector<Bits>& (*source)()) {
  const std::vector<Bits>& patterns = source();
  char text[64];
  for (auto _ : state) {
    for (Bits bits : patterns) {
      Float value;
      std::memcpy(&value, &bits, sizeof value);
      const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * patterns.size()));
}

// A fresh result for every text: ReadNumber's, or ReadValue's (the pattern
// and flags alone, no digit string: the floor under ReadNumber).
inspect::Pattern ReadNumberPattern(std::string_view text, const inspect::Format& format) {
  return inspect::ReadNumber(text, format, inspect::Rounding::kNearestEven).pattern;
}
inspect::Pattern ReadValuePattern(std::string_view text, const inspect::Format& format) {
  return inspect::ReadValue(text, format, inspect::Rounding::kNearestEven).pattern;
}
template <inspect::Pattern (*kRead)(std::string_view, const inspect::Format&)>
void ReadWithLibrary(benchmark::State& state) {
  const std::vector<std::string>& texts = Digits17Texts();
  const inspect::Format& format = inspect::GetFormat(inspect::FormatId::kBinary64);
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(kRead(text, format));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// The form that reuses one result's storage, as a loop over many texts would.
void ReadWithLibraryReused(benchmark::State& state, const std::vector<std::string>& (*set)(), inspect::FormatId id) {
  const std::vector<std::string>& texts = set();
  const inspect::Format& format = inspect::GetFormat(id);
  inspect::ReadResult result;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      inspect::ReadNumber(text, format, inspect::Rounding::kNearestEven, &result);
      benchmark::DoNotOptimize(result.pattern);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void ReadWithEngine(benchmark::State& state) {
  const std::vector<std::string>& texts = Digits17Texts();
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(ParseDecimalReal(text.c_str()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// Finite binary32 patterns whose exponents lie from -24 to +24, where the
// narrow formats have their values (and where binary16 has its own).
const std::vector<uint32_t>& NearOnePatterns() {
  static const std::vector<uint32_t> patterns = [] {
    std::mt19937_64 random(kSeed + 3);
    std::vector<uint32_t> out;
    for (int i = 0; i < kSetSize; ++i) {
      const uint32_t exponent = static_cast<uint32_t>(127 - 24 + static_cast<int>(random() % 49));
      out.push_back(static_cast<uint32_t>(random() & 0x807FFFFF) | (exponent << 23));
    }
    return out;
  }();
  return patterns;
}

void ConvertFromSingle(benchmark::State& state, inspect::FormatId id) {
  const std::vector<uint32_t>& patterns = NearOnePatterns();
  const inspect::Format& single = inspect::GetFormat(inspect::FormatId::kBinary32);
  const inspect::Format& to = inspect::GetFormat(id);
  for (auto _ : state) {
    for (uint32_t bits : patterns) {
      inspect::Flags flags;
      benchmark::DoNotOptimize(
          inspect::ConvertPattern(single, inspect::Pattern{0, bits}, to, inspect::Rounding::kNearestEven, &flags));
      benchmark::DoNotOptimize(flags);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * patterns.size()));
}

// Every value of an 8-bit format with what a record shows of each: fields
// and class, exact value, shortest text, hex float, pattern and bytes,
// neighbours and ulp. One item is the whole table.
void TableOfAllValues(benchmark::State& state, inspect::FormatId id) {
  const inspect::Format& format = inspect::GetFormat(id);
  for (auto _ : state) {
    for (uint64_t bits = 0; bits < 256; ++bits) {
      const inspect::Pattern p{0, bits};
      const inspect::Fields fields = inspect::DescribeFields(format, p);
      benchmark::DoNotOptimize(fields);
      benchmark::DoNotOptimize(inspect::ToPlain(inspect::ExactValue(format, p)).data());
      benchmark::DoNotOptimize(inspect::ToPlain(inspect::ShortestValue(format, p)).data());
      benchmark::DoNotOptimize(inspect::HexFloatText(format, p).data());
      benchmark::DoNotOptimize(inspect::PatternHex(format, p).data());
      benchmark::DoNotOptimize(inspect::PatternBytes(format, p, true).data());
      benchmark::DoNotOptimize(inspect::PatternHex(format, inspect::NextDown(format, p)).data());
      benchmark::DoNotOptimize(inspect::PatternHex(format, inspect::NextUp(format, p)).data());
      benchmark::DoNotOptimize(inspect::UlpExponent(format, p));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void ExactValueOf(benchmark::State& state, inspect::FormatId id, inspect::Pattern pattern) {
  const inspect::Format& format = inspect::GetFormat(id);
  for (auto _ : state) {
    const inspect::Decimal exact = inspect::ExactValue(format, pattern);
    benchmark::DoNotOptimize(exact.digits.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The error of reading a text far below 1, exactly: its digits and those of
// the stored value differ over thousands of places.
void ErrorOfReadingText(benchmark::State& state, inspect::FormatId id, const char* text) {
  const inspect::Format& format = inspect::GetFormat(id);
  const inspect::ReadResult read = inspect::ReadNumber(text, format, inspect::Rounding::kNearestEven);
  for (auto _ : state) {
    const inspect::ReadingError error = inspect::ErrorOfReading(read.number, format, read.pattern);
    benchmark::DoNotOptimize(error.ulps.digits.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  using inspect::FormatId;
  benchmark::RegisterBenchmark("shortest/binary32/ShortestValue", ShortestWithLibrary<uint32_t>, SinglePatterns,
                               FormatId::kBinary32, true);
  benchmark::RegisterBenchmark("shortest/binary32/ShortestValue-digits", ShortestWithLibrary<uint32_t>,
                               SinglePatterns, FormatId::kBinary32, false);
  benchmark::RegisterBenchmark("shortest/binary32/to_chars", ShortestWithToChars<float, uint32_t>, SinglePatterns);
  benchmark::RegisterBenchmark("shortest/binary64/ShortestValue", ShortestWithLibrary<uint64_t>, DoublePatterns,
                               FormatId::kBinary64, true);
  benchmark::RegisterBenchmark("shortest/binary64/ShortestValue-digits", ShortestWithLibrary<uint64_t>,
                               DoublePatterns, FormatId::kBinary64, false);
  benchmark::RegisterBenchmark("shortest/binary64/to_chars", ShortestWithToChars<double, uint64_t>, DoublePatterns);
  benchmark::RegisterBenchmark("read/digits17/ReadNumber", ReadWithLibrary<ReadNumberPattern>);
  benchmark::RegisterBenchmark("read/digits17/ReadNumber-reused", ReadWithLibraryReused, Digits17Texts,
                               FormatId::kBinary64);
  benchmark::RegisterBenchmark("read/digits17/ReadValue", ReadWithLibrary<ReadValuePattern>);
  benchmark::RegisterBenchmark("read/digits17/ParseDecimalReal", ReadWithEngine);
  // The smallest subnormals: 2^-1074 and 2^-16494.
  benchmark::RegisterBenchmark("exact/binary64-min-subnormal/ExactValue", ExactValueOf, FormatId::kBinary64,
                               inspect::Pattern{0, 1});
  benchmark::RegisterBenchmark("exact/binary128-min-subnormal/ExactValue", ExactValueOf, FormatId::kBinary128,
                               inspect::Pattern{0, 1});
  benchmark::RegisterBenchmark("exact/x87-1e-4866/ErrorOfReading", ErrorOfReadingText, FormatId::kX87, "1e-4866");
  benchmark::RegisterBenchmark("exact/binary128-1e-4866/ErrorOfReading", ErrorOfReadingText, FormatId::kBinary128,
                               "1e-4866");
  benchmark::RegisterBenchmark("convert/binary32/binary16", ConvertFromSingle, FormatId::kBinary16);
  for (const inspect::Format& f : inspect::MachineLearningFormats()) {
    if (inspect::FormatWidthBits(f) != 8) continue;
    benchmark::RegisterBenchmark((std::string("convert/binary32/") + f.name).c_str(), ConvertFromSingle, f.id);
  }
  benchmark::RegisterBenchmark("table/float8_e4m3fn/every-field", TableOfAllValues, FormatId::kFloat8E4M3FN);
  benchmark::RegisterBenchmark("table/float8_e5m2/every-field", TableOfAllValues, FormatId::kFloat8E5M2);
  benchmark::RegisterBenchmark("table/float8_e8m0fnu/every-field", TableOfAllValues, FormatId::kFloat8E8M0FNU);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
