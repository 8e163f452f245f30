// Inside the library: the steps of the shortest-digit writer (ShortestValue
// in inspect.h) that the tests check on their own. One algorithm for every
// format: the rounding interval of a value, divided by a power of ten held
// as a truncated power of five, with exact integers only where the error
// bound of that power leaves a decision open. docs/shortest.md derives it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "inspect.h"

#include "wide_uint.h"

namespace inspect {

// What dividing a value by a power of ten cut below its integer part.
enum class Cut { kNone, kBelowHalf, kHalf, kAboveHalf };

// The rounding interval of m * 2^e and its middle divided by 10^scale, each
// cut to its integer part: low = (4m - 2) * 2^(e - 2) / 10^scale, or
// (4m - 1) * ... when narrowBelow (the gap below a power of two is half the
// one above), value = 4m * ..., high = (4m + 2) * .... For the bounds only
// whether they are integers; for the value what was cut.
// Example: m = 1, e = 0 (the value 1), scale 0 -> low 0 (0.5, not exact),
// value 1 (no cut), high 1 (1.5, not exact).
// Int is UInt128, or on the one-word path (significands below 2^53, every
// format up to binary64, whose integers all fit a word) uint64_t, or
// uint32_t for binary32 and narrower.
template <typename Int>
struct ScaledIntervalOf {
  Int low{}, value{}, high{};
  bool lowExact = false, highExact = false;
  Cut valueCut = Cut::kNone;
};
using ScaledInterval = ScaledIntervalOf<UInt128>;

// The fast way, by a power of five cut to 128 or 192 bits: false (and *out
// unusable) where that power's error could change an answer. m below 2^113,
// |scale| <= 4995 and within two of floor(e * log10(2)), the interval's integers below 2^122.
bool ScaleByPowersOfFive(UInt128 m, int64_t e, bool narrowBelow, int64_t scale, ScaledInterval* out);

// The same by exact integers: always decided, many times slower.
ScaledInterval ScaleExactly(UInt128 m, int64_t e, bool narrowBelow, int64_t scale);

// Room for the digits of any format's shortest value: binary128 needs 36;
// and for what FindShortest writes before them.
constexpr int kShortestDigitsCapacity = 48;
constexpr int kShortestTextCapacity = kShortestDigitsCapacity + 2;

// What FindShortest found besides the digits it wrote.
struct ShortestDigits {
  bool negative;
  size_t count;      // digits, trailing zeros dropped
  int64_t exponent;  // the decimal exponent of the first digit
};

// The digits of the shortest value of a finite pattern written into text
// (room for kShortestTextCapacity bytes) after one byte left for the sign
// of a negative value and one left free: out->count digits at text + 2
// for a negative value, text + 1 else. The free byte lets a caller put the
// first digit before a point without moving the rest. False (nothing
// written) for an infinity or a NaN. ShortestValue and ShortestScientific
// present it.
// Example: binary32 0xBDCCCCCD -> "??1" (? not written), negative, count 1,
// exponent -1.
bool FindShortest(const Format& format, Pattern pattern, char* text, ShortestDigits* out);

}  // namespace inspect
