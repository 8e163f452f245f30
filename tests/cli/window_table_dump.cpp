// Prints the window's own table of conversions, one per line, for the
// command line's tests to check --window against:
//   real<TAB>text<TAB>single<TAB>double
//   single<TAB>pattern<TAB>text
//   decfield<TAB>text in hex bytes<TAB>value  (the platform's readings)
//   hexdec<TAB>hex text<TAB>decimal
#include <cstdio>
#include <string>

#include "dialog_integer.h"
#include "window_tables.h"

int main() {
  for (const RealToHexExample& e : kRealToHexExamples) {
    // The table leaves the one long text to its user to build.
    std::string text = e.text != nullptr ? e.text : std::string(41, '9');
    std::printf("real\t%s\t%s\t%s\n", text.c_str(), e.single, e.doubleHex);
  }
  for (const HexToRealExample& e : kHexToRealExamples) std::printf("single\t%s\t%s\n", e.pattern, e.text);
  // These texts hold white space, so they go out as their bytes in hex.
  for (const DecimalFieldReading& e : kDecimalFieldReadings) {
    std::printf("decfield\t");
    for (const char* p = e.text; *p != '\0'; ++p) std::printf("%02X", static_cast<unsigned char>(*p));
    std::printf("\t%u\n", static_cast<unsigned>(e.value));
  }
  for (const HexToDecExample& e : kHexToDecExamples) std::printf("hexdec\t%s\t%s\n", e.hex, e.decimal);
  return 0;
}
