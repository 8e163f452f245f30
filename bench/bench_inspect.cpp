// The inspection library's speed beside its peers, on the same inputs: the
// shortest text of binary32 and binary64 patterns against std::to_chars, the
// reading of 17-digit texts against the window's own ParseDecimalReal, and
// the exact value of the smallest binary64 and binary128 subnormals (whose
// digits are the longest of their formats: 751 and 11,529), and the reading
// of 21- and 36-digit texts over the whole exponent range into x87 and
// binary128 against strtold and strtoflt128 (nearest, and upward). Then binary32
// patterns converted into each 8-bit format of machine learning beside
// binary16, and the table of all 256 values of an 8-bit format with every
// field a record shows. And reading into binary64 and binary32 with the lean
// ReadValue on the texts quenvar_bench reads (typed, 17-digit, shortest,
// corpus): to nearest-even beside fast_float, in the other four directions
// beside strtod and strtof under fesetround (nearest-away beside their
// nearest, which no mode of the machine's has).
//
//   quenvar_bench_inspect [google benchmark flags]
//   quenvar_bench_inspect --benchmark_out=inspect.json --benchmark_out_format=json
//   python3 tools/bench_ratios.py inspect.json        (bench_ratios runs both)
//
// Names are <task>/<set>/<contender>; tools/bench_ratios.py turns them into
// ratios and limits.
#include <cfenv>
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
#include <fast_float/fast_float.h>

#if defined(QUENVAR_BENCH_QUADMATH)
// libquadmath's reader, declared here: its header sits among GCC's own and
// clang does not see it.
extern "C" __float128 strtoflt128(const char* text, char** end);
#endif

#include "float_convert.h"
#include "inspect.h"
#include "text_sets.h"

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

