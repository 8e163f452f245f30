// The inspection library against the fastest peers there are for each of its
// jobs, side by side in one process: reading decimal text into binary64 and
// binary32 (fast_float; strtod and strtof under fesetround for the other four
// directions), into x87 and binary128 (glibc's strtold, libquadmath's
// strtoflt128), the shortest text (std::to_chars; binary128 against twice the
// x87 figure, binary16 and bfloat16 against the binary32 figure), and the
// whole record of quenvar-cli -t all against three times the -t single,double
// record, with the slowest line against 5 ms.
//
//   quenvar_bench_library [--rounds N] [--corpus DIR] [--label NAME] [--only TASK,TASK] > times.tsv
//   python3 tools/bench_ratios.py times.tsv
//
// Output: quenvar_bench's table, one line per timed slot:
//   label  task  set  contender  round  ns_per_item
// The library is the first contender of every row (ReadValue, its lean entry
// point, for binary64 and binary32; ReadNumber for the wide formats). A contender named "2x
// ..." or "3x ..." is the library's own time for another job, multiplied: the
// row's goal is that multiple. "5 ms" is no contender but the goal itself.
// A round times every slot once, in an order shuffled per round. Before
// timing, the library's answers are checked against every reading peer's.
#include <algorithm>
#include <cfenv>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fast_float/fast_float.h>
#if defined(QUENVAR_BENCH_QUADMATH)
// libquadmath's reader, declared here: its header sits in the compiler's own
// folder, where clang does not look.
extern "C" __float128 strtoflt128(const char* text, char** end);
#endif

#include "bench_common.h"
#include "inspect.h"
#include "record.h"

