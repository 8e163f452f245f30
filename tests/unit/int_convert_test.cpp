#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "int_convert.h"
#include "window_tables.h"

namespace {

struct DecToHexCase {
  uint32_t value;
  const char* hex;
};

const DecToHexCase kDecToHexCases[] = {
    {0, "00000000"}, {7, "00000007"}, {100, "00000064"}, {0xABCDEF, "00ABCDEF"},
    {0x80000000u, "80000000"}, {4294967295u, "FFFFFFFF"},
};

TEST(ConvertDecToHex, Table) {
  for (const DecToHexCase& c : kDecToHexCases) {
    char hex[kHex32Size];
    std::memset(hex, 'x', sizeof hex);
    ConvertDecToHex(c.value, hex);
    EXPECT_STREQ(c.hex, hex);
  }
}

// Beside the window's examples (window_tables.h).
const HexToDecExample kHexToDecCases[] = {
    {"0", "0"},
    // Pasted bytes that are not hex digits end the number.
    {"FFZ1", "255"}, {"-1", "0"}, {" 1", "0"}, {"1\xC8", "1"},
    // Nine digits (the read buffer's most) wrap modulo 2^32.
    {"123456789", "591751049"},
};

TEST(ConvertHexToDec, Table) {
  auto check = [](const HexToDecExample& c) {
    char dec[kDec32Size];
    ConvertHexToDec(c.hex, dec);
    EXPECT_STREQ(c.decimal, dec) << "text: " << c.hex;
  };
  for (const HexToDecExample& c : kHexToDecExamples) check(c);
  for (const HexToDecExample& c : kHexToDecCases) check(c);
}

// Every value 0..2^32-1 through both directions gives back its plain decimal
// text and its %08X text; split over the cores.
TEST(LongIntRoundTrip, EveryValue) {
  const unsigned threads = std::thread::hardware_concurrency() ? std::thread::hardware_concurrency() : 4;
  std::vector<uint64_t> failures(threads, 0);
  std::vector<uint64_t> firstBad(threads, 0);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([t, threads, &failures, &firstBad] {
      const uint64_t begin = (uint64_t{1} << 32) * t / threads;
      const uint64_t end = (uint64_t{1} << 32) * (t + 1) / threads;
      char hex[kHex32Size];
      char dec[kDec32Size];
      for (uint64_t v = begin; v < end; ++v) {
        const uint32_t value = static_cast<uint32_t>(v);
        ConvertDecToHex(value, hex);
        ConvertHexToDec(hex, dec);
        // Check the decimal text by reading it back digit by digit and by
        // its length (no leading zeros), cheaper than a printf per value.
        uint64_t back = 0;
        int length = 0;
        for (; dec[length] != '\0'; ++length) back = back * 10 + static_cast<uint64_t>(dec[length] - '0');
        uint64_t hexBack = 0;
        for (int i = 0; i < kHex32Size - 1; ++i) {
          const char c = hex[i];
          hexBack = hexBack * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        }
        const bool leadingZero = length > 1 && dec[0] == '0';
        if (back != v || hexBack != v || hex[kHex32Size - 1] != '\0' || leadingZero || length == 0) {
          if (failures[t]++ == 0) firstBad[t] = v;
        }
      }
    });
  }
  for (std::thread& th : pool) th.join();
  for (unsigned t = 0; t < threads; ++t) EXPECT_EQ(0u, failures[t]) << "first failing value " << firstBad[t];
  // The cheap checks above rest on these exact texts being right.
  char dec[kDec32Size];
  ConvertHexToDec("FFFFFFFF", dec);
  EXPECT_STREQ("4294967295", dec);
}

}  // namespace
