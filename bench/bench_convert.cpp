// The decimal reader and the six-decimal writer against the fastest libraries
// there are for the same jobs, side by side in one process.
//
//   quenvar_bench [--rounds N] [--corpus DIR] [--label NAME] [--only SET,SET] > times.tsv
//   python3 tools/bench_ratios.py times.tsv
//
// Every input set is made once, from a fixed seed (the corpus is read from
// DIR: every *.txt below it, one text a line, the text last on its line).
// A round times every contender once on every set, in an order shuffled per
// round, so that a slow spell of the machine falls on all contenders alike.
// Each timed slot walks its whole set `repeats` times; the repeats are chosen
// once so that the engine's slot lasts about kSlotNanoseconds.
//
// Output: one line per slot, tab-separated, with a header:
//   label  task  set  contender  round  ns_per_item
// Before timing, every reader's answers are checked against the engine's on
// every text: the run stops on a disagreement, since a race between two
// readers that answer differently measures nothing.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <double-conversion/double-conversion.h>
#include <fast_float/fast_float.h>

#include "bench_common.h"
#include "converter_form.h"
#include "float_convert.h"
#include "ieee_layout.h"

using numeric::BitsToDouble;
using numeric::DoubleToBits;

namespace {

constexpr uint64_t kSeed = 20261222;
constexpr int kSetSize = 10000;
constexpr int kDefaultRounds = 41;
constexpr double kSlotNanoseconds = 4e6;
// The corpus texts the window can hold: what it reads of its real-number field.
constexpr size_t kMaxCorpusLength = kRealReadSize - 1;


// ---------------------------------------------------------------------------
// Input sets.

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

struct ValueSet {
  std::string name;
  std::vector<double> values;
};

// What a user types: "3.14", "-0.5", "1e10", "123456.789".
TextSet MakeTypedSet() {
  TextSet set{"typed", {}, {}, {}};
  for (const std::string& text : bench::TypedTexts(kSeed, kSetSize)) set.Add(text);
  return set;
}

TextSet MakeDigits17Set() {
  std::mt19937_64 random(kSeed + 1);
  TextSet set{"digits17", {}, {}, {}};
  for (int i = 0; i < kSetSize; ++i) set.Add(bench::ScientificText(bench::RandomFiniteDouble(random), 16));
  return set;
}

TextSet MakeShortestSet() {
  std::mt19937_64 random(kSeed + 2);
  TextSet set{"shortest", {}, {}, {}};
  for (int i = 0; i < kSetSize; ++i) set.Add(bench::ShortestText(bench::RandomFiniteDouble(random)));
  return set;
}

// Decimal digits of a non-negative integer held in base 10^9 limbs, lowest first.
struct DecimalInteger {
  std::vector<uint32_t> limbs{0};
  void Multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      const uint64_t n = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(n % 1000000000);
      carry = n / 1000000000;
    }
    while (carry != 0) {
      limbs.push_back(static_cast<uint32_t>(carry % 1000000000));
      carry /= 1000000000;
    }
  }
  std::string Digits() const {
    std::string out = std::to_string(limbs.back());
    for (size_t i = limbs.size() - 1; i-- > 0;) {
      const std::string part = std::to_string(limbs[i]);
      out += std::string(9 - part.size(), '0') + part;
    }
    return out;
  }
};

