// The seeded generator of the tests, the tools and the soak: SplitMix64, so
// that one number names a whole run and every build draws the same values.
#pragma once

#include <cstdint>

struct SplitMix64 {
  uint64_t state;

  // Example: SplitMix64{0}.Next() -> 0xE220A8397B1DCDAF.
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // 0 <= result < n, for n > 0. Example: Below(6) of a fresh SplitMix64{0}
  // -> 0xE220A8397B1DCDAF % 6 = 1.
  uint64_t Below(uint64_t n) { return Next() % n; }
};
