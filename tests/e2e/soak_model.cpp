// The soak's field model: the fields, their filters and limits as the window
// must apply them, and what each command must write.
#include "soak.h"

#include "converter_form.h"
#include "dialog_integer.h"
#include "float_convert.h"
#include "int_convert.h"
#include "resource.h"
#include "text_shapes.h"

namespace soak {

const Field kFields[kFieldCount] = {
    {IDC_REAL_TEXT, kRealField}, {IDC_SINGLE_HEX, kHexField},   {IDC_DOUBLE_HEX, kHexField},
    {IDC_DEC_VALUE, kNumberField}, {IDC_HEX_VALUE, kHexField},
};

const Command kCommands[] = {
    {IDC_TO_HEX, IDC_REAL_TEXT, kRealReadSize, {IDC_SINGLE_HEX, IDC_DOUBLE_HEX}, 2},
    {IDC_TO_REAL, IDC_SINGLE_HEX, kSingleReadSize, {IDC_REAL_TEXT, 0}, 1},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, 0, {IDC_HEX_VALUE, 0}, 1},
    {IDC_HEX_TO_DEC, IDC_HEX_VALUE, kHexValueReadSize, {IDC_DEC_VALUE, 0}, 1},
};
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];

namespace {

// Identifiers the window acts on; WM_COMMAND with any other changes nothing.
const int kActedOn[] = {kCommandOk,     kCommandCancel, IDC_TO_HEX,     IDC_TO_REAL,
                        IDC_APP_ICON,   IDC_DEC_TO_HEX, IDC_HEX_TO_DEC, IDC_CONTACT};

bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::wstring Widen(const char* ascii) {
  std::wstring text;
  for (const char* c = ascii; *c; ++c) text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return text;
}

}  // namespace

int IndexOf(int id) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (kFields[i].id == id) return i;
  }
  return -1;
}

bool Inserts(FieldKind kind, unsigned c) {
  switch (kind) {
    case kRealField: return IsDigit(c) || c == '.';
    case kHexField: return IsHexDigit(c);
    case kNumberField: return IsDigit(c);
  }
  return false;
}

std::wstring AsEntered(FieldKind kind, std::wstring text) {
  if (kind == kHexField && !text.empty()) CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

std::wstring ReplaceWithinLimit(FieldKind kind, size_t limit, const std::wstring& text, size_t start, size_t end,
                                const std::wstring& insert) {
  const size_t kept = text.size() - (end - start);
  const size_t room = limit > kept ? limit - kept : 0;
  if (room == 0 && start == end) return text;
  return text.substr(0, start) + AsEntered(kind, insert.substr(0, room)) + text.substr(end);
}

std::wstring FirstLine(const std::wstring& text) {
  const size_t lineFeed = text.find(L'\n');
  if (lineFeed == std::wstring::npos) return text;
  size_t end = lineFeed;
  if (end > 0 && text[end - 1] == L'\r') --end;
  return text.substr(0, end);
}

std::wstring Backspace(const std::wstring& text, size_t start, size_t end) {
  if (start != end) return text.substr(0, start) + text.substr(end);
  if (start == 0) return text;
  return text.substr(0, start - 1) + text.substr(start);
}

// The program's procedures in front of the fields are 8-bit ones, so every
// text read passes through the 8-bit code page: a character it lacks (the
// capital of a pinyin letter that the uppercase style made) reads as its
// nearest one or '?'.
std::wstring AsRead(const std::wstring& text) {
  if (text.empty()) return text;
  const int size = static_cast<int>(text.size());
  std::string narrow(static_cast<size_t>(size) * 2, '\0');
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), size, &narrow[0], size * 2, nullptr, nullptr);
  std::wstring wide(static_cast<size_t>(bytes), L'\0');
  const int chars = MultiByteToWideChar(CP_ACP, 0, narrow.data(), bytes, &wide[0], bytes);
  wide.resize(static_cast<size_t>(chars));
  return wide;
}

const Command* CommandOf(int id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

bool ActedOn(int id) {
  for (int acted : kActedOn) {
    if (acted == id) return true;
  }
  return false;
}

bool HasForm(int target, const std::wstring& text) {
  switch (target) {
    case IDC_SINGLE_HEX: return IsCapitalHexText(text, kSingleHexSize - 1);
    case IDC_HEX_VALUE: return IsCapitalHexText(text, kHex32Size - 1);
    case IDC_DOUBLE_HEX: return IsCapitalHexText(text, kDoubleHexSize - 1);
    case IDC_REAL_TEXT: return IsFixed6Text(text);
    case IDC_DEC_VALUE: return IsUnsignedDecimalText(text);
  }
  return false;
}

Outcome OutcomeOf(const Command& command, const std::string& source, bool overflowSeen) {
  Outcome outcome{{}, std::wstring(), false};
  if (command.id == IDC_DEC_TO_HEX) {
    const DialogUnsignedReading reading = ReadDialogUnsigned(source);
    char hex[kHex32Size];
    ConvertDecToHex(reading.value, hex);
    outcome.results[0] = Widen(hex);
    outcome.overflow = reading.overflow;
    if (overflowSeen && reading.value == 0xFFFFFFFFu) {
      ConvertDecToHex(0, hex);
      outcome.alternative = Widen(hex);
    }
  } else if (command.id == IDC_TO_HEX) {
    char single[kSingleHexSize], doubleHex[kDoubleHexSize];
    ConvertRealToHex(source.c_str(), single, doubleHex);
    outcome.results[0] = Widen(single);
    outcome.results[1] = Widen(doubleHex);
  } else if (command.id == IDC_TO_REAL) {
    char real[kFixed6Size];
    ConvertHexToReal(source.c_str(), real);
    outcome.results[0] = Widen(real);
  } else {
    char dec[kDec32Size];
    ConvertHexToDec(source.c_str(), dec);
    outcome.results[0] = Widen(dec);
  }
  return outcome;
}

}  // namespace soak