namespace {

constexpr uint64_t kSeed = 20261225;
constexpr int kSetSize = 4096;
constexpr int kWideSetSize = 1024;  // x87 and binary128 texts take microseconds each
constexpr int kDefaultRounds = 11;
constexpr double kSlotNanoseconds = 20e6;
// The record rows take 2,500 corpus lines (--record-lines), spread over it:
// -t all with every field costs milliseconds on the slowest of them.
constexpr size_t kRecordLines = 2500;
constexpr int kSlowLines = 16;  // the slowest lines of a first pass, timed again each round
constexpr double kLineLimitNanoseconds = 5e6;

using inspect::Format;
using inspect::FormatId;
using inspect::Rounding;

const Format& Get(FormatId id) { return inspect::GetFormat(id); }

// ---------------------------------------------------------------------------
// Input sets.

float RandomFiniteFloat(std::mt19937_64& random) {
  for (;;) {
    const uint32_t bits = static_cast<uint32_t>(random());
    if (((bits >> 23) & 0xFF) != 0xFF) {
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

std::vector<std::string> Digits17Texts() {
  std::mt19937_64 random(kSeed + 1);
  std::vector<std::string> texts;
  for (int i = 0; i < kSetSize; ++i) texts.push_back(bench::ScientificText(bench::RandomFiniteDouble(random), 16));
  return texts;
}

std::vector<std::string> ShortestDoubleTexts() {
  std::mt19937_64 random(kSeed + 2);
  std::vector<std::string> texts;
  for (int i = 0; i < kSetSize; ++i) texts.push_back(bench::ShortestText(bench::RandomFiniteDouble(random)));
  return texts;
}

std::vector<std::string> ShortestFloatTexts() {
  std::mt19937_64 random(kSeed + 3);
  std::vector<std::string> texts;
  for (int i = 0; i < kSetSize; ++i) texts.push_back(bench::ShortestText(RandomFiniteFloat(random)));
  return texts;
}

// digits significant digits, either sign, decimal exponents over the whole
// range of x87 and binary128 (their subnormals from 10^-4950, overflow past
// 10^4932): "-1.23456789012345678901e-4321".
std::vector<std::string> WideTexts(uint64_t seed, int digits) {
  std::mt19937_64 random(seed);
  std::vector<std::string> texts;
  for (int i = 0; i < kWideSetSize; ++i) {
    std::string text = random() % 2 ? "-" : "";
    text += static_cast<char>('1' + random() % 9);
    text += '.';
    for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    text += "e" + std::to_string(-4950 + static_cast<int>(random() % (4950 + 4932 + 1)));
    texts.push_back(text);
  }
  return texts;
}

// The text of every line of every *.txt below dir (its last field), in
// file-name order.
std::vector<std::string> CorpusTexts(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      const size_t space = line.find_last_of(' ');
      if (space != std::string::npos && space + 1 < line.size()) texts.push_back(line.substr(space + 1));
    }
  }
  return texts;
}

// count texts spread evenly over all of texts (all of them when there are
// fewer), so that every file's kind of text is in the sample.
std::vector<std::string> Spread(const std::vector<std::string>& texts, size_t count) {
  if (texts.size() <= count) return texts;
  std::vector<std::string> sample;
  for (size_t i = 0; i < count; ++i) sample.push_back(texts[i * texts.size() / count]);
  return sample;
}

// Random finite patterns of format: uniformly random bits, with x87's
// integer bit set as the exponent says (its other kinds are not numbers).
std::vector<inspect::Pattern> FinitePatterns(const Format& format, uint64_t seed, int count) {
  std::mt19937_64 random(seed);
  std::vector<inspect::Pattern> out;
  const int width = inspect::FormatWidthBits(format);
  while (out.size() < static_cast<size_t>(count)) {
    inspect::Pattern p{random(), random()};
    if (width < 64) p = {0, p.low & ((uint64_t{1} << width) - 1)};
    if (width > 64 && width < 128) p.high &= (uint64_t{1} << (width - 64)) - 1;
    if (format.explicitIntegerBit) {
      const bool zeroExponent = (p.high & 0x7FFF) == 0;
      p.low = zeroExponent ? p.low & ~(uint64_t{1} << 63) : p.low | (uint64_t{1} << 63);
    }
    const inspect::NumberClass c = inspect::DescribeFields(format, p).numberClass;
    if (c == inspect::NumberClass::kZero || c == inspect::NumberClass::kSubnormal || c == inspect::NumberClass::kNormal)
      out.push_back(p);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Contenders: each walks its whole set once and returns a sum of its answers,
// which the caller keeps, so that no answer can be left uncomputed.

uint64_t Fold(inspect::Pattern p) { return p.low * 31 + p.high; }

std::function<uint64_t()> LibraryReader(const std::vector<std::string>* texts, FormatId id, Rounding rounding) {
  return [texts, id, rounding] {
    const Format& format = Get(id);
    inspect::ReadResult result;
    uint64_t sum = 0;
    for (const std::string& text : *texts) {
      inspect::ReadNumber(text, format, rounding, &result);
      sum += Fold(result.pattern);
    }
    return sum;
  };
}

// The lean entry point, for a loop that needs only the values: no NumberText.
std::function<uint64_t()> LeanReader(const std::vector<std::string>* texts, FormatId id, Rounding rounding) {
  return [texts, id, rounding] {
    const Format& format = Get(id);
    uint64_t sum = 0;
    for (const std::string& text : *texts) sum += Fold(inspect::ReadValue(text, format, rounding).pattern);
    return sum;
  };
}

template <typename Float>
uint64_t BitsOf(Float value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value < 8 ? sizeof value : 8);
  return bits;
}

template <typename Float>
std::function<uint64_t()> FastFloatReader(const std::vector<std::string>* texts) {
  return [texts] {
    uint64_t sum = 0;
    for (const std::string& text : *texts) {
      Float value = 0;
      fast_float::from_chars(text.data(), text.data() + text.size(), value);
      sum += BitsOf(value);
    }
    return sum;
  };
}

// The C library's readers in the direction of the row: fesetround's, with
// ties to even for nearest-away (C has no such direction; the work is the
// same).
int CRounding(Rounding rounding) {
  switch (rounding) {
    case Rounding::kTowardZero: return FE_TOWARDZERO;
    case Rounding::kUp: return FE_UPWARD;
    case Rounding::kDown: return FE_DOWNWARD;
    default: return FE_TONEAREST;
  }
}

template <typename Float, Float (*Read)(const char*, char**)>
std::function<uint64_t()> CReader(const std::vector<std::string>* texts, Rounding rounding) {
  return [texts, rounding] {
    const int saved = std::fegetround();
    std::fesetround(CRounding(rounding));
    uint64_t sum = 0;
    for (const std::string& text : *texts) sum += BitsOf(Read(text.c_str(), nullptr));
    std::fesetround(saved);
    return sum;
  };
}

float ReadStrtof(const char* text, char** end) { return std::strtof(text, end); }
double ReadStrtod(const char* text, char** end) { return std::strtod(text, end); }
long double ReadStrtold(const char* text, char** end) { return std::strtold(text, end); }

// x87's 80 bits of a long double (x86 only), as the library holds them.
inspect::Pattern X87Bits(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);
  inspect::Pattern p;
  std::memcpy(&p.low, bytes, 8);
  p.high = static_cast<uint64_t>(bytes[8]) | static_cast<uint64_t>(bytes[9]) << 8;
  return p;
}

#if defined(QUENVAR_BENCH_QUADMATH)
inspect::Pattern QuadBits(__float128 value) {
  inspect::Pattern p;
  std::memcpy(&p.low, &value, 8);
  std::memcpy(&p.high, reinterpret_cast<const char*>(&value) + 8, 8);
  return p;
}

std::function<uint64_t()> QuadReader(const std::vector<std::string>* texts, Rounding rounding) {
  return [texts, rounding] {
    const int saved = std::fegetround();
    std::fesetround(CRounding(rounding));
    uint64_t sum = 0;
    for (const std::string& text : *texts) sum += Fold(QuadBits(strtoflt128(text.c_str(), nullptr)));
    std::fesetround(saved);
    return sum;
  };
}
#endif

std::function<uint64_t()> LibraryShortest(const std::vector<inspect::Pattern>* patterns, FormatId id) {
  return [patterns, id] {
    const Format& format = Get(id);
    uint64_t sum = 0;
    for (const inspect::Pattern& p : *patterns) {
      const std::string text = inspect::ToScientific(inspect::ShortestValue(format, p));
      sum += text.size() + static_cast<unsigned char>(text.back());
    }
    return sum;
  };
}

template <typename Float>
std::function<uint64_t()> ToCharsShortest(const std::vector<Float>* values) {
  return [values] {
    char text[64];
    uint64_t sum = 0;
    for (Float value : *values) {
      const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
      sum += static_cast<uint64_t>(end - text) + static_cast<unsigned char>(end[-1]);
    }
    return sum;
  };
}

// The records of lines as quenvar-cli -o tsv writes them, every field.
std::function<uint64_t()> Records(const std::vector<std::string>* lines, std::vector<const Format*> targets) {
  return [lines, targets] {
    cli::RecordOptions options;
    options.output = cli::OutputFormat::kTsv;
    options.targets = targets;
    cli::RecordWriter writer(options);
    std::string out;
    uint64_t sum = 0, line = 0;
    for (const std::string& text : *lines) {
      out.clear();
      writer.Append(++line, text, &out);
      sum += out.size();
    }
    return sum;
  };
}

// ---------------------------------------------------------------------------
// Rows.

struct Contender {
  std::string name;
  std::function<uint64_t()> run;
  size_t items;
  double scale = 1;  // "2x ...": the time reported is this multiple of the one measured
};

struct Row {
  std::string task, set;
  std::vector<Contender> contenders;  // the library first
  int repeats = 1;
};

volatile uint64_t gSink;

// Every text read the same by the library and the peer (peer gives the bits
// as the library holds them); the run stops on a disagreement, since a race
// between readers that answer differently measures nothing.
bool Agree(const char* what, const std::vector<std::string>& texts, FormatId id, Rounding rounding,
           const std::function<inspect::Pattern(const std::string&)>& peer) {
  int disagreements = 0;
  const int saved = std::fegetround();
  for (const std::string& text : texts) {
    const inspect::Pattern ours = inspect::ReadNumber(text, Get(id), rounding).pattern;
    std::fesetround(CRounding(rounding));
    const inspect::Pattern theirs = peer(text);
    std::fesetround(saved);
    if (!(ours == theirs) && ++disagreements <= 3)
      std::fprintf(stderr, "quenvar_bench_library: %s: \"%s\": library %016llX%016llX, peer %016llX%016llX\n", what,
                   text.c_str(), static_cast<unsigned long long>(ours.high), static_cast<unsigned long long>(ours.low),
                   static_cast<unsigned long long>(theirs.high), static_cast<unsigned long long>(theirs.low));
  }
  return disagreements == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --record-lines N is this program's own; the rest are every benchmark's.
  size_t recordCount = kRecordLines;
  std::vector<char*> common;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--record-lines") == 0 && i + 1 < argc) {
      recordCount = std::strtoull(argv[++i], nullptr, 10);
    } else {
      common.push_back(argv[i]);
    }
  }
  bench::Args args;
  args.rounds = kDefaultRounds;
  if (!bench::ReadArgs(static_cast<int>(common.size()), common.data(), &args) || recordCount == 0) {
    std::fprintf(stderr, "usage: quenvar_bench_library [--rounds N] [--corpus DIR] [--label NAME] [--only TASK,TASK]"
                         " [--record-lines N]\n");
    return 2;
  }
  const int rounds = args.rounds;
  const std::string& corpusDir = args.corpus;
  const std::string& label = args.label;
  auto wanted = [&](const std::string& task) { return bench::Wanted(args, task); };

