// The floor under the command line's batch: the library's exact reading of
// each text into binary32 and binary64, alone, the lines already in memory.
// No I/O and no record: what is left of quenvar-cli's time beyond this is its
// own. Prints the fastest of five passes.
//
//   bench_cli_read FILE
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "inspect.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const inspect::Format& single = inspect::GetFormat(inspect::FormatId::kBinary32);
  const inspect::Format& dbl = inspect::GetFormat(inspect::FormatId::kBinary64);

  uint64_t checksum = 0;  // keeps the work from being optimized away
  double best = 1e30;
  for (int pass = 0; pass < 5; ++pass) {
    auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) {
      inspect::ParsedText parsed = inspect::ParseNumberText(line);
      inspect::Flags flags;
      checksum += inspect::RoundNumberText(parsed.number, single, inspect::Rounding::kNearestEven, &flags).low;
      checksum += inspect::RoundNumberText(parsed.number, dbl, inspect::Rounding::kNearestEven, &flags).low;
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%.3f %llu\n", best, static_cast<unsigned long long>(checksum));
  return 0;
}