// The midpoint above a positive finite double, written out exactly: its
// significant digits and the power of ten of the first one.
void MidpointDigits(double value, std::string* digits, int* firstPower) {
  const uint64_t bits = DoubleToBits(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  int exponent = biased - 1075;
  if (biased == 0) {
    exponent = -1074;
  } else {
    significand |= uint64_t{1} << 52;
  }
  // midpoint = (2 * significand + 1) * 2^(exponent - 1)
  const uint64_t odd = 2 * significand + 1;
  DecimalInteger n;
  n.limbs = {static_cast<uint32_t>(odd % 1000000000), static_cast<uint32_t>(odd / 1000000000 % 1000000000),
             static_cast<uint32_t>(odd / 1000000000 / 1000000000)};
  while (n.limbs.size() > 1 && n.limbs.back() == 0) n.limbs.pop_back();
  int scale = exponent - 1;
  int decimalShift = 0;  // value = n * 10^-decimalShift
  for (; scale > 0; --scale) n.Multiply(2);
  for (; scale < 0; ++scale) {
    n.Multiply(5);
    ++decimalShift;
  }
  *digits = n.Digits();
  *firstPower = static_cast<int>(digits->size()) - 1 - decimalShift;
  while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
}

// Adds +1 or -1 in the last place of a digit string that is not all zeros.
void NudgeLastDigit(std::string* digits, int* firstPower, bool up) {
  size_t i = digits->size();
  if (up) {
    while (i > 0 && (*digits)[i - 1] == '9') (*digits)[--i] = '0';
    if (i == 0) {
      digits->insert(digits->begin(), '1');
      digits->pop_back();
      ++*firstPower;
    } else {
      ++(*digits)[i - 1];
    }
  } else {
    while (i > 0 && (*digits)[i - 1] == '0') (*digits)[--i] = '9';
    --(*digits)[i - 1];
  }
}

// 40 to 99 significant digits that lie just below or just above the midpoint
// of two neighbouring doubles: the cut midpoint, or the cut midpoint with one
// added in its last place (padded with zeros first where it is shorter).
// Binary exponents in [minBiased, maxBiased].
TextSet MakeMidpointSet(const char* name, uint64_t seed, int minBiased, int maxBiased) {
  std::mt19937_64 random(seed);
  TextSet set{name, {}, {}, {}};
  for (int i = 0; i < kSetSize; ++i) {
    const uint64_t biased = static_cast<uint64_t>(minBiased) + random() % static_cast<uint64_t>(maxBiased - minBiased + 1);
    const uint64_t bits = (random() & ((uint64_t{1} << 52) - 1)) | (biased << 52);
    std::string digits;
    int firstPower;
    MidpointDigits(BitsToDouble(bits), &digits, &firstPower);
    const size_t length = 40 + random() % 60;
    bool up = random() % 2 != 0;
    if (digits.size() > length) {
      digits.resize(length);
    } else {
      digits.append(length - digits.size(), '0');
      NudgeLastDigit(&digits, &firstPower, up);
      up = false;
    }
    if (up) NudgeLastDigit(&digits, &firstPower, true);
    const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(firstPower);
    set.Add(text);
  }
  return set;
}

// Every text of at most kMaxCorpusLength characters from every *.txt below
// dir, the last field of each line; in file-name order, so the set is the
// same on every run.
TextSet ReadCorpusSet(const std::string& dir) {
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
      if (!text.empty() && text.size() <= kMaxCorpusLength) set.Add(text);
    }
  }
  return set;
}

// Widened binary32 values from uniformly random bit patterns (no infinities
// or NaNs: the libraries spell them differently).
ValueSet MakeSinglePatternSet() {
  std::mt19937_64 random(kSeed + 10);
  ValueSet set{"single_bits", {}};
  while (set.values.size() < static_cast<size_t>(kSetSize)) {
    const uint32_t bits = static_cast<uint32_t>(random());
    if (((bits >> 23) & 0xFF) == 0xFF) continue;
    float single;
    std::memcpy(&single, &bits, sizeof single);
    set.values.push_back(single);
  }
  return set;
}

// Widened binary32 values spread evenly in logarithm over [10^low, 10^high),
// either sign: a random decimal of 9 digits scaled by a power of ten, read
// exactly (std::from_chars), then rounded to single.
ValueSet MakeMagnitudeSet(const char* name, uint64_t seed, int low, int high) {
  std::mt19937_64 random(seed);
  ValueSet set{name, {}};
  for (int i = 0; i < kSetSize; ++i) {
    const int power = low + static_cast<int>(random() % static_cast<uint64_t>(high - low));
    const std::string text = std::string(random() % 2 ? "-" : "") + std::to_string(1 + random() % 9) + "." +
                             std::to_string(100000000 + random() % 900000000).substr(1) + "e" +
                             std::to_string(power);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    set.values.push_back(static_cast<float>(value));
  }
  return set;
}

// ---------------------------------------------------------------------------
// Contenders. Each walks a whole set and folds its answers into a sum, which
// the caller keeps, so that no answer can be left uncomputed.

// Readers fold the bits of every answer into the sum. Each read step gets a
// text, NUL-terminated, and its length.
template <double (*Read)(const char*, size_t)>
uint64_t ReadAll(const TextSet& set) {
  uint64_t sum = 0;
  const char* chars = set.chars.data();
  for (size_t i = 0; i < set.size(); ++i) sum += DoubleToBits(Read(chars + set.starts[i], set.lengths[i]));
  return sum;
}

double ReadEngine(const char* text, size_t) { return ParseDecimalReal(text); }