  const std::vector<std::string> typed = bench::TypedTexts(kSeed, kSetSize), digits17 = Digits17Texts(),
                                 shortest64 = ShortestDoubleTexts(), shortest32 = ShortestFloatTexts(),
                                 wide21 = WideTexts(kSeed + 4, 21), wide36 = WideTexts(kSeed + 5, 36);
  const std::vector<std::string> wholeCorpus = CorpusTexts(corpusDir);
  if (wholeCorpus.empty()) std::fprintf(stderr, "quenvar_bench_library: no corpus under %s; its rows are left out\n", corpusDir.c_str());
  const std::vector<std::string> corpus = Spread(wholeCorpus, kSetSize), recordLines = Spread(wholeCorpus, recordCount);

  bool agree = true;
  const bool x87LongDouble = std::numeric_limits<long double>::digits == 64;
  std::vector<Row> rows;
  const std::pair<const char*, const std::vector<std::string>*> sets64[] = {
      {"typed", &typed}, {"digits17", &digits17}, {"shortest", &shortest64}, {"corpus", &corpus}};
  const std::pair<const char*, const std::vector<std::string>*> sets32[] = {
      {"typed", &typed}, {"digits17", &digits17}, {"shortest", &shortest32}, {"corpus", &corpus}};
  auto fastFloat64 = [](const std::string& t) { double v = 0; fast_float::from_chars(t.data(), t.data() + t.size(), v); return inspect::Pattern{0, BitsOf(v)}; };
  auto fastFloat32 = [](const std::string& t) { float v = 0; fast_float::from_chars(t.data(), t.data() + t.size(), v); return inspect::Pattern{0, BitsOf(v)}; };
  auto strtod64 = [](const std::string& t) { return inspect::Pattern{0, BitsOf(std::strtod(t.c_str(), nullptr))}; };
  auto strtof32 = [](const std::string& t) { return inspect::Pattern{0, BitsOf(std::strtof(t.c_str(), nullptr))}; };

