// The error of a reading against exact rationals (GMP's): texts of 1 to 40
// digits over each format's whole range, subnormals and past the largest
// finite value included, read in every direction into the six IEEE formats;
// the difference stored - typed and its ulps must be exactly the rational
// ones. The stored value comes from its bits here, not from the library's
// digits.
#include <gtest/gtest.h>
#include <gmpxx.h>

#include <random>
#include <string>

#include "inspect.h"

namespace {

using inspect::Decimal;
using inspect::FormatId;
using inspect::NumberText;
using inspect::Pattern;
using inspect::Rounding;

mpq_class PowerOf(int base, int64_t k) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), static_cast<unsigned long>(base), static_cast<unsigned long>(k < 0 ? -k : k));
  return k < 0 ? mpq_class(mpz_class(1), power) : mpq_class(power);
}

mpq_class Signed(bool negative, const mpq_class& magnitude) { return negative ? mpq_class(-magnitude) : magnitude; }

// digits * 10^last, digits "" or "0" for zero.
mpq_class DecimalRational(bool negative, const std::string& digits, int64_t last) {
  if (digits.empty()) return 0;
  return Signed(negative, mpq_class(mpz_class(digits, 10)) * PowerOf(10, last));
}

mpq_class OfDecimal(const Decimal& d) {
  return DecimalRational(d.negative, d.digits, d.exponent - static_cast<int64_t>(d.digits.size()) + 1);
}

// A finite pattern's value from its bits: the fraction field with the
// implied leading bit where the exponent field is not zero (x87 stores it:
// its low 64 bits are the significand), times 2^(exponent - fraction bits),
// the exponent field 0 standing for emin.
mpq_class StoredValue(const inspect::Format& format, Pattern pattern) {
  const int fractionBits = inspect::FormatFractionBits(format);
  const int width = inspect::FormatWidthBits(format);
  const mpz_class bits = (mpz_class(std::to_string(pattern.high)) << 64) + mpz_class(std::to_string(pattern.low));
  const mpz_class fieldMask = (mpz_class(1) << format.exponentBits) - 1;
  const mpz_class field = (bits >> (width - 1 - format.exponentBits)) & fieldMask;
  const bool negative = ((bits >> (width - 1)) & 1) != 0;
  const int significandBits = format.id == FormatId::kX87 ? 64 : fractionBits;
  mpz_class significand = bits & ((mpz_class(1) << significandBits) - 1);
  if (field != 0 && format.id != FormatId::kX87) significand += mpz_class(1) << fractionBits;
  const int64_t exponent = (field == 0 ? inspect::FormatEmin(format) : field.get_si() - format.bias) - fractionBits;
  return Signed(negative, mpq_class(significand) * PowerOf(2, exponent));
}

TEST(ReadingErrorTest, ExactAgainstRationals) {
  const FormatId formats[] = {FormatId::kBinary16, FormatId::kBfloat16, FormatId::kBinary32,
                              FormatId::kBinary64, FormatId::kX87,      FormatId::kBinary128};
  const Rounding roundings[] = {Rounding::kNearestEven, Rounding::kNearestAway, Rounding::kTowardZero, Rounding::kUp,
                                Rounding::kDown};
  std::mt19937_64 random(20261225);
  int checked = 0;
  for (FormatId id : formats) {
    const inspect::Format& format = inspect::GetFormat(id);
    // Decimal exponents a little past both ends of the format's range.
    const int64_t reach = (inspect::FormatEmax(format) + inspect::FormatFractionBits(format)) * 31 / 100 + 20;
    for (int i = 0; i < 120; ++i) {
      NumberText typed;
      typed.negative = (random() & 1) != 0;
      const int count = 1 + static_cast<int>(random() % 40);
      typed.digits = std::to_string(1 + random() % 9);
      for (int d = 1; d < count; ++d) typed.digits += static_cast<char>('0' + random() % 10);
      typed.exponent = static_cast<int64_t>(random() % static_cast<uint64_t>(2 * reach)) - reach - count;
      const Rounding rounding = roundings[random() % 5];
      inspect::Flags flags;
      const Pattern stored = inspect::RoundNumberText(typed, format, rounding, &flags, false);
      const inspect::ReadingError error = inspect::ErrorOfReading(typed, format, stored);
      const inspect::NumberClass c = inspect::DescribeFields(format, stored).numberClass;
      const std::string what = std::string(format.name) + " " + typed.digits + "e" + std::to_string(typed.exponent);
      if (c == inspect::NumberClass::kInfinity) {
        EXPECT_TRUE(error.absolute.digits.empty()) << what;
        continue;
      }
      ASSERT_TRUE(error.exact) << what;
      const mpq_class difference =
          StoredValue(format, stored) - DecimalRational(typed.negative, typed.digits, typed.exponent);
      EXPECT_EQ(OfDecimal(error.absolute), difference) << what;
      EXPECT_EQ(OfDecimal(error.ulps), difference / PowerOf(2, inspect::UlpExponent(format, stored))) << what;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

}  // namespace