double ReadFastFloat(const char* text, size_t length) {
  double value = 0;
  fast_float::from_chars(text, text + length, value);
  return value;
}

double ReadFromChars(const char* text, size_t length) {
  double value = 0;
  std::from_chars(text, text + length, value);
  return value;
}

const double_conversion::StringToDoubleConverter& DoubleConversionReader() {
  static const double_conversion::StringToDoubleConverter reader(
      double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, "inf", "nan");
  return reader;
}

double ReadDoubleConversion(const char* text, size_t length) {
  int used = 0;
  return DoubleConversionReader().StringToDouble(text, static_cast<int>(length), &used);
}

double ReadStrtod(const char* text, size_t) { return std::strtod(text, nullptr); }

// Writers fold the text's length and its last digit into the sum. Each
// write step returns the length of the text it wrote into text.
template <int (*Write)(double, char*)>
uint64_t WriteAll(const ValueSet& set) {
  uint64_t sum = 0;
  char text[kFixed6Size];
  for (double value : set.values) {
    const int length = Write(value, text);
    sum += static_cast<uint64_t>(length) + static_cast<unsigned char>(text[length - 1]);
  }
  return sum;
}

int WriteEngine(double value, char* text) {
  FormatFixed6(value, text);
  return static_cast<int>(std::strlen(text));
}

int WriteToChars(double value, char* text) {
  return static_cast<int>(std::to_chars(text, text + kFixed6Size, value, std::chars_format::fixed, 6).ptr - text);
}

int WriteDoubleConversion(double value, char* text) {
  double_conversion::StringBuilder builder(text, kFixed6Size);
  double_conversion::DoubleToStringConverter::EcmaScriptConverter().ToFixed(value, 6, &builder);
  const int length = builder.position();
  builder.Finalize();
  return length;
}

int WriteSnprintf(double value, char* text) { return std::snprintf(text, kFixed6Size, "%.6f", value); }

template <typename Set>
struct Contender {
  const char* name;
  uint64_t (*run)(const Set&);
};

// The engine first in each table: its time is what the others are compared with.
const Contender<TextSet> kReaders[] = {
    {"ParseDecimalReal", ReadAll<ReadEngine>},       {"fast_float", ReadAll<ReadFastFloat>},
    {"from_chars", ReadAll<ReadFromChars>},          {"double-conversion", ReadAll<ReadDoubleConversion>},
    {"strtod", ReadAll<ReadStrtod>},
};
const Contender<ValueSet> kWriters[] = {
    {"FormatFixed6", WriteAll<WriteEngine>},
    {"to_chars", WriteAll<WriteToChars>},
    {"double-conversion", WriteAll<WriteDoubleConversion>},
    {"snprintf", WriteAll<WriteSnprintf>},
};

// ---------------------------------------------------------------------------
// Checks before timing.

// Every reader must give the engine's bits on every text. std::from_chars and
// double-conversion leave the value alone (or give a fixed value) on overflow
// and underflow, so where strtod says the result is out of range, only strtod
// is compared.
bool ReadersAgree(const TextSet& set) {
  const double_conversion::StringToDoubleConverter& reader = DoubleConversionReader();
  int disagreements = 0;
  for (size_t i = 0; i < set.size(); ++i) {
    const char* text = set.chars.data() + set.starts[i];
    const char* end = text + set.lengths[i];
    const uint64_t engine = DoubleToBits(ParseDecimalReal(text));
    errno = 0;
    const uint64_t libc = DoubleToBits(std::strtod(text, nullptr));
    const bool inRange = errno != ERANGE;
    double fast = 0, standard = 0;
    fast_float::from_chars(text, end, fast);
    std::from_chars(text, end, standard);
    int used = 0;
    const uint64_t conversion = DoubleToBits(reader.StringToDouble(text, static_cast<int>(set.lengths[i]), &used));
    const bool agree = engine == libc &&
                       (!inRange || (DoubleToBits(fast) == engine && DoubleToBits(standard) == engine && conversion == engine));
    if (!agree && ++disagreements <= 5) {
      std::fprintf(stderr, "quenvar_bench: %s: readers disagree on \"%s\": engine %016llX strtod %016llX\n",
                   set.name.c_str(), text, static_cast<unsigned long long>(engine),
                   static_cast<unsigned long long>(libc));
    }
  }
  return disagreements == 0;
}

// ---------------------------------------------------------------------------
// Timing.

volatile uint64_t gSink;