  if (wanted("read-binary64")) {
    for (const auto& [name, texts] : sets64) {
      if (texts->empty()) continue;
      agree = Agree("read-binary64", *texts, FormatId::kBinary64, Rounding::kNearestEven, fastFloat64) && agree;
      rows.push_back({"read-binary64", name, {{"ReadValue", LeanReader(texts, FormatId::kBinary64, Rounding::kNearestEven), texts->size()},
                                               {"fast_float", FastFloatReader<double>(texts), texts->size()}}});
    }
  }
  if (wanted("read-binary32")) {
    for (const auto& [name, texts] : sets32) {
      if (texts->empty()) continue;
      agree = Agree("read-binary32", *texts, FormatId::kBinary32, Rounding::kNearestEven, fastFloat32) && agree;
      rows.push_back({"read-binary32", name, {{"ReadValue", LeanReader(texts, FormatId::kBinary32, Rounding::kNearestEven), texts->size()},
                                               {"fast_float", FastFloatReader<float>(texts), texts->size()}}});
    }
  }
  // The four other directions on 17-digit texts; strtod's nearest (ties to
  // even) stands in for nearest-away, which C does not have.
  const std::pair<const char*, Rounding> directions[] = {{"nearest-away", Rounding::kNearestAway},
                                                         {"toward-zero", Rounding::kTowardZero},
                                                         {"up", Rounding::kUp},
                                                         {"down", Rounding::kDown}};
  struct Directed {
    const char* task;
    FormatId id;
    const char* peer;
    std::function<uint64_t()> (*reader)(const std::vector<std::string>*, Rounding);
    std::function<inspect::Pattern(const std::string&)> agreeing;
  };
  const Directed directedRows[] = {
      {"read-binary64-directed", FormatId::kBinary64, "strtod", CReader<double, ReadStrtod>, strtod64},
      {"read-binary32-directed", FormatId::kBinary32, "strtof", CReader<float, ReadStrtof>, strtof32}};
  for (const Directed& d : directedRows) {
    if (!wanted(d.task)) continue;
    for (const auto& [name, rounding] : directions) {
      if (rounding != Rounding::kNearestAway) agree = Agree(d.task, digits17, d.id, rounding, d.agreeing) && agree;
      rows.push_back({d.task, std::string("digits17-") + name,
                      {{"ReadValue", LeanReader(&digits17, d.id, rounding), digits17.size()},
                       {d.peer, d.reader(&digits17, rounding), digits17.size()}}});
    }
  }
  // The wide formats to nearest and upward, beside the C readers under
  // fesetround (libquadmath's follows the machine's mode as glibc's does).
  const std::pair<const char*, const std::vector<std::string>*> wideSets[] = {{"digits21-e4900", &wide21},
                                                                             {"digits36-e4900", &wide36}};
  const std::pair<const char*, Rounding> wideDirections[] = {{"", Rounding::kNearestEven}, {"-up", Rounding::kUp}};
  for (const auto& [name, texts] : wideSets) {
    for (const auto& [suffix, rounding] : wideDirections) {
      const std::string set = std::string(name) + suffix;
      if (wanted("read-x87") && x87LongDouble) {
        agree = Agree("read-x87", *texts, FormatId::kX87, rounding,
                      [](const std::string& t) { return X87Bits(std::strtold(t.c_str(), nullptr)); }) && agree;
        rows.push_back({"read-x87", set, {{"ReadNumber", LibraryReader(texts, FormatId::kX87, rounding), texts->size()},
                                          {"strtold", CReader<long double, ReadStrtold>(texts, rounding), texts->size()}}});
      }
#if defined(QUENVAR_BENCH_QUADMATH)
      if (wanted("read-binary128")) {
        agree = Agree("read-binary128", *texts, FormatId::kBinary128, rounding,
                      [](const std::string& t) { return QuadBits(strtoflt128(t.c_str(), nullptr)); }) && agree;
        rows.push_back({"read-binary128", set, {{"ReadNumber", LibraryReader(texts, FormatId::kBinary128, rounding), texts->size()},
                                                 {"strtoflt128", QuadReader(texts, rounding), texts->size()}}});
      }
#endif
    }
  }
  if (!agree) return 3;

