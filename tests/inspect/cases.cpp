/*
 * Builds test inputs for number formats, judges shortest decimals, and spreads sweeps over
 * threads, with mpfr_reference supplying the patterns and exact values. Boundary patterns come
 * first; their exact values and midpoints become texts, which Nudge then moves by one unit far out
 * in the digits. Random cases take the caller's generator, so a seed fixes the sequence as long as
 * the draws keep their order. A DecimalShape is spelled either plainly or dressed, and both
 * spellings mean the same number. Parallel bodies can share one Mismatches, whose report is
 * complete once the sweep has returned.
 */
#include "cases.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "mpfr_reference.h"

namespace cases {

using inspect::Decimal;
using inspect::FormatId;
using inspect::Pattern;
using inspect::Rounding;

namespace {

// The exponent bias, 2^(exponentBits - 1) - 1: 11 exponent bits give 1023.
int Bias(FormatId id) { return (1 << (mpfr_reference::LayoutOf(id).exponentBits - 1)) - 1; }

Pattern Read(FormatId id, const std::string& text) {
  return mpfr_reference::ReadText(text, id, Rounding::kNearestEven).pattern;
}

}  // namespace

std::string FlagsText(const inspect::Flags& f) {
  return std::string(f.inexact ? "x" : "-") + (f.underflow ? "u" : "-") + (f.overflow ? "o" : "-") +
         (f.invalid ? "i" : "-");
}

std::vector<Pattern> BoundaryPatterns(FormatId id) {
  const int bias = Bias(id);
  const Pattern zero{};
  const Pattern one = Read(id, "1");
  const Pattern minNormal = Read(id, "0x1p" + std::to_string(1 - bias));
  // Far beyond every format's range, so it rounds to infinity, and one step down from there is the
  // largest finite value.
  const Pattern infinity = Read(id, "1e99999999999");
  const Pattern largest = mpfr_reference::NextDown(id, infinity);
  const Pattern smallest = mpfr_reference::NextUp(id, zero);
  return {
      zero,
      smallest,
      mpfr_reference::NextUp(id, smallest),
      mpfr_reference::NextDown(id, minNormal),
      minNormal,
      mpfr_reference::NextUp(id, minNormal),
      mpfr_reference::NextDown(id, one),
      one,
      mpfr_reference::NextUp(id, one),
      Read(id, "0.1"),
      Read(id, "3.141592653589793238462643383279502884197"),
      Read(id, "1e4"),   // an integer with trailing zero bits
      Read(id, "65504"), // binary16's largest: an ordinary value elsewhere
      mpfr_reference::NextDown(id, largest),
      largest,
  };
}

std::vector<std::string> BoundaryTexts(FormatId id) {
  std::vector<std::string> texts;
  for (const Pattern& p : BoundaryPatterns(id)) {
    const Decimal exact = mpfr_reference::Exact(id, p);
    std::vector<Decimal> points = {mpfr_reference::MidpointAbove(id, p)};
    // Zero is left out because Nudge cannot borrow from a number without a non-zero digit. Its
    // midpoint above is non-zero and stays in.
    if (exact.digits != "0") points.push_back(exact);
    for (const Decimal& point : points) {
      texts.push_back(mpfr_reference::DecimalText(point));
      // One digit past the point's own last, and at least 801: a 20-digit point is nudged at 800,
      // 801 and 1101, an 11529-digit one at 800, 11530 and 11830.
      const int past = std::max<int>(801, static_cast<int>(point.digits.size()) + 1);
      for (int position : {800, past, past + 300}) {
        for (int delta : {+1, -1}) texts.push_back(mpfr_reference::DecimalText(Nudge(point, position, delta)));
      }
    }
  }
  return texts;
}

Pattern Negated(FormatId id, Pattern pattern) {
  const int signBit = mpfr_reference::LayoutOf(id).widthBits - 1;
  // The sign is the top bit of the width, so it falls in the high word for formats wider than 64
  // bits: bit 127 of binary128 is bit 63 of high.
  if (signBit >= 64) {
    pattern.high ^= uint64_t{1} << (signBit - 64);
  } else {
    pattern.low ^= uint64_t{1} << signBit;
  }
  return pattern;
}

// Draws raw bits, cuts them to the format's width and draws again until the pattern is finite.
// Retrying, rather than patching the exponent, keeps the finite patterns equally likely.
Pattern RandomFinite(FormatId id, std::mt19937_64& random) {
  const mpfr_reference::Layout& l = mpfr_reference::LayoutOf(id);
  for (;;) {
    Pattern p{random(), random()};
    if (l.widthBits <= 64) {
      p.high = 0;
      // A width of exactly 64 needs no mask, and shifting a 64-bit one by 64 would be undefined.
      if (l.widthBits < 64) p.low &= (uint64_t{1} << l.widthBits) - 1;
    } else if (l.widthBits < 128) {
      p.high &= (uint64_t{1} << (l.widthBits - 64)) - 1;
    }
    if (l.explicitIntegerBit) {
      // The integer bit follows the exponent in every canonical pattern.
      const bool normal = (p.high & 0x7FFF) != 0;
      p.low = normal ? (p.low | (uint64_t{1} << 63)) : (p.low & ~(uint64_t{1} << 63));
    }
    if (mpfr_reference::IsFinite(id, p)) return p;
  }
}

// Works on the magnitude and leaves the sign alone. The position counts from 1, and a delta of -1
// needs a non-zero digit at or before it, or the borrow would run off the front.
Decimal Nudge(const Decimal& d, int position, int delta) {
  Decimal out = d;
  if (out.digits.size() < static_cast<size_t>(position)) out.digits.resize(static_cast<size_t>(position), '0');
  int i = position - 1;
  if (delta > 0) {
    while (i >= 0 && out.digits[static_cast<size_t>(i)] == '9') out.digits[static_cast<size_t>(i--)] = '0';
    // The carry ran through every digit: "999" at position 3 becomes "000", then "1000" with the
    // exponent one higher, and is trimmed to "1".
    if (i < 0) {
      out.digits.insert(out.digits.begin(), '1');
      ++out.exponent;
    } else {
      ++out.digits[static_cast<size_t>(i)];
    }
  } else {
    while (out.digits[static_cast<size_t>(i)] == '0') out.digits[static_cast<size_t>(i--)] = '9';
    --out.digits[static_cast<size_t>(i)];
    // A borrow that empties the first digit lowers the exponent: "1" at position 3 goes from "100"
    // to "099", then to "99" one place down.
    if (out.digits[0] == '0' && out.digits.size() > 1) {
      out.digits.erase(out.digits.begin());
      --out.exponent;
    }
  }
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

// Compares spelling, not value: "10" and "1" with equal exponents are the same number but differ
// here, so callers strip trailing zeros first.
bool SameDecimal(const Decimal& a, const Decimal& b) {
  return a.negative == b.negative && a.digits == b.digits && a.exponent == b.exponent;
}

namespace {

// The exponent belongs to the first digit, so dropping zeros at the end leaves it unchanged. A
// lone "0" is kept.
Decimal WithoutTrailingZeros(Decimal d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

bool ReadsBackTo(FormatId id, const Decimal& d, Pattern p) {
  return mpfr_reference::ReadText(mpfr_reference::DecimalText(d), id, Rounding::kNearestEven).pattern == p;
}

}  // namespace

std::string ShortestFault(FormatId id, Pattern p, const Decimal& shortest) {
  const Decimal exact = mpfr_reference::Exact(id, p);
  if (exact.digits == "0") return SameDecimal(shortest, exact) ? "" : "zero is not \"0\"";
  if (!ReadsBackTo(id, shortest, p)) return "does not read back";
  const int length = static_cast<int>(shortest.digits.size());
  if (length > 1) {
    // The values that read back form an interval around p's: if any shorter
    // decimal were in it, so would be one of these two next to p's value.
    for (Rounding r : {Rounding::kDown, Rounding::kUp}) {
      if (ReadsBackTo(id, mpfr_reference::Rounded(id, p, length - 1, r), p)) return "a shorter text reads back";
    }
  }
  // The neighbours of p's value at this length; they coincide when the value fits exactly. As
  // `shortest` has already read back, at least one of them must too. For binary64's smallest
  // subnormal, 4.94...e-324, one digit gives 4e-324 and 5e-324; both read back and 5e-324 is
  // nearer.
  const Decimal below = WithoutTrailingZeros(mpfr_reference::Rounded(id, p, length, Rounding::kDown));
  const Decimal above = WithoutTrailingZeros(mpfr_reference::Rounded(id, p, length, Rounding::kUp));
  const bool belowFits = ReadsBackTo(id, below, p), aboveFits = ReadsBackTo(id, above, p);
  if (belowFits && aboveFits) {
    // Both of its length read back: the nearer, and of two equally near the
    // one with the even last digit, which is the nearest-even rounding.
    const Decimal nearest = WithoutTrailingZeros(mpfr_reference::Rounded(id, p, length, Rounding::kNearestEven));
    if (SameDecimal(shortest, nearest)) return "";
    return "not the nearest of its length (" + mpfr_reference::DecimalText(nearest) + ")";
  }
  const Decimal& only = belowFits ? below : above;
  if (SameDecimal(shortest, only)) return "";
  return "not the only one of its length that reads back (" + mpfr_reference::DecimalText(only) + ")";
}

DecimalShape RandomShape(std::mt19937_64& random, int64_t lowPlace, int64_t highPlace) {
  const int kind = static_cast<int>(random() % 16);
  // Of 16 kinds, one allows up to 800 digits, two up to 40 and the other 13 up to 20.
  const int maxDigits = kind == 0 ? 800 : kind < 3 ? 40 : 20;
  const int count = 1 + static_cast<int>(random() % static_cast<uint64_t>(maxDigits));
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  if (random() % 4 == 0) digits[0] = static_cast<char>('1' + random() % 9);  // keep the length significant
  if (random() % 8 == 0) digits.insert(0, std::string(1 + random() % 6, '0'));
  // The point may fall before the first digit or after the last, so either part can be empty, but
  // not both.
  const size_t point = random() % (digits.size() + 1);
  DecimalShape shape;
  shape.negative = random() % 2 != 0;
  shape.integer = digits.substr(0, point);
  shape.fraction = digits.substr(point);
  // The first non-zero digit's place without the exponent, then the
  // exponent that moves it to a random place in range.
  const size_t first = digits.find_first_not_of('0');
  // Digits "0012" with the point after one are 0.012: place 1 - 1 - 2 = -2. A target of 3 then
  // needs exponent 5, as 0.012e5 = 1.2e3. All zeros count as place 0.
  const int64_t place = first == std::string::npos ? 0 : static_cast<int64_t>(point) - 1 - static_cast<int64_t>(first);
  // Both ends are included; highPlace must not be below lowPlace.
  const int64_t target = lowPlace + static_cast<int64_t>(random() % static_cast<uint64_t>(highPlace - lowPlace + 1));
  shape.exponent = target - place;
  return shape;
}

std::string PlainText(const DecimalShape& shape) {
  std::string text = shape.negative ? "-" : "";
  text += shape.integer.empty() ? "0" : shape.integer;
  if (!shape.fraction.empty()) text += "." + shape.fraction;
  return text + "e" + std::to_string(shape.exponent);
}

// The low eight bits switch the options on, and the bits above them pick the white space and the
// exponent letter.
std::string DressedText(const DecimalShape& shape, uint32_t dress) {
  static const char kSpaces[] = " \t\n\v\f\r";
  static const char kLetters[] = "eEdD";
  std::string text;
  if (dress & 1) text += std::string(1, kSpaces[(dress >> 8) % 6]) + kSpaces[(dress >> 11) % 6];
  text += shape.negative ? "-" : (dress & 2) ? "+" : "";
  // The zero may go only when the fraction has digits, since a point needs a digit on at least one
  // side.
  const bool dropZero = (dress & 4) && shape.integer.empty() && !shape.fraction.empty();
  text += dropZero ? "" : shape.integer.empty() ? "0" : shape.integer;
  if (!shape.fraction.empty() || (dress & 8)) text += "." + shape.fraction;
  if (shape.exponent != 0 || (dress & 16)) {
    text += kLetters[(dress >> 14) % 4];
    if (shape.exponent >= 0 && (dress & 32)) text += "+";
    if (shape.exponent < 0) text += "-";
    if (dress & 64) text += "000";
    // Negated as unsigned, so even the lowest int64_t has a magnitude; the minus sign is already
    // written.
    const uint64_t magnitude = shape.exponent < 0 ? 0 - static_cast<uint64_t>(shape.exponent)
                                                  : static_cast<uint64_t>(shape.exponent);
    text += std::to_string(magnitude);
  }
  if (dress & 128) text += std::string(1, kSpaces[(dress >> 17) % 6]);
  return text;
}

int64_t LowestPlace(FormatId id) {
  // The factor 30103 / 100000 stands for log10(2). For binary64, 2 - 1023 - 53 = -1074 gives -323,
  // and the margin makes it -327.
  const mpfr_reference::Layout& l = mpfr_reference::LayoutOf(id);
  // log10 of the smallest subnormal 2^(2 - bias - p), cut to an integer, less a margin.
  return (2 - Bias(id) - l.precision) * 30103 / 100000 - 4;
}

// Uses 2^(bias + 1), just above the largest finite value: for binary64, 1024 gives 308, plus 3 is
// 311.
int64_t HighestPlace(FormatId id) { return (Bias(id) + 1) * 30103 / 100000 + 3; }

void Mismatches::Add(const std::string& message) {
  // Counts every failure but keeps ten messages; later ones return before taking the lock, so a
  // sweep with many failures is not serialized.
  if (++count_ > 10) return;
  std::lock_guard<std::mutex> lock(mutex_);
  first_.push_back(message);
}

std::string Mismatches::Report() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text = std::to_string(count_.load()) + " mismatches";
  for (const std::string& m : first_) text += "\n  " + m;
  return text;
}

unsigned TestThreads() {
  // hardware_concurrency may return 0 when the number is unknown, hence at least one thread.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  if (const char* cap = std::getenv("QUENVAR_TEST_THREADS")) {
    const unsigned long wanted = std::strtoul(cap, nullptr, 10);
    // The variable can only lower the number; 0 or text that is not a number parses as 0 and is
    // ignored.
    if (wanted > 0 && wanted < threads) threads = static_cast<unsigned>(wanted);
  }
  return threads;
}

// Threads claim ranges from a shared counter, so a slow range does not hold up the others. The
// body runs concurrently and must not throw, since an exception leaving a thread ends the program.
// rangeSize must be above 0, or the counter never advances.
void ParallelRanges(uint64_t count, uint64_t rangeSize, const std::function<void(uint64_t, uint64_t)>& body) {
  std::atomic<uint64_t> next{0};
  const unsigned threads = TestThreads();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // Each fetch_add hands out a distinct start, and the last range is cut short: 100 in steps
      // of 16 ends with [96, 100).
      for (uint64_t begin; (begin = next.fetch_add(rangeSize)) < count;) body(begin, std::min(count, begin + rangeSize));
    });
  }
  // The workers hold references to `next` and `body`, so they must finish before this returns.
  for (std::thread& thread : pool) thread.join();
}

void ParallelFor(uint64_t count, const std::function<void(uint64_t)>& body) {
  // Claiming 16 indices at a time touches the shared counter less often; indices run in order only
  // within a chunk.
  ParallelRanges(count, 16, [&](uint64_t begin, uint64_t end) {
    for (uint64_t i = begin; i < end; ++i) body(i);
  });
}

}  // namespace cases
