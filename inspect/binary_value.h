// Inside the library: a binary value of any size, the one rounding that
// turns it into a format's pattern, and the packing and unpacking of the
// fields. Every reading (decimal, hex float) and every conversion between
// formats ends in RoundBinaryValue, so the rules of rounding, gradual
// underflow, overflow and the flags live there only.
#pragma once

#include <cstdint>

#include "inspect.h"
#include "rounding.h"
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

// Rounds value to format in direction rounding: gradual underflow, overflow
// to infinity or to the largest finite value as the direction says, and the
// flags (tininess after rounding, unbounded exponent). A zero significand
// (sticky false) gives a zero of value's sign (+0 where the format has no
// -0). The format's description decides the rest: overflow into a format
// without infinities gives its NaN unless saturate is set or it has no NaN
// (then the largest finite value), and a result the format cannot hold (a
// zero or a negative value in float8_e8m0fnu) gives its NaN with invalid.
// Needs |exponent| < 2^61, and, when sticky is set, at least one bit of the
// significand below the rounding position (a significand of precision + 2
// bits or more always has one).
// Example: binary32, significand 0x1999999999999999A (0.1 * 2^68), exponent
// -68, sticky, nearest-even -> 0x3DCCCCCD, inexact.
Pattern RoundBinaryValue(const Format& format, const BinaryValue& value, Rounding rounding, Flags* flags,
                         bool saturate = false);

// RoundBinaryValue for the case nearly every reading ends in, on one word: a
// format of at most 64 bits with an implicit leading bit and a sign, and a value whose
// leading bit has weight 2^lead with emin <= lead < emax, so that it rounds
// to a normal number with no underflow and, carry or not, no overflow.
// value = (word + f) * 2^(lead + 1 - BitLength(word)), f as for BinaryValue;
// word needs precision + 2 bits or more (the round bit and one below it).
// A carry out of the significand steps the exponent (docs/numeric.md).
// Example: binary64, word 0x8000000000000400, lead 0, no sticky,
// nearest-even -> 0x3FF0000000000000 (a tie, kept even), inexact.
// RoundNormalWordInLine is the same, kept in line wherever it is called (but
// in a build for size): for a caller whose every call is on its hot path.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(__OPTIMIZE_SIZE__)
__attribute__((always_inline))
#endif
inline Pattern RoundNormalWordInLine(const Format& format, bool negative, uint64_t word, bool sticky, int64_t lead,
                                     Rounding rounding, Flags* flags) {
  const int drop = 64 - CountLeadingZeros(word) - format.precision;
  const numeric::Rounded<uint64_t> rounded = numeric::RoundWord(word, drop, sticky, rounding, negative);
  const uint64_t sign = static_cast<uint64_t>(negative) << (FormatWidthBits(format) - format.padBits - 1);
  const uint64_t magnitude = numeric::JoinMagnitude(true, static_cast<int>(lead), static_cast<int>(FormatBias(format)),
                                                    FormatFractionBits(format), rounded.kept);
  Pattern pattern;
  pattern.low = (sign | magnitude) << format.padBits;
  if (flags != nullptr) {
    *flags = Flags();
    flags->inexact = rounded.inexact;
  }
  return pattern;
}
inline Pattern RoundNormalWord(const Format& format, bool negative, uint64_t word, bool sticky, int64_t lead,
                               Rounding rounding, Flags* flags) {
  return RoundNormalWordInLine(format, negative, word, sticky, lead, rounding, flags);
}