  // Shortest texts of random finite patterns.
  const std::vector<inspect::Pattern> p16 = FinitePatterns(Get(FormatId::kBinary16), kSeed + 6, kSetSize),
                                      pbf16 = FinitePatterns(Get(FormatId::kBfloat16), kSeed + 7, kSetSize),
                                      p32 = FinitePatterns(Get(FormatId::kBinary32), kSeed + 8, kSetSize),
                                      p64 = FinitePatterns(Get(FormatId::kBinary64), kSeed + 9, kSetSize),
                                      p80 = FinitePatterns(Get(FormatId::kX87), kSeed + 10, kWideSetSize),
                                      p128 = FinitePatterns(Get(FormatId::kBinary128), kSeed + 11, kWideSetSize);
  std::vector<float> f32;
  std::vector<double> f64;
  std::vector<long double> f80;
  for (const inspect::Pattern& p : p32) {
    const uint32_t bits = static_cast<uint32_t>(p.low);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    f32.push_back(v);
  }
  for (const inspect::Pattern& p : p64) {
    double v;
    std::memcpy(&v, &p.low, sizeof v);
    f64.push_back(v);
  }
  if (x87LongDouble) {
    for (const inspect::Pattern& p : p80) {
      unsigned char bytes[sizeof(long double)] = {};
      std::memcpy(bytes, &p.low, 8);
      bytes[8] = static_cast<unsigned char>(p.high);
      bytes[9] = static_cast<unsigned char>(p.high >> 8);
      long double v;
      std::memcpy(&v, bytes, sizeof v);
      f80.push_back(v);
    }
  }
  if (wanted("shortest")) {
    rows.push_back({"shortest", "binary32", {{"ShortestValue", LibraryShortest(&p32, FormatId::kBinary32), p32.size()},
                                             {"to_chars", ToCharsShortest(&f32), f32.size()}}});
    rows.push_back({"shortest", "binary64", {{"ShortestValue", LibraryShortest(&p64, FormatId::kBinary64), p64.size()},
                                             {"to_chars", ToCharsShortest(&f64), f64.size()}}});
    if (x87LongDouble)
      rows.push_back({"shortest", "x87", {{"ShortestValue", LibraryShortest(&p80, FormatId::kX87), p80.size()},
                                          {"to_chars", ToCharsShortest(&f80), f80.size()}}});
    rows.push_back({"shortest", "binary128", {{"ShortestValue", LibraryShortest(&p128, FormatId::kBinary128), p128.size()},
                                              {"2x x87 ShortestValue", LibraryShortest(&p80, FormatId::kX87), p80.size(), 2}}});
    rows.push_back({"shortest", "binary16", {{"ShortestValue", LibraryShortest(&p16, FormatId::kBinary16), p16.size()},
                                             {"binary32 ShortestValue", LibraryShortest(&p32, FormatId::kBinary32), p32.size()}}});
    rows.push_back({"shortest", "bfloat16", {{"ShortestValue", LibraryShortest(&pbf16, FormatId::kBfloat16), pbf16.size()},
                                             {"binary32 ShortestValue", LibraryShortest(&p32, FormatId::kBinary32), p32.size()}}});
  }
  std::vector<const Format*> all, singleDouble = {&Get(FormatId::kBinary32), &Get(FormatId::kBinary64)};
  for (const Format& f : inspect::IeeeFormats()) all.push_back(&f);
  if (wanted("record") && !recordLines.empty()) {
    rows.push_back({"record", "corpus", {{"-t all", Records(&recordLines, all), recordLines.size()},
                                         {"3x -t single,double", Records(&recordLines, singleDouble), recordLines.size(), 3}}});
  }

