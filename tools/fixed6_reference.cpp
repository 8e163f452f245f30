// The exact expansion comes from printf; the roundings are done on its digits.
#include "fixed6_reference.h"

#include <cstdio>
#include <cstring>

#include "bit_casts.h"

namespace {

constexpr int kFractionBits64 = 52;
constexpr int kExponentMask64 = 0x7FF;
constexpr int kExponentShift64 = 1075;  // bias 1023 + 52 fraction bits
constexpr uint64_t kFractionMask64 = (uint64_t{1} << kFractionBits64) - 1;
constexpr uint64_t kQuietBit64 = uint64_t{1} << (kFractionBits64 - 1);
constexpr uint64_t kSignBit64 = uint64_t{1} << 63;

constexpr int kFractionBits32 = 23;
constexpr uint32_t kExponentMask32 = 0xFF;
constexpr uint32_t kFractionMask32 = (uint32_t{1} << kFractionBits32) - 1;
constexpr uint32_t kQuietBit32 = uint32_t{1} << (kFractionBits32 - 1);
constexpr uint32_t kSignBit32 = uint32_t{1} << 31;

constexpr int kSignificantDigits = 17;
constexpr int kDecimals = 6;

// A binary64 has at most 309 integer digits and at most 1074 fraction digits
// (every one is a multiple of 2^-1074 = 5^1074 / 10^1074); add the point, a
// spare leading slot for a rounding carry, and the terminator.
constexpr int kExpansionSize = 1 + 309 + 1 + 1074 + 1 + 8;

void CopyWord(const char* word, char* out) { std::memcpy(out, word, std::strlen(word) + 1); }

// Adds one unit at digits[at], carrying left; digits[0] is a spare '0' so the
// carry always stops.
void IncrementAt(char* digits, int at) {
  while (digits[at] == '9') digits[at--] = '0';
  ++digits[at];
}

int TrailingZeroBits(uint64_t v) {
  int count = 0;
  while ((v & 1) == 0) {
    v >>= 1;
    ++count;
  }
  return count;
}

}  // namespace

bool ReferencePrintsExactDigits() {
  static const char kTwoToMinus149[] =
      "0.00000000000000000000000000000000000000000000140129846432481707092372958328991613128026194187651577"
      "175706828388979108268586060148663818836212158203125";
  const uint64_t bits = uint64_t{0x36A} << kFractionBits64;  // 2^-149
  char text[kExpansionSize];
  std::snprintf(text, sizeof text, "%.149f", DoubleOfBits(bits));
  return std::strcmp(text, kTwoToMinus149) == 0;
}

void ReferenceFixed6Double(uint64_t bits, char* out) {
  const bool negative = (bits & kSignBit64) != 0;
  const int exponent = static_cast<int>((bits >> kFractionBits64) & kExponentMask64);
  const uint64_t fraction = bits & kFractionMask64;

  if (exponent == kExponentMask64) {
    if (fraction == 0) return CopyWord(negative ? "-1.#INF00" : "1.#INF00", out);
    if (negative && fraction == kQuietBit64) return CopyWord("-1.#IND00", out);
    return CopyWord(negative ? "-1.#QNAN0" : "1.#QNAN0", out);
  }
  if (exponent == 0 && fraction == 0) return CopyWord("0.000000", out);

  // The magnitude is significand * 2^(exponent - 1075) (denormals: exponent
  // 1), so it has exactly 1075 - exponent - (trailing zero bits) decimals;
  // asking for that many, and never fewer than the seven the last rounding
  // looks at, prints it exactly without a run of useless zeros.
  const uint64_t significand = exponent == 0 ? fraction : fraction | (kFractionMask64 + 1);
  const int binaryExponent = (exponent == 0 ? 1 : exponent) - kExponentShift64;
  int decimals = -(binaryExponent + TrailingZeroBits(significand));
  if (decimals < kDecimals + 1) decimals = kDecimals + 1;

  char expansion[kExpansionSize];
  std::snprintf(expansion, sizeof expansion, "%.*f", decimals, DoubleOfBits(bits & ~kSignBit64));

  // Lay the digits out without the point, behind a spare '0' for a carry.
  char digits[kExpansionSize];
  digits[0] = '0';
  int count = 1;
  int point = -1;
  for (const char* p = expansion; *p != '\0'; ++p) {
    if (*p == '.') {
      point = count;
    } else {
      digits[count++] = *p;
    }
  }
  digits[count] = '\0';

  // 17 significant digits, ties away from zero: the 18th digit alone decides,
  // since a 5 there means at least half a unit whatever follows.
  int lead = 1;
  while (digits[lead] == '0') ++lead;
  const int last = lead + kSignificantDigits - 1;
  if (last + 1 < count) {
    const bool up = digits[last + 1] >= '5';
    for (int i = last + 1; i < count; ++i) digits[i] = '0';
    if (up) IncrementAt(digits, last);
  }
  // Six decimals of that 17-digit decimal, again ties away from zero.
  if (digits[point + kDecimals] >= '5') IncrementAt(digits, point + kDecimals - 1);

  char* o = out;
  if (negative) *o++ = '-';
  int first = 0;
  while (first < point - 1 && digits[first] == '0') ++first;
  for (int i = first; i < point; ++i) *o++ = digits[i];
  *o++ = '.';
  for (int i = point; i < point + kDecimals; ++i) *o++ = digits[i];
  *o = '\0';
}

void ReferenceFixed6Single(uint32_t bits, char* out) {
  const bool negative = (bits & kSignBit32) != 0;
  const uint32_t exponent = (bits >> kFractionBits32) & kExponentMask32;
  const uint32_t fraction = bits & kFractionMask32;
  if (exponent == kExponentMask32) {
    if (fraction == 0) return CopyWord(negative ? "-1.#INF00" : "1.#INF00", out);
    // Widening quiets a signalling NaN, whose fraction then keeps another bit
    // beside the quiet one: only FFC00000 ends up with the quiet bit alone.
    if (negative && fraction == kQuietBit32) return CopyWord("-1.#IND00", out);
    return CopyWord(negative ? "-1.#QNAN0" : "1.#QNAN0", out);
  }
  // The hardware's widening of a finite single is exact on every build.
  ReferenceFixed6Double(WidenWithHardware(bits), out);
}

void ReferenceHex32(uint32_t value, char* out) {
  std::snprintf(out, kReferenceHex32Size, "%08lX", static_cast<unsigned long>(value));
}

void ReferenceDec32(uint32_t value, char* out) {
  std::snprintf(out, kReferenceDec32Size, "%lu", static_cast<unsigned long>(value));
}