// RoundNormalWord for the formats of two words with a sign, infinities,
// IEEE NaNs and an exponent in the high word (x87, binary128): value =
// (significand + f) * 2^(lead - 127), f as for BinaryValue, the
// significand's top bit at bit 127, emin <= lead < emax. The kept bits (64
// for x87, 113 for binary128) are packed as there; x87 keeps its integer bit.
// Example: x87, significand 2^127 + 2^63 (a tie), lead 0, nearest-even ->
// 3FFF 8000000000000000, inexact.
inline Pattern RoundNormalWide(const Format& format, bool negative, UInt128 significand, bool sticky, int64_t lead,
                               Rounding rounding, Flags* flags) {
  const int drop = 128 - format.precision;  // 64 for x87, 15 for binary128
  const uint64_t keptHigh = drop == 64 ? 0 : significand.high >> drop;
  const uint64_t keptLow = drop == 64 ? significand.high : (significand.high << (64 - drop)) | (significand.low >> drop);
  const uint64_t roundBit = (significand.low >> (drop - 1)) & 1;
  const uint64_t rest = ((significand.low & ((uint64_t{1} << (drop - 1)) - 1)) != 0 || sticky) ? 1 : 0;
  const uint64_t up = RoundsUp(rounding, roundBit, rest, keptLow & 1, negative);
  const uint64_t sign = static_cast<uint64_t>(negative) << (FormatWidthBits(format) - 65);
  const uint64_t low = keptLow + up;
  const uint64_t carry = low < keptLow ? 1 : 0;
  Pattern pattern;
  if (format.explicitIntegerBit) {
    // The high word is the exponent alone, its "hidden bit" the integer bit
    // (1, or 2 after a carry, which leaves the low word's 2^63 to set again).
    pattern.low = low | (carry << 63);
    pattern.high = sign | numeric::JoinMagnitude<uint64_t>(true, static_cast<int>(lead), FormatBias(format), 0,
                                                           1 + carry);
  } else {
    pattern.low = low;
    pattern.high = sign | numeric::JoinMagnitude<uint64_t>(true, static_cast<int>(lead), FormatBias(format),
                                                           FormatFractionBits(format) - 64, keptHigh + carry);
  }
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

// Whether the pattern without its pad bits spells no finite value: an
// infinity or a NaN (for x87 any pattern of the top exponent field).
bool IsSpecial(const Format& format, UInt128 bits);

// The largest finite magnitude: the pattern of the largest finite value
// without its sign (x87: without its integer bit). float8_e4m3fn 0x7E.
UInt128 LargestMagnitude(const Format& format);

// Patterns of the special values, for a format that has them (a zero with
// its sign where the format has -0, else +0).
Pattern PackZero(const Format& format, bool negative);
Pattern PackInfinity(const Format& format, bool negative);
Pattern PackLargestFinite(const Format& format, bool negative);
// A NaN with the given payload (cut to the bits below the quiet bit); a
// signalling NaN with a zero payload gets payload 1, so that it stays a NaN.
// A format with one NaN pattern gets that one (with the sign where both
// signs are NaN). Example: binary32, quiet, payload 0 -> 0x7FC00000.
Pattern PackNaN(const Format& format, bool negative, bool quiet, UInt128 payload);

// What a NaN, an infinity and a zero become in a format, with the flags that
// raises added to *raised: no pattern (noEncoding, invalid) for a NaN where
// there is no NaN; for an infinity, the largest finite value of its sign when
// saturating (invalid where there is no infinity), else the infinity, or
// where there is none invalid and the NaN (the largest finite value where
// there is no NaN); for a
// zero where there is none (float8_e8m0fnu), the NaN with invalid.
Pattern NaNInto(const Format& format, bool negative, bool quiet, UInt128 payload, Flags* raised);
Pattern InfinityInto(const Format& format, bool negative, bool saturate, Flags* raised);
Pattern ZeroInto(const Format& format, bool negative, Flags* raised);

// The bits of a NaN's payload: the fraction without its quiet bit; none
// where NaN is one pattern.
inline int PayloadBits(const Format& format) {
  return format.nan == NaNEncoding::kIeee ? FormatFractionBits(format) - 1 : 0;
}

// The format has a negative zero: it has a sign and -0 does not spell NaN.
inline bool HasNegativeZero(const Format& format) {
  return format.hasSign && format.nan != NaNEncoding::kNegativeZero;
}

// The pattern without the zero bits below it (tf32's 13), and back.
inline UInt128 Unpadded(const Format& format, Pattern pattern) {
  return ShiftRight(pattern, format.padBits);
}

}  // namespace inspect