  // The slowest lines of the record: a first pass over the sample, then its
  // kSlowLines slowest lines, each a slot of its own in every round.
  std::vector<std::string> slowest;
  if (wanted("record") && !recordLines.empty()) {
    std::vector<std::pair<double, size_t>> times;
    cli::RecordOptions options;
    options.output = cli::OutputFormat::kTsv;
    options.targets = all;
    cli::RecordWriter writer(options);
    std::string out;
    for (size_t i = 0; i < recordLines.size(); ++i) {
      out.clear();
      const double start = bench::NowNanoseconds();
      writer.Append(i + 1, recordLines[i], &out);
      times.push_back({bench::NowNanoseconds() - start, i});
    }
    std::sort(times.rbegin(), times.rend());
    for (size_t i = 0; i < times.size() && i < static_cast<size_t>(kSlowLines); ++i) slowest.push_back(recordLines[times[i].second]);
  }
  std::vector<std::vector<std::string>> slowLines;  // one line each, so each is a set of its own
  for (const std::string& line : slowest) slowLines.push_back({line});

  // Each row's repeats: its slowest contender's slot lasts about kSlotNanoseconds.
  for (Row& row : rows) {
    double longest = 1;
    for (const Contender& c : row.contenders) {
      const double start = bench::NowNanoseconds();
      gSink = gSink + c.run();
      longest = std::max(longest, bench::NowNanoseconds() - start);
    }
    row.repeats = std::clamp(static_cast<int>(kSlotNanoseconds / longest), 1, 1000);
  }

