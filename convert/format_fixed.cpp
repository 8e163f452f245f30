// FormatFixed6: a binary64 as decimal text with six decimals, exact for every
// value. No floating-point operation happens here: the i686 build keeps
// doubles on the x87 stack, and its texts must match every other build's.
#include "float_convert.h"

#include <cassert>

#include "big_integer.h"
#include "decimal_digits.h"
#include "decimal_exact.h"
#include "ieee_bits.h"
#include "logarithms.h"
#include "pow5_table.h"

using numeric::FloorLog10Pow2;
using numeric::FloorLog2Pow5;
using numeric::kPow5LastExactExponent;
using numeric::kPow5MinExponent;
using numeric::kPow5Top64;

namespace {

constexpr int kSignificantDigits = 17;
constexpr int kFractionDigits = 6;

// Below 2^-24 (about 5.96e-8) even the 17-digit rounding cannot reach 5e-7,
// the half unit of the sixth decimal, so those magnitudes write as zero.
constexpr int kSmallestScaledBinaryExponent = -24;
// Up to 2^56 (and a part of [2^56, 2^57)) the value stays below 10^17, so its
// 17th significant digit sits at 10^0 or lower and one 64x64 product scales it.
constexpr int kLargestScaledBinaryExponent = 56;

constexpr uint64_t kPowersOf10[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};
// 10^19 is the largest power of ten below 2^64: a uint64_t has at most 20 digits.
constexpr int kMaxDecimalLength = sizeof kPowersOf10 / sizeof kPowersOf10[0];
constexpr uint64_t kSeventeenDigitLimit = kPowersOf10[kSignificantDigits];

// 5^q for the scalings 10^q of the fast path, q at most 24, from the shared
// table (exact up to q = 27); the bounds: docs/engine.md.
constexpr int kLargestPowerOf5 = 24;
static_assert(kLargestPowerOf5 <= kPow5LastExactExponent, "the table holds these powers exactly");
constexpr uint64_t PowerOf5(int q) { return kPow5Top64[q - kPow5MinExponent] >> (63 - FloorLog2Pow5(q)); }
static_assert(PowerOf5(kLargestPowerOf5) < (uint64_t{1} << 56), "m * 5^q < 2^(53 + 56) fits 128 bits");

// Exact integers of [10^17, 2^1024) in decimal chunks of nine digits, least
// significant first, in the exact stage's storage: at most 309 digits.
constexpr uint32_t kChunkBase = 1000000000;
constexpr int kChunkDigits = 9;
static_assert((309 + kChunkDigits - 1) / kChunkDigits <= kExactLimbs, "the chunks fit");
// A chunk (< 2^30) times 2^29 plus a carry stays below 2^60; the factor stays
// below the base, so the carry out of a chunk is one chunk.
constexpr int kChunkShiftStep = 29;
static_assert((uint64_t{1} << kChunkShiftStep) <= kChunkBase, "the carry out of a chunk is one chunk");

// The texts that stand in for the digits of infinities and NaNs.
constexpr char kInfinityWord[] = "1#INF";
constexpr char kIndefiniteWord[] = "1#IND";
constexpr char kQuietNanWord[] = "1#QNAN";

constexpr uint32_t kPairBase = 100;

static_assert(-kSmallestScaledBinaryExponent <= numeric::kFloorLog10Pow2Range &&
                  kDoubleExponentBias <= numeric::kFloorLog10Pow2Range,
              "FloorLog10Pow2 is exact for every scaled exponent");
static_assert(kSignificantDigits - 1 - FloorLog10Pow2(kSmallestScaledBinaryExponent) == kLargestPowerOf5,
              "the smallest scaled value needs the largest power of 5");

int DecimalLength(uint64_t value) {
  int length = 1;
  while (length < kMaxDecimalLength && value >= kPowersOf10[length]) ++length;
  return length;
}

// Writes 0 <= pair < 100 as two digits just before cursor; returns the new start.
char* WritePairBefore(uint32_t pair, char* cursor) {
  assert(pair < kPairBase);
  cursor -= 2;
  cursor[0] = numeric::kDigitPairs[2 * pair];
  cursor[1] = numeric::kDigitPairs[2 * pair + 1];
  return cursor;
}

// Writes the digits of value so that they end just before end; returns how
// many. Zero gives "0". Splitting into blocks of 8 digits (below 10^8 < 2^32)
// keeps the digit loop in 32 bits, which the i686 build divides without a
// helper call.
int WriteDigitsBackward(uint64_t value, char* end) {
  constexpr int kBlockDigits = 8;
  constexpr uint64_t kBlockBase = kPowersOf10[kBlockDigits];
  char* cursor = end;
  while (value >= kBlockBase) {
    uint32_t block = static_cast<uint32_t>(value % kBlockBase);
    value /= kBlockBase;
    for (int pair = 0; pair < kBlockDigits / 2; ++pair) {
      cursor = WritePairBefore(block % kPairBase, cursor);
      block /= kPairBase;
    }
  }
  uint32_t rest = static_cast<uint32_t>(value);
  while (rest >= kPairBase) {
    cursor = WritePairBefore(rest % kPairBase, cursor);
    rest /= kPairBase;
  }
  if (rest >= 10) {
    cursor = WritePairBefore(rest, cursor);
  } else {
    *--cursor = static_cast<char>('0' + rest);
  }
  return static_cast<int>(end - cursor);
}

// Writes the number millionths * 10^trailingZeros / 10^6: the integer part
// without leading zeros ("0" if none), '.', six decimals.
void WriteMillionths(bool negative, uint64_t millionths, int trailingZeros, char* out) {
  // Room in front for 18 digits (a carry to 10^17), or one digit and six
  // padding zeros; behind, for at most 298 zeros (DBL_MAX: 292 integer places
  // past its 17th digit and six decimals).
  constexpr int kFront = kSignificantDigits + 2;
  constexpr int kMostTrailingZeros = 298;
  static_assert(kFront + kMostTrailingZeros < kFixed6Size, "the digits fit the buffer");
  assert(trailingZeros >= 0 && trailingZeros <= kMostTrailingZeros);
  assert(millionths <= kSeventeenDigitLimit);
  char digits[kFixed6Size];
  char* const digitsEnd = digits + kFront;
  // Below one the six decimals need leading zeros, and the integer part a
  // "0": lay them down first and let the digits cover them.
  constexpr int kShortestLength = kFractionDigits + 1;
  for (int i = 1; i <= kShortestLength; ++i) digitsEnd[-i] = '0';
  const int written = WriteDigitsBackward(millionths, digitsEnd);
  for (int i = 0; i < trailingZeros; ++i) digitsEnd[i] = '0';
  int length = written + trailingZeros;
  if (length < kShortestLength) length = kShortestLength;
  const char* const first = digitsEnd + trailingZeros - length;
  const int integerDigits = length - kFractionDigits;

  char* cursor = out;
  if (negative) *cursor++ = '-';
  for (int i = 0; i < integerDigits; ++i) *cursor++ = first[i];
  *cursor++ = '.';
  for (int i = integerDigits; i < length; ++i) *cursor++ = first[i];
  *cursor = '\0';
  assert(cursor < out + kFixed6Size);
}

// "-" if negative, the word's first character, '.', the rest of the word, and
// '0's until six characters follow the point: "1#QNAN" -> "1.#QNAN0".
void WriteNonFiniteWord(bool negative, const char* word, char* out) {
  char* cursor = out;
  if (negative) *cursor++ = '-';
  *cursor++ = word[0];
  *cursor++ = '.';
  int afterPoint = 0;
  for (const char* rest = word + 1; *rest != '\0'; ++rest, ++afterPoint) *cursor++ = *rest;
  for (; afterPoint < kFractionDigits; ++afterPoint) *cursor++ = '0';
  *cursor = '\0';
}

struct ScaledValue {
  uint64_t truncated;  // floor(v * 10^q)
  uint64_t rounded;    // v * 10^q rounded to an integer, ties away from zero
};

// v = mantissa * 2^exponent times 10^q = mantissa * 5^q * 2^(exponent + q).
// Callers keep the result below 10^18, so after the shift it fits 64 bits.
ScaledValue ScaleByPowerOf10(uint64_t mantissa, int exponent, int q) {
  assert(q >= 0 && q <= kLargestPowerOf5);
  const UInt128 product = Multiply64x64(mantissa, PowerOf5(q));
  const int shift = exponent + q;
  ScaledValue scaled;
  if (shift >= 0) {
    // An integer already: the product is below 2^64 >> shift.
    scaled.truncated = product.low << shift;
    scaled.rounded = scaled.truncated;
    return scaled;
  }
  // -shift = 36 - b + k, at most 52 (at b = -24): both word shifts below stay in range.
  constexpr int kWordBits = 64;
  const int dropped = -shift;
  assert(dropped >= 1 && dropped < kWordBits);
  scaled.truncated = (product.low >> dropped) | (product.high << (kWordBits - dropped));
  // Adding half of the dropped unit rounds an exact half upward, away from zero.
  const uint64_t half = uint64_t{1} << (dropped - 1);
  const uint64_t low = product.low + half;
  const uint64_t high = product.high + (low < half ? 1 : 0);
  scaled.rounded = (low >> dropped) | (high << (kWordBits - dropped));
  return scaled;
}

// For v = mantissa * 2^exponent >= 10^17 (exponent > 0): its 17 leading
// digits rounded, ties away from zero, and the place of the 17th digit.
// Returns that place, p >= 1; *rounded may become 10^17 on a carry.
int RoundLargeToSeventeenDigits(uint64_t mantissa, int exponent, uint64_t* rounded) {
  ExactInteger chunks;
  chunks.push_back(static_cast<numeric::Limb>(mantissa % kChunkBase));
  if (mantissa >= kChunkBase) chunks.push_back(static_cast<numeric::Limb>(mantissa / kChunkBase));
  // Multiply by 2^exponent exactly, up to 29 bits a pass.
  for (; exponent > 0; exponent -= kChunkShiftStep) {
    const int step = exponent < kChunkShiftStep ? exponent : kChunkShiftStep;
    numeric::MultiplyAddChained<1, kChunkBase>(&chunks, numeric::Limb{1} << step, 0);
  }

  // The 18 leading digits: the top chunk (t digits), then as many of the
  // next chunks' leading digits as make 18; v >= 10^17 has that many. A
  // chunk is below 2^32: dividing it as one keeps the i686 build off the
  // runtime's 64-bit division.
  constexpr int kLeadingDigits = kSignificantDigits + 1;
  const int top = static_cast<int>(chunks.size()) - 1;
  const int topDigits = DecimalLength(chunks.limb[top]);
  uint64_t leading = chunks.limb[top];
  for (int have = topDigits, i = top - 1; have < kLeadingDigits; --i) {
    assert(i >= 0);
    const int take = kLeadingDigits - have < kChunkDigits ? kLeadingDigits - have : kChunkDigits;
    const uint32_t unit = static_cast<uint32_t>(kPowersOf10[kChunkDigits - take]);
    leading = leading * kPowersOf10[take] + static_cast<uint32_t>(chunks.limb[i]) / unit;
    have += take;
  }
  // Ties go away from zero, so the 18th digit alone decides: 5 or more rounds
  // up, whatever follows it. That also settles values exactly on a midpoint.
  *rounded = (leading + 5) / 10;  // drop the 18th digit, rounding half up
  return topDigits + kChunkDigits * top - kSignificantDigits;
}

}  // namespace

