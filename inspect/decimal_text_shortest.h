// The exact shortest-digit writer behind ShortestValue, for every format.
// ShortestValue hands binary32 and binary64 to the standard library's
// writer instead; the tests hold the two against each other.
#pragma once

#include "inspect.h"

namespace inspect {

// The shortest decimal that reads back (nearest-even) to a finite pattern,
// the nearest of that length, the even last digit on a tie: the same
// contract as ShortestValue, by exact interval arithmetic for any format.
// Empty digits for an infinity or a NaN.
// Example: binary16 0x7BFF (65504) -> "65504", exponent 4.
Decimal ShortestValueByIntervals(const Format& format, Pattern pattern);

}  // namespace inspect
