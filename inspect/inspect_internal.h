// The library's inner stages, for the white-box tests that hold them to
// their contracts one by one: the big integer, the powers in decimal chunks, the binary value and its
// rounding, the fast and wide paths of decimal reading and the shortest
// writer's division of the interval. Nothing outside inspect/ but those tests
// (and the shortest writer's reference among them) includes it.
#pragma once

#include "big_int.h"
#include "binary_value.h"
#include "decimal_fast.h"
#include "decimal_powers.h"
#include "decimal_wide.h"
#include "shortest.h"