// Six decimals after the 17-digit rounding, both roundings ties away from
// zero; out holds kFixed6Size bytes. Example: 0x3EA0C6F7A0B5ED8E
// (5.0000000000000008e-7) -> "0.000001"; -DBL_MAX -> 317 characters.
void FormatFixed6(double value, char* out) {
  // Step 1: take the value apart.
  const uint64_t bits = DoubleToBits(value);
  const bool negative = (bits & kDoubleSignBit) != 0;
  const uint64_t fraction = bits & kDoubleFractionMask;
  const int biasedExponent = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask);

  if (biasedExponent == static_cast<int>(kDoubleExponentMask)) {
    const char* word = kQuietNanWord;
    if (fraction == 0) {
      word = kInfinityWord;
    } else if (negative && fraction == kDoubleQuietBit) {
      word = kIndefiniteWord;
    }
    WriteNonFiniteWord(negative, word, out);
    return;
  }
  if (biasedExponent == 0 && fraction == 0) {
    WriteMillionths(false, 0, 0, out);  // no sign on -0.0
    return;
  }
  // Denormals all lie far below 2^-24.
  const int binaryExponent = biasedExponent - kDoubleExponentBias;  // floor(log2 v) for normals
  if (biasedExponent == 0 || binaryExponent < kSmallestScaledBinaryExponent) {
    WriteMillionths(negative, 0, 0, out);
    return;
  }
  const uint64_t mantissa = fraction | (uint64_t{1} << kDoubleFractionBits);
  const int exponent = binaryExponent - kDoubleFractionBits;  // v = mantissa * 2^exponent

  // Step 2: round the magnitude to 17 significant digits, rounded * 10^place.
  uint64_t rounded = 0;
  int place = 0;
  bool large = binaryExponent > kLargestScaledBinaryExponent;
  if (!large) {
    // 10^k <= 2^b <= v < 2^(b+1) < 10^(k+2): the 17th digit is at k - 16 or
    // one place higher, which shows as a scaled value of 18 digits.
    const int k = FloorLog10Pow2(binaryExponent);
    int q = kSignificantDigits - 1 - k;
    ScaledValue scaled = ScaleByPowerOf10(mantissa, exponent, q);
    if (scaled.truncated >= kSeventeenDigitLimit) {
      if (q == 0) {
        large = true;  // v >= 10^17
      } else {
        --q;
        scaled = ScaleByPowerOf10(mantissa, exponent, q);
      }
    }
    rounded = scaled.rounded;
    place = -q;
  }
  if (large) place = RoundLargeToSeventeenDigits(mantissa, exponent, &rounded);

  // Step 3: round to millionths, again ties away from zero. From 10^-6 up the
  // 17 digits are already whole millionths and only gain zeros.
  if (place < -kFractionDigits) {
    const int droppedDigits = -kFractionDigits - place;  // 1..18
    const uint64_t unit = kPowersOf10[droppedDigits];
    WriteMillionths(negative, (rounded + unit / 2) / unit, 0, out);
  } else {
    WriteMillionths(negative, rounded, place + kFractionDigits, out);
  }
}
