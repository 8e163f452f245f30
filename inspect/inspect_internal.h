// The library's inner stages, for the white-box tests that hold them to
// their contracts one by one: the big integer, the fast and wide paths of
// decimal reading and the exact shortest-digit writer. Nothing outside inspect/ but
// those tests includes it.
#pragma once

#include "big_int.h"
#include "decimal_fast.h"
#include "decimal_wide.h"
#include "decimal_text_shortest.h"
