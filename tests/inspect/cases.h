// The cases the comparisons with MPFR run on: the patterns where rounding
// changes its mind (zero, the subnormal edge, one, the largest finite value),
// random finite patterns, random decimal texts in two spellings (the plain
// one MPFR reads and a dressed one in the library's grammar), decimals nudged
// far out in their digits, and a pool of threads to run them on.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "inspect.h"

namespace cases {

constexpr inspect::FormatId kAllFormats[] = {inspect::FormatId::kBinary16, inspect::FormatId::kBfloat16,
                                             inspect::FormatId::kBinary32, inspect::FormatId::kBinary64,
                                             inspect::FormatId::kX87,      inspect::FormatId::kBinary128};
constexpr inspect::Rounding kAllDirections[] = {inspect::Rounding::kNearestEven, inspect::Rounding::kNearestAway,
                                                inspect::Rounding::kTowardZero, inspect::Rounding::kUp,
                                                inspect::Rounding::kDown};

// The flags as four letters, "xuo-": inexact, underflow, overflow, invalid.
std::string FlagsText(const inspect::Flags& flags);

// Non-negative finite patterns of a format worth checking at: +0, the two
// smallest subnormals, the largest subnormal, the smallest normal and the
// one above it, the neighbours of 1, the two largest finite values, and a
// few fixed normal ones. Every one is built by the reference.
std::vector<inspect::Pattern> BoundaryPatterns(inspect::FormatId id);

// The pattern with its sign bit flipped.
inspect::Pattern Negated(inspect::FormatId id, inspect::Pattern pattern);

// The exact values of the boundary patterns and the midpoints above them,
// each also nudged by one unit in its 800th digit and in digits past its own
// last one (so that a reader that stops looking early gets it wrong); for
// the largest finite value the midpoint is the overflow threshold. All are
// non-negative, in MPFR's syntax (which the library's grammar includes).
std::vector<std::string> BoundaryTexts(inspect::FormatId id);

// A uniformly random finite canonical pattern, either sign.
inspect::Pattern RandomFinite(inspect::FormatId id, std::mt19937_64& random);

// d + delta * 10^(exponent - position + 1): d with its digits padded out to
// `position` significant digits and the last one moved by delta (+1 or -1).
// Example: {false, "15", 0}, 4, -1 -> {false, "1499", 0}.
inspect::Decimal Nudge(const inspect::Decimal& d, int position, int delta);

bool SameDecimal(const inspect::Decimal& a, const inspect::Decimal& b);

// What is wrong with `shortest` as the shortest decimal of the finite
// pattern p, or "" if nothing: it must read back (nearest-even, by MPFR), no
// decimal with fewer digits may, and of the decimals of its length that do,
// it must be the nearest (of two equally near, the one with the even last
// digit). Zero is "0".
std::string ShortestFault(inspect::FormatId id, inspect::Pattern p, const inspect::Decimal& shortest);

// A decimal text as its parts: [-]integer.fraction e exponent.
struct DecimalShape {
  bool negative = false;
  std::string integer;   // may be empty or have leading zeros
  std::string fraction;  // may be empty
  int64_t exponent = 0;
};

// Random digits: mostly up to 20, now and then up to 40 or up to 800, split
// anywhere by the point; the exponent puts the leading digit at a decimal
// place between lowPlace and highPlace.
DecimalShape RandomShape(std::mt19937_64& random, int64_t lowPlace, int64_t highPlace);

// "-12.5e-3": the spelling MPFR reads (an empty part written as "0").
std::string PlainText(const DecimalShape& shape);

// The same number as a user might type it, dressed by the bits of `dress`:
// white space before and after, '+', ".5" and "5." forms, the exponent letter
// E/e/D/d, an exponent sign and leading zeros in the exponent.
// Example: {false, "5", "", 3}, all bits -> " \t+5.D+0003 ".
std::string DressedText(const DecimalShape& shape, uint32_t dress);

// Decimal places a format's values span, a few places wider on each side.
// Example: binary64 -> -327 and 311 (its values lie within 10^-324 .. 10^309).
int64_t LowestPlace(inspect::FormatId id);
int64_t HighestPlace(inspect::FormatId id);

// Collects the failures of a parallel run: the first few in full, and a count.
class Mismatches {
 public:
  void Add(const std::string& message);
  uint64_t count() const { return count_.load(); }
  std::string Report() const;  // "N mismatches; first: ..."

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> first_;
  std::atomic<uint64_t> count_{0};
};

// The threads the sweeps below use: every hardware thread, or at most
// QUENVAR_TEST_THREADS when that is set (a shared machine's long sweeps).
unsigned TestThreads();

// Calls body(i) for every i below count on all hardware threads, in chunks.
void ParallelFor(uint64_t count, const std::function<void(uint64_t)>& body);

// Calls body(begin, end) on consecutive ranges covering [0, count), one
// range at a time per thread; for sweeps that keep state across a range.
void ParallelRanges(uint64_t count, uint64_t rangeSize, const std::function<void(uint64_t, uint64_t)>& body);

}  // namespace cases