template <typename Set, size_t N>
int RepeatsFor(const Contender<Set> (&contenders)[N], const Set& set) {
  const double start = bench::NowNanoseconds();
  gSink = gSink + contenders[0].run(set);
  const double once = bench::NowNanoseconds() - start;
  const double repeats = kSlotNanoseconds / (once > 1 ? once : 1);
  return repeats < 1 ? 1 : repeats > 1000 ? 1000 : static_cast<int>(repeats);
}

struct Slot {
  int task;  // 0 read, 1 write
  size_t set;
  size_t contender;
};

}  // namespace

int main(int argc, char** argv) {
  bench::Args args;
  args.rounds = kDefaultRounds;
  if (!bench::ReadArgs(argc, argv, &args)) {
    std::fprintf(stderr, "usage: quenvar_bench [--rounds N] [--corpus DIR] [--label NAME] [--only SET,SET]\n");
    return 2;
  }
  const int rounds = args.rounds;
  const std::string& corpus = args.corpus;
  const std::string& label = args.label;

  std::vector<TextSet> texts;
  texts.push_back(MakeTypedSet());
  texts.push_back(MakeDigits17Set());
  texts.push_back(MakeShortestSet());
  TextSet corpusSet = ReadCorpusSet(corpus);
  if (corpusSet.size() == 0) {
    std::fprintf(stderr, "quenvar_bench: no corpus texts under %s; that row is left out\n", corpus.c_str());
  } else {
    texts.push_back(std::move(corpusSet));
  }
  // Biased exponents 1023 +- 100 keep the decimal exponent within +-30.
  texts.push_back(MakeMidpointSet("midpoint_e30", kSeed + 3, 1023 - 99, 1023 + 99));
  texts.push_back(MakeMidpointSet("midpoint_any", kSeed + 4, 0, 2046));
  std::vector<ValueSet> values;
  values.push_back(MakeSinglePatternSet());
  values.push_back(MakeMagnitudeSet("user", kSeed + 11, -3, 6));
  values.push_back(MakeMagnitudeSet("large", kSeed + 12, 15, 38));

  auto unwanted = [&](const std::string& name) { return !bench::Wanted(args, name); };
  texts.erase(std::remove_if(texts.begin(), texts.end(), [&](const TextSet& set) { return unwanted(set.name); }),
              texts.end());
  values.erase(std::remove_if(values.begin(), values.end(), [&](const ValueSet& set) { return unwanted(set.name); }),
               values.end());

  bool agree = true;
  for (const TextSet& set : texts) agree = ReadersAgree(set) && agree;
  if (!agree) return 3;

  std::vector<int> textRepeats, valueRepeats;
  std::vector<Slot> slots;
  for (size_t s = 0; s < texts.size(); ++s) {
    textRepeats.push_back(RepeatsFor(kReaders, texts[s]));
    for (size_t c = 0; c < sizeof kReaders / sizeof kReaders[0]; ++c) slots.push_back({0, s, c});
  }
  for (size_t s = 0; s < values.size(); ++s) {
    valueRepeats.push_back(RepeatsFor(kWriters, values[s]));
    for (size_t c = 0; c < sizeof kWriters / sizeof kWriters[0]; ++c) slots.push_back({1, s, c});
  }

  std::printf("label\ttask\tset\tcontender\tround\tns_per_item\n");
  std::mt19937_64 order(kSeed + 99);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(slots.begin(), slots.end(), order);
    for (const Slot& slot : slots) {
      const bool read = slot.task == 0;
      const int repeats = read ? textRepeats[slot.set] : valueRepeats[slot.set];
      const size_t items = read ? texts[slot.set].size() : values[slot.set].values.size();
      uint64_t sum = 0;
      const double start = bench::NowNanoseconds();
      for (int r = 0; r < repeats; ++r) {
        sum += read ? kReaders[slot.contender].run(texts[slot.set]) : kWriters[slot.contender].run(values[slot.set]);
      }
      const double elapsed = bench::NowNanoseconds() - start;
      gSink = gSink + sum;
      std::printf("%s\t%s\t%s\t%s\t%d\t%.3f\n", label.c_str(), read ? "read" : "write",
                  read ? texts[slot.set].name.c_str() : values[slot.set].name.c_str(),
                  read ? kReaders[slot.contender].name : kWriters[slot.contender].name, round,
                  elapsed / (static_cast<double>(repeats) * static_cast<double>(items)));
    }
    std::fflush(stdout);
  }
  return 0;
}
