// Patterns: reading them as hex digits or memory bytes, taking them apart,
// writing them as hex floats, stepping to their neighbours, and converting
// them between formats through the rounding core.
#include <cstddef>

#include "binary_value.h"
#include "hex_text.h"
#include "inspect.h"

namespace inspect {

namespace {

struct FieldBits {
  bool negative;
  uint32_t biased;
  UInt128 stored;  // the stored significand: fraction, and the integer bit for x87
};

int StoredBits(const Format& format) {
  return FormatFractionBits(format) + (format.explicitIntegerBit ? 1 : 0);
}

uint32_t MaxBiased(const Format& format) { return (uint32_t{1} << format.exponentBits) - 1; }

// Where the sign is, or would be: above the exponent field.
int SignBit(const Format& format) { return format.exponentBits + StoredBits(format); }

FieldBits Split(const Format& format, Pattern pattern) {
  const UInt128 bits = Unpadded(format, pattern);
  const int stored = StoredBits(format);
  const int signBit = SignBit(format);
  return {format.hasSign && TestBit(bits, signBit),
          static_cast<uint32_t>(ShiftRight(LowBits(bits, signBit), stored).low), LowBits(bits, stored)};
}

Pattern Join(const Format& format, const FieldBits& fields) {
  UInt128 bits = ShiftLeft(UInt128{0, fields.biased}, StoredBits(format));
  bits = Add(bits, fields.stored);
  if (fields.negative) bits = Add(bits, PowerOfTwo(SignBit(format)));
  return ShiftLeft(bits, format.padBits);
}

// The classes whose neighbours and conversions are those of a NaN: the NaNs,
// and the x87 encodings the hardware refuses as operands (a pseudo-denormal
// is accepted: it has the value its bits spell).
bool BehavesAsNaN(NumberClass numberClass) {
  switch (numberClass) {
    case NumberClass::kQuietNaN:
    case NumberClass::kSignallingNaN:
    case NumberClass::kNaN:
    case NumberClass::kPseudoNaN:
    case NumberClass::kPseudoInfinity:
    case NumberClass::kUnnormal:
      return true;
    default:
      return false;
  }
}

// The magnitudes in order: 0 for zero, 1 for the smallest subnormal, ...,
// the largest finite, then infinity. For the implicit formats it is the
// pattern without its sign; for x87 the integer bit is left out of the count
// (a pseudo-denormal lands where the normal of the same value is).
UInt128 MagnitudeIndex(const Format& format, const FieldBits& fields) {
  const int fractionBits = FormatFractionBits(format);
  // A pseudo-denormal scales like the smallest normals, whose exponent field is 1.
  const bool pseudoDenormal = format.explicitIntegerBit && fields.biased == 0 && TestBit(fields.stored, fractionBits);
  const uint32_t biased = pseudoDenormal ? 1 : fields.biased;
  return Add(ShiftLeft(UInt128{0, biased}, fractionBits), LowBits(fields.stored, fractionBits));
}

FieldBits FromMagnitudeIndex(const Format& format, bool negative, UInt128 index) {
  const int fractionBits = FormatFractionBits(format);
  FieldBits fields{negative, static_cast<uint32_t>(ShiftRight(index, fractionBits).low), LowBits(index, fractionBits)};
  if (format.explicitIntegerBit && fields.biased != 0) fields.stored = Add(fields.stored, PowerOfTwo(fractionBits));
  return fields;
}

// Skips white space from at; returns the new offset.
size_t SkipSpace(std::string_view text, size_t at) {
  while (at < text.size() && IsSpaceByte(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

int HexAt(std::string_view text, size_t at) {
  return at < text.size() ? HexDigitValue(static_cast<unsigned char>(text[at])) : -1;
}

bool IsSeparator(unsigned char c) { return c == '_' || c == '\'' || IsSpaceByte(c); }

// The length of a C integer literal's suffix at the start of text: "u",
// "l", "ll", "ul", "ull", "lu", "llu" in either case (the two l of "ll"
// alike), or 0. Example: "ULL" -> 3; "lL" -> 1.
size_t CIntegerSuffixLength(std::string_view text) {
  auto is = [&](size_t at, char lower) {
    return at < text.size() && (text[at] == lower || text[at] == lower - 32);
  };
  auto longs = [&](size_t at) -> size_t {
    if (!is(at, 'l')) return 0;
    return at + 1 < text.size() && text[at + 1] == text[at] ? 2 : 1;
  };
  if (is(0, 'u')) return 1 + longs(1);
  const size_t l = longs(0);
  return l == 0 ? 0 : l + (is(l, 'u') ? 1 : 0);
}

PatternResult Failed(ReadError error, size_t stop) {
  PatternResult result;
  result.error = error;
  result.stop = stop;
  return result;
}

// Bits the format does not use: above its width, or in its pad below.
bool HasUnusedBits(const Format& format, UInt128 value) {
  return !IsZero(ShiftRight(value, FormatWidthBits(format))) || !IsZero(LowBits(value, format.padBits));
}

// A digit for every four bits of the width, rounded up: 8 for binary32, 2 for float6_e2m3fn.
int HexDigits(const Format& format) { return (FormatWidthBits(format) + 3) / 4; }

}  // namespace

PatternResult ReadPatternHex(std::string_view text, const Format& format) {
  size_t at = SkipSpace(text, 0);
  if (at == text.size()) return Failed(ReadError::kEmpty, at);
  const bool prefixed =
      at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
  if (prefixed) at += 2;
  if (HexAt(text, at) < 0) return Failed(ReadError::kNotANumber, at);
  const size_t first = at;
  // The run of digits and the separators between them: every digit is
  // counted, so a length error can say how many there are.
  const int maxDigits = HexDigits(format);
  int digits = 0;
  size_t extra = 0;  // the first digit past the format's width
  UInt128 value;
  for (;;) {
    if (digits == maxDigits) extra = at;
    if (digits < maxDigits) value = Add(ShiftLeft(value, 4), UInt128{0, static_cast<uint64_t>(HexAt(text, at))});
    ++digits;
    ++at;
    size_t next = at;
    while (next < text.size() && IsSeparator(static_cast<unsigned char>(text[next]))) ++next;
    if (HexAt(text, next) < 0) break;
    at = next;
  }
  const size_t digitsEnd = at;
  if (prefixed) at += CIntegerSuffixLength(text.substr(at));
  const size_t end = SkipSpace(text, at);
  PatternResult result;
  result.digits = digits;
  if (end != text.size()) {
    // A separator after the last digit is an error at it; anything else at the first byte after the pattern.
    result.error = ReadError::kTrailing;
    result.stop = at < text.size() && !IsSpaceByte(static_cast<unsigned char>(text[at])) ? at : end;
  } else if (digits > maxDigits) {
    result.error = ReadError::kWrongLength;
    result.stop = extra;
  } else if (digits < maxDigits && !prefixed) {
    result.error = ReadError::kWrongLength;
    result.stop = digitsEnd;
  } else if (HasUnusedBits(format, value)) {
    result.error = ReadError::kUnusedBits;
    result.stop = first;
  } else {
    result.pattern = value;
    result.stop = at;
  }
  return result;
}

PatternResult ReadPatternBytes(std::string_view text, const Format& format, bool littleEndian) {
  size_t at = SkipSpace(text, 0);
  if (at == text.size()) return Failed(ReadError::kEmpty, at);
  if (HexAt(text, at) < 0) return Failed(ReadError::kNotANumber, at);
  const size_t first = at;
  UInt128 value;
  PatternResult result;
  size_t extra = 0;  // the first byte past the format's width
  int count = 0;
  while (at < text.size()) {
    const int high = HexAt(text, at);
    if (high < 0) return Failed(ReadError::kTrailing, at);
    const int low = HexAt(text, at + 1);
    if (low < 0) {
      // A digit alone is half a byte, reported where it stands.
      if (at + 1 < text.size() && !IsSpaceByte(static_cast<unsigned char>(text[at + 1])))
        return Failed(ReadError::kTrailing, at + 1);
      result = Failed(ReadError::kWrongLength, at);
      result.digits = 2 * count + 1;
      return result;
    }
    if (count == format.widthBytes) extra = at;
    if (count < format.widthBytes) {
      const UInt128 byte{0, static_cast<uint64_t>(high * 16 + low)};
      value = littleEndian ? Add(value, ShiftLeft(byte, 8 * count)) : Add(ShiftLeft(value, 8), byte);
    }
    ++count;
    at = SkipSpace(text, at + 2);
  }
  result.digits = 2 * count;
  if (count != format.widthBytes) {
    result.error = ReadError::kWrongLength;
    result.stop = count > format.widthBytes ? extra : at;
    return result;
  }
  if (HasUnusedBits(format, value)) {
    result.error = ReadError::kUnusedBits;
    result.stop = first;
    return result;
  }
  result.pattern = value;
  result.stop = at;
  return result;
}

Fields DescribeFields(const Format& format, Pattern pattern) {
  const FieldBits bits = Split(format, pattern);
  const int fractionBits = FormatFractionBits(format);
  const int bias = FormatBias(format);
  // The exponent field of the smallest normals: 1, or 0 where there are no subnormals.
  const uint32_t minBiased = format.hasSubnormals ? 1 : 0;
  Fields fields;
  fields.negative = bits.negative;
  fields.biasedExponent = bits.biased;
  fields.unbiasedExponent = static_cast<int32_t>(bits.biased < minBiased ? minBiased : bits.biased) - bias;
  const UInt128 fraction = LowBits(bits.stored, fractionBits);
  fields.fraction = fraction;
  const bool integerBit =
      format.explicitIntegerBit ? TestBit(bits.stored, fractionBits) : bits.biased >= minBiased;
  fields.significand = integerBit ? Add(fraction, PowerOfTwo(fractionBits)) : fraction;

  const bool top = bits.biased == MaxBiased(format);
  const bool zeroFraction = IsZero(fraction);
  const bool quiet = fractionBits > 0 && TestBit(fraction, fractionBits - 1);  // float8_e8m0fnu has no fraction
  NumberClass numberClass;
  if (format.nan != NaNEncoding::kIeee) {
    // One NaN pattern (or none), no infinity, every other pattern finite.
    numberClass = IsSpecial(format, Unpadded(format, pattern)) ? NumberClass::kNaN
                  : !integerBit                                ? (zeroFraction ? NumberClass::kZero : NumberClass::kSubnormal)
                                                               : NumberClass::kNormal;
  } else if (bits.biased == 0) {
    numberClass = integerBit ? NumberClass::kPseudoDenormal : zeroFraction ? NumberClass::kZero : NumberClass::kSubnormal;
  } else if (top) {
    if (!integerBit) {
      numberClass = zeroFraction ? NumberClass::kPseudoInfinity : NumberClass::kPseudoNaN;
    } else {
      numberClass = zeroFraction ? NumberClass::kInfinity : quiet ? NumberClass::kQuietNaN : NumberClass::kSignallingNaN;
    }
  } else {
    numberClass = integerBit ? NumberClass::kNormal : NumberClass::kUnnormal;
  }
  fields.numberClass = numberClass;
  if (numberClass == NumberClass::kQuietNaN || numberClass == NumberClass::kSignallingNaN ||
      numberClass == NumberClass::kPseudoNaN) {
    fields.payload = LowBits(fraction, fractionBits - 1);
  }
  return fields;
}

std::string HexFloatText(const Format& format, Pattern pattern) {
  const Fields fields = DescribeFields(format, pattern);
  std::string text = fields.negative ? "-" : "";
  switch (fields.numberClass) {
    case NumberClass::kInfinity: return text + "inf";
    case NumberClass::kQuietNaN:
    case NumberClass::kSignallingNaN:
    case NumberClass::kNaN:
    case NumberClass::kPseudoNaN:
    case NumberClass::kPseudoInfinity: return text + "nan";
    default: break;
  }
  const int fractionBits = FormatFractionBits(format);
  const bool zero = fields.numberClass == NumberClass::kZero;
  // The fraction padded on the right to whole hex digits.
  const int digits = (fractionBits + 3) / 4;
  const UInt128 padded = ShiftLeft(fields.fraction, digits * 4 - fractionBits);
  text += "0x";
  text += TestBit(fields.significand, fractionBits) ? '1' : '0';
  int last = digits;
  while (last > 0 && ShiftRight(padded, 4 * (digits - last)).low % 16 == 0) --last;
  if (last > 0) {
    text += '.';
    for (int i = 0; i < last; ++i) text += numeric::HexDigit(ShiftRight(padded, 4 * (digits - 1 - i)).low, false);
  }
  const int32_t exponent = zero ? 0 : fields.unbiasedExponent;
  text += exponent < 0 ? "p-" : "p+";
  text += std::to_string(exponent < 0 ? -static_cast<int64_t>(exponent) : exponent);
  return text;
}

std::string PatternHex(const Format& format, Pattern pattern) {
  const UInt128 bits = pattern;
  std::string text(static_cast<size_t>(HexDigits(format)), '0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[text.size() - 1 - i] = numeric::HexDigit(ShiftRight(bits, static_cast<int>(4 * i)).low, true);
  }
  return text;
}

std::vector<uint8_t> PatternBytes(const Format& format, Pattern pattern, bool littleEndian) {
  const UInt128 bits = pattern;
  std::vector<uint8_t> bytes(static_cast<size_t>(format.widthBytes));
  for (int i = 0; i < format.widthBytes; ++i) {
    const uint8_t byte = static_cast<uint8_t>(ShiftRight(bits, 8 * i).low);
    bytes[static_cast<size_t>(littleEndian ? i : format.widthBytes - 1 - i)] = byte;
  }
  return bytes;
}

namespace {

// One step toward +infinity (up) or -infinity: on the counted magnitudes,
// away from zero or toward it.
Pattern Step(const Format& format, Pattern pattern, bool up) {
  const NumberClass numberClass = DescribeFields(format, pattern).numberClass;
  if (BehavesAsNaN(numberClass)) return pattern;
  const FieldBits bits = Split(format, pattern);
  const UInt128 index = MagnitudeIndex(format, bits);
  const UInt128 one{0, 1};
  if (format.hasSubnormals && IsZero(index)) {  // either zero steps to the smallest subnormal of the direction
    return format.hasSign || up ? Join(format, FromMagnitudeIndex(format, !up, one)) : pattern;
  }
  if (up != bits.negative) {  // away from zero
    if (numberClass == NumberClass::kInfinity) return pattern;
    if (index == LargestMagnitude(format)) return format.hasInfinity ? PackInfinity(format, bits.negative) : pattern;
    return Join(format, FromMagnitudeIndex(format, bits.negative, Add(index, one)));
  }
  if (IsZero(index)) return pattern;  // float8_e8m0fnu's smallest: nothing below it
  const UInt128 next = Subtract(index, one);
  return Join(format, FromMagnitudeIndex(format, bits.negative && (HasNegativeZero(format) || !IsZero(next)), next));
}

}  // namespace

Pattern NextUp(const Format& format, Pattern pattern) { return Step(format, pattern, true); }

Pattern NextDown(const Format& format, Pattern pattern) { return Step(format, pattern, false); }

int32_t UlpExponent(const Format& format, Pattern pattern) {
  return DescribeFields(format, pattern).unbiasedExponent - FormatFractionBits(format);
}

Pattern ConvertPattern(const Format& from, Pattern pattern, const Format& to, Rounding rounding, Flags* flags,
                       bool saturate) {
  Flags raised;
  const Fields fields = DescribeFields(from, pattern);
  Pattern result;
  switch (fields.numberClass) {
    case NumberClass::kInfinity:
      result = InfinityInto(to, fields.negative, saturate, &raised);
      break;
    case NumberClass::kQuietNaN:
    case NumberClass::kSignallingNaN:
    case NumberClass::kNaN: {
      // The payload keeps its high bits: it is aligned at the quiet bit.
      const int shift = PayloadBits(to) - PayloadBits(from);
      const UInt128 payload = fields.payload;
      result = NaNInto(to, fields.negative, true, shift >= 0 ? ShiftLeft(payload, shift) : ShiftRight(payload, -shift),
                       &raised);
      raised.invalid = raised.invalid || fields.numberClass == NumberClass::kSignallingNaN;
      break;
    }
    case NumberClass::kPseudoNaN:
    case NumberClass::kPseudoInfinity:
    case NumberClass::kUnnormal:
      // The hardware answers an operand it refuses with its "indefinite":
      // the negative quiet NaN with no payload, whatever the sign was.
      result = NaNInto(to, true, true, UInt128{}, &raised);
      raised.invalid = true;
      break;
    default: {
      BinaryValue value;
      DecodeFinite(from, pattern, &value);
      result = RoundBinaryValue(to, value, rounding, &raised, saturate);
      break;
    }
  }
  if (flags != nullptr) *flags = raised;
  return result;
}

Pattern SingleThroughDouble(const NumberText& number) {
  const Format& dbl = GetFormat(FormatId::kBinary64);
  const Pattern wide = RoundNumberText(number, dbl, Rounding::kNearestEven, nullptr);
  return ConvertPattern(dbl, wide, GetFormat(FormatId::kBinary32), Rounding::kNearestEven, nullptr);
}

SingleFromDouble CompareSingleReadings(const NumberText& number, Rounding direct) {
  SingleFromDouble result;
  result.direct = RoundNumberText(number, GetFormat(FormatId::kBinary32), direct, nullptr);
  result.throughDouble = SingleThroughDouble(number);
  result.differ = result.direct != result.throughDouble;
  return result;
}

}  // namespace inspect