void ReadWithLibrary(benchmark::State& state) {
  const std::vector<std::string>& texts = Digits17Texts();
  const inspect::Format& format = inspect::GetFormat(inspect::FormatId::kBinary64);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(inspect::ReadNumber(text, format, inspect::Rounding::kNearestEven).pattern);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// The form that reuses one result's storage, as a loop over many texts would.
void ReadWithLibraryReused(benchmark::State& state) {
  const std::vector<std::string>& texts = Digits17Texts();
  const inspect::Format& format = inspect::GetFormat(inspect::FormatId::kBinary64);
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

// Random texts of a given number of significant digits with decimal
// exponents from -4950 to +4931, over the whole range of x87 and binary128
// and into their subnormals ("-3.14159265358979323846e-4123").
std::vector<std::string> MakeWideTexts(uint64_t seed, int digits) {
  std::mt19937_64 random(seed);
  std::vector<std::string> out;
  for (int i = 0; i < kSetSize; ++i) {
    std::string text = (random() & 1) != 0 ? "-" : "";
    text += static_cast<char>('1' + random() % 9);
    text += '.';
    for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
    text += 'e' + std::to_string(static_cast<int>(random() % 9882) - 4950);
    out.push_back(text);
  }
  return out;
}
const std::vector<std::string>& Digits21Texts() {
  static const std::vector<std::string> texts = MakeWideTexts(kSeed + 4, 21);
  return texts;
}
const std::vector<std::string>& Digits36Texts() {
  static const std::vector<std::string> texts = MakeWideTexts(kSeed + 5, 36);
  return texts;
}

// The library reading the wide texts into one reused result.
void ReadWide(benchmark::State& state, const std::vector<std::string>& (*source)(), inspect::FormatId id,
              inspect::Rounding rounding) {
  const std::vector<std::string>& texts = source();
  const inspect::Format& format = inspect::GetFormat(id);
  inspect::ReadResult result;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      inspect::ReadNumber(text, format, rounding, &result);
      benchmark::DoNotOptimize(result.pattern);
      benchmark::DoNotOptimize(result.flags);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// The C library's reader of the same texts under the rounding mode asked
// for (FE_TONEAREST or FE_UPWARD), restored afterwards.
template <typename Float, Float (*read)(const char*, char**)>
void ReadWideWithC(benchmark::State& state, const std::vector<std::string>& (*source)(), int mode) {
  const std::vector<std::string>& texts = source();
  const int saved = std::fegetround();
  std::fesetround(mode);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      Float value = read(text.c_str(), nullptr);
      benchmark::DoNotOptimize(value);
    }
  }
  std::fesetround(saved);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

long double ReadLongDouble(const char* text, char** end) { return std::strtold(text, end); }
#if defined(QUENVAR_BENCH_QUADMATH)
__float128 ReadFloat128(const char* text, char** end) { return strtoflt128(text, end); }
#endif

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

// ---------------------------------------------------------------- reading beside the peers

// The corpus is read from QUENVAR_BENCH_CORPUS (the folder of its *.txt
// files), or tests/data below the working folder; the longest text the
// window holds, 99 bytes, as quenvar_bench takes it.
constexpr size_t kMaxCorpusLength = 99;

const std::vector<text_sets::TextSet>& ReadSets() {
  static const std::vector<text_sets::TextSet> sets = [] {
    std::vector<text_sets::TextSet> out;
    out.push_back(text_sets::MakeTypedSet());
    out.push_back(text_sets::MakeDigits17Set());
    out.push_back(text_sets::MakeShortestSet());
    const char* dir = std::getenv("QUENVAR_BENCH_CORPUS");
    text_sets::TextSet corpus = text_sets::ReadCorpusSet(dir != nullptr ? dir : "tests/data", kMaxCorpusLength);
    if (corpus.size() != 0) out.push_back(std::move(corpus));
    return out;
  }();
  return sets;
}

struct Direction {
  const char* name;
  inspect::Rounding rounding;
  int mode;  // the machine's mode for strtod and strtof
};
constexpr Direction kDirections[] = {{"nearest-even", inspect::Rounding::kNearestEven, FE_TONEAREST},
                                     {"nearest-away", inspect::Rounding::kNearestAway, FE_TONEAREST},
                                     {"toward-zero", inspect::Rounding::kTowardZero, FE_TOWARDZERO},
                                     {"up", inspect::Rounding::kUp, FE_UPWARD},
                                     {"down", inspect::Rounding::kDown, FE_DOWNWARD}};

// One text of a set: where it starts (NUL-terminated) and how long it is.
inline std::string_view TextAt(const text_sets::TextSet& set, size_t i) {
  return std::string_view(set.chars.data() + set.starts[i], set.lengths[i]);
}

template <typename Float>
uint64_t BitsOf(Float value) {
  if (sizeof(Float) == 4) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

template <typename Float>
Float ReadWithPeer(const char* text, size_t length, bool nearestEven) {
  Float value = 0;
  if (nearestEven) {
    fast_float::from_chars(text, text + length, value);
  } else if (sizeof(Float) == 4) {
    value = static_cast<Float>(std::strtof(text, nullptr));
  } else {
    value = static_cast<Float>(std::strtod(text, nullptr));
  }
  return value;
}

// Before a row is timed its readers must agree on every text (the peer's
// value against the library's pattern), or the race measures nothing.
template <typename Float>
bool PeersAgree(const text_sets::TextSet& set, inspect::FormatId id, const Direction& direction) {
  const inspect::Format& format = inspect::GetFormat(id);
  const bool nearest = direction.rounding == inspect::Rounding::kNearestEven;
  const int saved = std::fegetround();
  std::fesetround(direction.mode);
  bool agree = true;
  for (size_t i = 0; i < set.size() && agree; ++i) {
    const std::string_view text = TextAt(set, i);
    const uint64_t peer = BitsOf(ReadWithPeer<Float>(text.data(), text.size(), nearest));
    const inspect::ValueResult ours = inspect::ReadValue(text, format, direction.rounding);
    // Nearest-away differs from the peer's nearest on ties alone.
    const bool comparable = direction.rounding != inspect::Rounding::kNearestAway;
    if (comparable && (ours.error != inspect::ReadError::kNone || ours.pattern.low != peer)) {
      std::fprintf(stderr, "bench: %s %s \"%.*s\": ReadValue %llx, peer %llx\n", format.name, direction.name,
                   static_cast<int>(text.size()), text.data(), static_cast<unsigned long long>(ours.pattern.low),
                   static_cast<unsigned long long>(peer));
      agree = false;
    }
  }
  std::fesetround(saved);
  return agree;
}

void ReadValueRow(benchmark::State& state, const text_sets::TextSet* set, inspect::FormatId id,
                  inspect::Rounding rounding) {
  const inspect::Format& format = inspect::GetFormat(id);
  for (auto _ : state) {
    for (size_t i = 0; i < set->size(); ++i) {
      benchmark::DoNotOptimize(inspect::ReadValue(TextAt(*set, i), format, rounding).pattern);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set->size()));
}

template <typename Float>
void PeerRow(benchmark::State& state, const text_sets::TextSet* set, Direction direction) {
  const bool nearest = direction.rounding == inspect::Rounding::kNearestEven;
  const int saved = std::fegetround();
  std::fesetround(direction.mode);
  for (auto _ : state) {
    for (size_t i = 0; i < set->size(); ++i) {
      benchmark::DoNotOptimize(ReadWithPeer<Float>(set->chars.data() + set->starts[i], set->lengths[i], nearest));
    }
  }
  std::fesetround(saved);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set->size()));
}

// Rows read/<set>/<format>-<direction>/ReadValue beside .../fast_float
// (nearest-even) or .../strtod and .../strtof (the other four). False when
// some reader disagrees.
bool RegisterReadRows() {
  bool agree = true;
  for (const text_sets::TextSet& set : ReadSets()) {
    for (const Direction& direction : kDirections) {
      const bool nearest = direction.rounding == inspect::Rounding::kNearestEven;
      for (const inspect::FormatId id : {inspect::FormatId::kBinary64, inspect::FormatId::kBinary32}) {
        const bool single = id == inspect::FormatId::kBinary32;
        agree = (single ? PeersAgree<float>(set, id, direction) : PeersAgree<double>(set, id, direction)) && agree;
        const std::string row = "read/" + set.name + "/" + inspect::GetFormat(id).name + "-" + direction.name + "/";
        benchmark::RegisterBenchmark((row + "ReadValue").c_str(), ReadValueRow, &set, id, direction.rounding);
        const std::string peer = nearest ? "fast_float" : single ? "strtof" : "strtod";
        if (single) {
          benchmark::RegisterBenchmark((row + peer).c_str(), PeerRow<float>, &set, direction);
        } else {
          benchmark::RegisterBenchmark((row + peer).c_str(), PeerRow<double>, &set, direction);
        }
      }
    }
  }
  return agree;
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
  benchmark::RegisterBenchmark("read/digits17/ReadNumber", ReadWithLibrary);
  benchmark::RegisterBenchmark("read/digits17/ReadNumber-reused", ReadWithLibraryReused);
  benchmark::RegisterBenchmark("read/digits17/ParseDecimalReal", ReadWithEngine);
  // The smallest subnormals: 2^-1074 and 2^-16494.
  benchmark::RegisterBenchmark("exact/binary64-min-subnormal/ExactValue", ExactValueOf, FormatId::kBinary64,
                               inspect::Pattern{0, 1});
  benchmark::RegisterBenchmark("exact/binary128-min-subnormal/ExactValue", ExactValueOf, FormatId::kBinary128,
                               inspect::Pattern{0, 1});
  benchmark::RegisterBenchmark("convert/binary32/binary16", ConvertFromSingle, FormatId::kBinary16);
  for (const inspect::Format& f : inspect::MachineLearningFormats()) {
    if (inspect::FormatWidthBits(f) != 8) continue;
    benchmark::RegisterBenchmark((std::string("convert/binary32/") + f.name).c_str(), ConvertFromSingle, f.id);
  }
  // Wide texts: nearest-even, and rounding up beside the C readers under FE_UPWARD.
  using inspect::Rounding;
  benchmark::RegisterBenchmark("read/x87-digits21/ReadNumber", ReadWide, Digits21Texts, FormatId::kX87,
                               Rounding::kNearestEven);
  benchmark::RegisterBenchmark("read/x87-digits21/strtold", ReadWideWithC<long double, ReadLongDouble>,
                               Digits21Texts, FE_TONEAREST);
  benchmark::RegisterBenchmark("read/x87-digits21-up/ReadNumber", ReadWide, Digits21Texts, FormatId::kX87,
                               Rounding::kUp);
  benchmark::RegisterBenchmark("read/x87-digits21-up/strtold", ReadWideWithC<long double, ReadLongDouble>,
                               Digits21Texts, FE_UPWARD);
  benchmark::RegisterBenchmark("read/binary128-digits36/ReadNumber", ReadWide, Digits36Texts, FormatId::kBinary128,
                               Rounding::kNearestEven);
  benchmark::RegisterBenchmark("read/binary128-digits36-up/ReadNumber", ReadWide, Digits36Texts,
                               FormatId::kBinary128, Rounding::kUp);
#if defined(QUENVAR_BENCH_QUADMATH)
  benchmark::RegisterBenchmark("read/binary128-digits36/strtoflt128", ReadWideWithC<__float128, ReadFloat128>,
                               Digits36Texts, FE_TONEAREST);
  benchmark::RegisterBenchmark("read/binary128-digits36-up/strtoflt128", ReadWideWithC<__float128, ReadFloat128>,
                               Digits36Texts, FE_UPWARD);
#endif
  benchmark::RegisterBenchmark("table/float8_e4m3fn/every-field", TableOfAllValues, FormatId::kFloat8E4M3FN);
  benchmark::RegisterBenchmark("table/float8_e5m2/every-field", TableOfAllValues, FormatId::kFloat8E5M2);
  benchmark::RegisterBenchmark("table/float8_e8m0fnu/every-field", TableOfAllValues, FormatId::kFloat8E8M0FNU);
  if (!RegisterReadRows()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
