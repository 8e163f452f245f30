// The whole record's speed: the corpus's texts as quenvar-cli's TSV records
// with every field, into all six IEEE formats (-t all) beside the default
// two (-t single,double), on one thread, in one process. The two writers
// take turns round by round, so a slow spell of the machine falls on both;
// each line's time in the first is its fastest over the rounds.
//
//   quenvar_bench_record [--corpus DIR] [--lines N] [--rounds N]
//
// Prints both writers' median time a line, their ratio (target: at most 3),
// and the slowest lines of -t all (target: none above 5 ms). A benchmark,
// not a test: it exits 1 only when it has nothing to measure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "record.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMostRatio = 3.0;
constexpr double kMostLineMs = 5.0;

// The last white-space separated word of every line of every *.txt below dir.
std::vector<std::string> CorpusTexts(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, failure))
    if (entry.path().extension() == ".txt" && entry.path().filename() != "LICENSE") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      const size_t end = line.find_last_not_of(" \t\r");
      if (end == std::string::npos) continue;
      const size_t start = line.find_last_of(" \t", end);
      texts.push_back(line.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1));
    }
  }
  return texts;
}

cli::RecordOptions Options(const std::vector<inspect::FormatId>& targets) {
  cli::RecordOptions options;
  options.output = cli::OutputFormat::kTsv;
  for (inspect::FormatId id : targets) options.targets.push_back(&inspect::GetFormat(id));
  return options;
}

// One pass of writer over texts; lineNs gets each line's time where given.
// The output is cleared at every line, as the program writes it out.
double Pass(cli::RecordWriter& writer, const std::vector<std::string>& texts, std::vector<double>* lineNs,
            size_t* bytes) {
  std::string out;
  *bytes = 0;
  const Clock::time_point start = Clock::now();
  for (size_t i = 0; i < texts.size(); ++i) {
    const Clock::time_point before = lineNs != nullptr ? Clock::now() : start;
    out.clear();
    writer.Append(i + 1, texts[i], &out);
    *bytes += out.size();
    if (lineNs != nullptr)
      (*lineNs)[i] = std::min((*lineNs)[i], std::chrono::duration<double, std::nano>(Clock::now() - before).count());
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus = "tests/data";
  size_t lines = 100000;
  int rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--corpus") {
      corpus = argv[i + 1];
    } else if (option == "--lines") {
      lines = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (option == "--rounds") {
      rounds = std::max(1, std::atoi(argv[i + 1]));
    } else {
      std::fprintf(stderr, "usage: quenvar_bench_record [--corpus DIR] [--lines N] [--rounds N]\n");
      return 1;
    }
  }
  const std::vector<std::string> all = CorpusTexts(corpus);
  if (all.empty() || lines == 0) {
    std::fprintf(stderr, "quenvar_bench_record: no corpus texts under %s\n", corpus.c_str());
    return 1;
  }
  // Lines spread evenly over the whole corpus, every file's kind of text.
  std::vector<std::string> texts;
  const size_t count = std::min(lines, all.size());
  for (size_t i = 0; i < count; ++i) texts.push_back(all[i * all.size() / count]);

  using inspect::FormatId;
  cli::RecordWriter six(Options({FormatId::kBinary16, FormatId::kBfloat16, FormatId::kBinary32, FormatId::kBinary64,
                                 FormatId::kX87, FormatId::kBinary128}));
  cli::RecordWriter two(Options({FormatId::kBinary32, FormatId::kBinary64}));
  std::vector<double> lineNs(texts.size(), 1e300);
  std::vector<double> sixNs, twoNs, ratios;
  size_t sixBytes = 0, twoBytes = 0;
  for (int r = 0; r < rounds; ++r) {
    const double a = Pass(six, texts, &lineNs, &sixBytes);
    const double b = Pass(two, texts, nullptr, &twoBytes);
    sixNs.push_back(a / texts.size());
    twoNs.push_back(b / texts.size());
    ratios.push_back(a / b);
  }
  const double ratio = Median(ratios);
  std::printf("record: %zu corpus lines, %d rounds, one thread, TSV with every field\n", texts.size(), rounds);
  std::printf("  -t all            %10.2f us a line (median), %zu bytes a pass\n", Median(sixNs) / 1000, sixBytes);
  std::printf("  -t single,double  %10.2f us a line (median), %zu bytes a pass\n", Median(twoNs) / 1000, twoBytes);
  std::printf("  ratio             %10.2f (target at most %.0f: %s)\n", ratio, kMostRatio,
              ratio <= kMostRatio ? "met" : "missed");
  std::vector<size_t> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return lineNs[x] > lineNs[y]; });
  const double slowestMs = lineNs[order[0]] / 1e6;
  size_t over = 0;
  for (double ns : lineNs) over += ns / 1e6 > kMostLineMs ? 1 : 0;
  std::printf("  slowest line      %10.3f ms (target at most %.0f ms: %s; %zu lines over)\n", slowestMs, kMostLineMs,
              slowestMs <= kMostLineMs ? "met" : "missed", over);
  for (size_t k = 0; k < std::min<size_t>(5, order.size()); ++k) {
    const std::string& text = texts[order[k]];
    std::printf("    %8.3f ms  %s\n", lineNs[order[k]] / 1e6,
                (text.size() <= 60 ? text : text.substr(0, 57) + "...").c_str());
  }
  return 0;
}
