// The shapes of the texts the commands write, for the fuzz targets (8-bit
// texts) and the soak (the fields' texts read back as UTF-16): one copy of
// each rule, on either kind of character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace shapes {

template <typename Char>
bool IsDigitOf(Char c) {
  return c >= Char('0') && c <= Char('9');
}

// Exactly `digits` characters from 0-9 and A-F.
template <typename Char>
bool IsCapitalHex(std::basic_string_view<Char> text, size_t digits) {
  if (text.size() != digits) return false;
  for (Char c : text)
    if (!IsDigitOf(c) && !(c >= Char('A') && c <= Char('F'))) return false;
  return true;
}

// "0" or a digit 1-9 followed by digits, at most 4294967295.
template <typename Char>
bool IsUnsignedDecimal(std::basic_string_view<Char> text) {
  if (text.empty() || text.size() > 10) return false;
  if (text[0] == Char('0') && text.size() > 1) return false;
  uint64_t value = 0;
  for (Char c : text) {
    if (!IsDigitOf(c)) return false;
    value = value * 10 + static_cast<uint64_t>(c - Char('0'));
  }
  return value <= 0xFFFFFFFFull;
}

// The five words that stand for infinities and NaNs.
template <typename Char>
bool IsNonFiniteWord(std::basic_string_view<Char> text) {
  static const char* const kWords[] = {"1.#INF00", "-1.#INF00", "-1.#IND00", "1.#QNAN0", "-1.#QNAN0"};
  for (const char* word : kWords) {
    size_t i = 0;
    while (word[i] != '\0' && i < text.size() && text[i] == Char(word[i])) ++i;
    if (word[i] == '\0' && i == text.size()) return true;
  }
  return false;
}

// An optional '-', the integer part without leading zeros ("0" below one),
// '.', exactly six decimals; "-0.000000" is a text of this shape too.
template <typename Char>
bool IsSixDecimal(std::basic_string_view<Char> text) {
  size_t i = !text.empty() && text[0] == Char('-') ? 1 : 0;
  const size_t integer = i;
  while (i < text.size() && IsDigitOf(text[i])) ++i;
  const size_t integerDigits = i - integer;
  if (integerDigits == 0 || (text[integer] == Char('0') && integerDigits > 1)) return false;
  if (i >= text.size() || text[i] != Char('.')) return false;
  ++i;
  if (text.size() - i != 6) return false;
  for (; i < text.size(); ++i)
    if (!IsDigitOf(text[i])) return false;
  return true;
}

}  // namespace shapes

// The shapes on either kind of text.
// Example: IsCapitalHexText("3F800000", 8) -> true; IsCapitalHexText("3f800000", 8) -> false.
inline bool IsCapitalHexText(std::string_view text, size_t digits) { return shapes::IsCapitalHex(text, digits); }
inline bool IsCapitalHexText(std::wstring_view text, size_t digits) { return shapes::IsCapitalHex(text, digits); }
// Example: "4294967295" -> true; "007" -> false; "4294967296" -> false.
inline bool IsUnsignedDecimalText(std::string_view text) { return shapes::IsUnsignedDecimal(text); }
inline bool IsUnsignedDecimalText(std::wstring_view text) { return shapes::IsUnsignedDecimal(text); }
// Example: "-1.#IND00" -> true; "1.#IND00" -> false.
inline bool IsNonFiniteWord(std::string_view text) { return shapes::IsNonFiniteWord(text); }
inline bool IsNonFiniteWord(std::wstring_view text) { return shapes::IsNonFiniteWord(text); }
// Example: "-0.000000" -> true; "00.000000" -> false; "1.0000000" -> false.
inline bool IsSixDecimalText(std::string_view text) { return shapes::IsSixDecimal(text); }
inline bool IsSixDecimalText(std::wstring_view text) { return shapes::IsSixDecimal(text); }
// What the hex-to-real command writes: six decimals or a word.
// Example: "3.141000" -> true; "1.#QNAN0" -> true; "3.141" -> false.
inline bool IsFixed6Text(std::string_view text) { return IsSixDecimalText(text) || IsNonFiniteWord(text); }
inline bool IsFixed6Text(std::wstring_view text) { return IsSixDecimalText(text) || IsNonFiniteWord(text); }
