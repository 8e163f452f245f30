// What the window shows after a text is put into one of its fields and the
// command beside that field runs, for the places that have no window: the
// command line's --window answers. The form's own commands run on fields
// held in memory, so the answers are the window's by construction. No heap,
// no platform: fixed buffers only, as everywhere in the form.
#pragma once

#include <cstddef>

#include "converter_form.h"

// The real-number field holds what the command beside it reads (it keeps
// the platform's limit, but the command reads kRealReadSize - 1 bytes) and
// what the single-precision command writes into it.
constexpr int kRealViewSize = kFixed6Size > kRealReadSize ? kFixed6Size : kRealReadSize;

// The five fields' texts, each terminated; a field no command wrote is "".
struct WindowView {
  char real[kRealViewSize];
  char singleHex[kSingleHexSize];
  char doubleHex[kDoubleHexSize];
  char dec[kDec32Size];
  char hex[kHex32Size];
};

// Puts text (length bytes) into field as typing or pasting would, at most
// the bytes the field holds and never past a NUL, then runs the command
// that converts from it: IDC_REAL_TEXT -> IDC_TO_HEX, IDC_SINGLE_HEX ->
// IDC_TO_REAL, IDC_DEC_VALUE -> IDC_DEC_TO_HEX, IDC_HEX_VALUE ->
// IDC_HEX_TO_DEC. Answers false, with every field "", for any other field.
// Example: IDC_REAL_TEXT, "1.5" -> real "1.5", singleHex "3FC00000",
// doubleHex "3FF8000000000000"; IDC_HEX_VALUE, "ff" -> hex "ff", dec "255".
bool ShowInWindow(int field, const char* text, size_t length, WindowView* view);
