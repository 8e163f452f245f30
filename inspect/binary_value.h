// Inside the library: a binary value of any size, the one rounding that
// turns it into a format's pattern, and the packing and unpacking of the
// fields. Every reading (decimal, hex float) and every conversion between
// formats ends in RoundBinaryValue, so the rules of rounding, gradual
// underflow, overflow and the flags live there only.
#pragma once

#include <cstdint>

#include "inspect.h"
#include "wide_uint.h"

namespace inspect {

// value = (-1)^negative * (significand + f) * 2^exponent, where f = 0 when
// sticky is false and 0 < f < 1 when it is true: a value cut short, with the
// bits below the significand summed up in one flag.
struct BinaryValue {
  bool negative = false;
  UInt128 significand;
  int64_t exponent = 0;
  bool sticky = false;
};

// Whether dropping bits rounds the kept value up by one in direction
// rounding: roundBit is the first bit dropped, rest says whether any bit
// (or sticky fraction) below it is set, odd is the kept value's last bit.
// In bit operations and not branches: the round bit is as good as random.
// Example: nearest-even, round bit 1, rest 0, odd 0 -> 0 (a tie stays even).
inline uint64_t RoundsUp(Rounding rounding, uint64_t roundBit, uint64_t rest, uint64_t odd, bool negative) {
  const uint64_t inexact = roundBit | rest;
  const uint64_t positive = negative ? 0 : 1;
  switch (rounding) {
    case Rounding::kNearestEven: return roundBit & (rest | odd);
    case Rounding::kNearestAway: return roundBit;
    case Rounding::kTowardZero: return 0;
    case Rounding::kUp: return inexact & positive;
    case Rounding::kDown: return inexact & (positive ^ 1);
  }
  return 0;
}

// Rounds value to format in direction rounding: gradual underflow, overflow
// to infinity or to the largest finite value as the direction says, and the
// flags (tininess after rounding, unbounded exponent). A zero significand
// (sticky false) gives a zero of value's sign.
// Needs |exponent| < 2^61, and, when sticky is set, at least one bit of the
// significand below the rounding position (a significand of precision + 2
// bits or more always has one).
// Example: binary32, significand 0x1999999999999999A (0.1 * 2^68), exponent
// -68, sticky, nearest-even -> 0x3DCCCCCD, inexact.
Pattern RoundBinaryValue(const Format& format, const BinaryValue& value, Rounding rounding, Flags* flags);

// RoundBinaryValue for the case nearly every reading ends in, on one word: a
// format of at most 64 bits with an implicit leading bit, and a value whose
// leading bit has weight 2^lead with emin <= lead < emax, so that it rounds
// to a normal number with no underflow and, carry or not, no overflow.
// value = (word + f) * 2^(lead + 1 - BitLength(word)), f as for BinaryValue;
// word needs precision + 2 bits or more (the round bit and one below it).
// Adding the kept bits, leading one included, to (biased exponent - 1) at the
// fraction's place lets a carry out of the significand step the exponent.
// Example: binary64, word 0x8000000000000400, lead 0, no sticky,
// nearest-even -> 0x3FF0000000000000 (a tie, kept even), inexact.
inline Pattern RoundNormalWord(const Format& format, bool negative, uint64_t word, bool sticky, int64_t lead,
                               Rounding rounding, Flags* flags) {
  const int drop = 64 - CountLeadingZeros(word) - format.precision;
  const uint64_t kept = word >> drop;
  const uint64_t roundBit = (word >> (drop - 1)) & 1;
  const uint64_t rest = ((word & ((uint64_t{1} << (drop - 1)) - 1)) != 0 || sticky) ? 1 : 0;
  const uint64_t up = RoundsUp(rounding, roundBit, rest, kept & 1, negative);
  const uint64_t biased = static_cast<uint64_t>(lead + FormatBias(format));
  const uint64_t sign = static_cast<uint64_t>(negative) << (FormatWidthBits(format) - 1);
  Pattern pattern;
  pattern.low = sign | (((biased - 1) << FormatFractionBits(format)) + kept + up);
  if (flags != nullptr) {
    *flags = Flags();
    flags->inexact = (roundBit | rest) != 0;
  }
  return pattern;
}

// The finite value a pattern spells: false for infinities and NaNs (x87:
// also pseudo-infinities and pseudo-NaNs). The x87 significand is taken as
// stored, so unnormals and pseudo-denormals get the value their bits spell; a
// biased exponent of 0 scales like 1, as for every subnormal.
// Example: binary32 0x3FC00000 -> significand 0xC00000, exponent -23.
bool DecodeFinite(const Format& format, Pattern pattern, BinaryValue* value);

// Patterns of the special values.
Pattern PackZero(const Format& format, bool negative);
Pattern PackInfinity(const Format& format, bool negative);
Pattern PackLargestFinite(const Format& format, bool negative);
// A NaN with the given payload (cut to the bits below the quiet bit); a
// signalling NaN with a zero payload gets payload 1, so that it stays a NaN.
// Example: binary32, quiet, payload 0 -> 0x7FC00000.
Pattern PackNaN(const Format& format, bool negative, bool quiet, UInt128 payload);

// The bits of a NaN's payload: the fraction without its quiet bit.
inline int PayloadBits(const Format& format) { return FormatFractionBits(format) - 1; }

inline UInt128 ToWide(Pattern pattern) { return {pattern.high, pattern.low}; }
inline Pattern ToPattern(UInt128 value) {
  Pattern pattern;
  pattern.high = value.high;
  pattern.low = value.low;
  return pattern;
}

}  // namespace inspect
