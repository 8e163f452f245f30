// Reads its argument into binary32 and prints the shortest text that reads
// back to the same pattern, then the engine's single pattern of the same text.
// Example: shortest 0.1 -> "0.1 3DCCCCCD".
#include <cstdio>

#include "float_convert.h"
#include "inspect.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const inspect::Format& single = inspect::GetFormat(inspect::FormatId::kBinary32);
  inspect::ReadResult read = inspect::ReadNumber(argv[1], single, inspect::Rounding::kNearestEven);
  if (read.error != inspect::ReadError::kNone) return 1;
  char singleHex[kSingleHexSize];
  char doubleHex[kDoubleHexSize];
  ConvertRealToHex(argv[1], singleHex, doubleHex);
  std::string text = inspect::ToPlain(inspect::ShortestValue(single, read.pattern)) + ' ' + singleHex + '\n';
  return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 3 : 0;
}
