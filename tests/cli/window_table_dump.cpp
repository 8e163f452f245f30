// Prints the window's own table of conversions, one per line, for the
// command line's tests to check --window against:
//   real<TAB>text<TAB>single<TAB>double
//   single<TAB>pattern<TAB>text
#include <cstdio>
#include <string>

#include "window_tables.h"

int main() {
  for (const RealToHexExample& e : kRealToHexExamples) {
    // The table leaves the one long text to its user to build.
    std::string text = e.text != nullptr ? e.text : std::string(41, '9');
    std::printf("real\t%s\t%s\t%s\n", text.c_str(), e.single, e.doubleHex);
  }
  for (const HexToRealExample& e : kHexToRealExamples) std::printf("single\t%s\t%s\n", e.pattern, e.text);
  return 0;
}
