// Start-up of the targets that check against the six-decimal reference: the
// reference means something only where the C library prints exact digits,
// so a target refuses to run anywhere else.
#include <cstdio>
#include <cstdlib>

#include "fixed6_reference.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!ReferencePrintsExactDigits()) {
    std::fprintf(stderr, "the C library does not print exact digits; the reference is void\n");
    std::abort();
  }
  return 0;
}