  struct Slot {
    size_t row, contender;
  };
  std::vector<Slot> slots;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].contenders.size(); ++c) slots.push_back({r, c});
  std::printf("label\ttask\tset\tcontender\tround\tns_per_item\n");
  std::mt19937_64 order(kSeed + 99);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(slots.begin(), slots.end(), order);
    for (const Slot& slot : slots) {
      const Row& row = rows[slot.row];
      const Contender& c = row.contenders[slot.contender];
      uint64_t sum = 0;
      const double start = bench::NowNanoseconds();
      for (int r = 0; r < row.repeats; ++r) sum += c.run();
      const double elapsed = bench::NowNanoseconds() - start;
      gSink = gSink + sum;
      std::printf("%s\t%s\t%s\t%s\t%d\t%.3f\n", label.c_str(), row.task.c_str(), row.set.c_str(), c.name.c_str(), round,
                  c.scale * elapsed / (static_cast<double>(row.repeats) * static_cast<double>(c.items)));
    }
    // The slowest line of the record this round: the most any of the slow
    // lines took (each its fastest of three), beside the 5 ms goal.
    if (!slowLines.empty()) {
      double worst = 0;
      for (const std::vector<std::string>& line : slowLines) {
        double best = 1e300;
        for (int k = 0; k < 3; ++k) {
          const double start = bench::NowNanoseconds();
          gSink = gSink + Records(&line, all)();
          best = std::min(best, bench::NowNanoseconds() - start);
        }
        worst = std::max(worst, best);
      }
      std::printf("%s\trecord-line\tslowest\t-t all\t%d\t%.3f\n", label.c_str(), round, worst);
      std::printf("%s\trecord-line\tslowest\t5 ms\t%d\t%.3f\n", label.c_str(), round, kLineLimitNanoseconds);
    }
    std::fflush(stdout);
  }
  // The slowest lines of the first pass, for a person to look at.
  for (size_t i = 0; i < slowest.size() && i < 5; ++i) {
    const std::string& line = slowest[i];
    std::fprintf(stderr, "quenvar_bench_library: slow line %zu of the record: %s%s (%zu characters)\n", i + 1,
                 line.substr(0, 60).c_str(), line.size() > 60 ? "..." : "", line.size());
  }
  return 0;
}
