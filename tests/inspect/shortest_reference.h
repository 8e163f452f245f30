// The test reference for ShortestValue: the same contract (the shortest
// decimal that reads back nearest-even, the nearest of that length, the
// even last digit on a tie), by exact interval arithmetic for any format.
#pragma once

#include "inspect.h"

namespace shortest_reference {

// Empty digits for an infinity or a NaN.
// Example: binary16 0x7BFF (65504) -> "655", exponent 4.
inspect::Decimal ShortestByIntervals(const inspect::Format& format, inspect::Pattern pattern);

}  // namespace shortest_reference
