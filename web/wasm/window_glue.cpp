// The window's part of the page: the converter form, unchanged, on a
// FormHost whose fields are the page's. The page starts the form once and
// hands it every command (a button, Enter, Escape, a click on the icon or
// the contact line); the form reads and writes the fields through page.js.
#include <cstdint>

#include "converter_form.h"
#include "dialog_unsigned.h"
#include "page_imports.h"

namespace {

void ReadFieldText(void*, int field, char* buffer, int size) { PageFieldRead(field, buffer, size); }

void WriteFieldText(void*, int field, const char* text) { PageFieldWrite(field, text); }

// The dialog manager's translation of a field to an unsigned integer, by
// the one model of the platform's reading. 30 characters are read: more
// than any text a 10-character field can hold.
uint32_t ReadFieldUnsigned(void*, int field) {
  char text[31];
  PageFieldRead(field, text, sizeof text);
  return ReadUnsignedLikeDialog(text);
}

void LimitFieldText(void*, int field, int limit) { PageFieldLimit(field, limit); }

void ShowOwnedMessage(void*, const char* text, const char* caption) { PageShowMessage(text, caption); }

void CloseWindow(void*, int result) { PageCloseWindow(result); }

// The command runs before the call returns, as a sent WM_COMMAND does.
void SendOwnCommand(void*, unsigned command);

const FormHost kPageHost = {nullptr,        ReadFieldText,    WriteFieldText, ReadFieldUnsigned,
                            LimitFieldText, ShowOwnedMessage, CloseWindow,    SendOwnCommand};

void SendOwnCommand(void*, unsigned command) { DispatchFormCommand(&kPageHost, command); }

}  // namespace

// Starts the form on the page's fields: limits, start-up texts, and the two
// commands they trigger. The page installs the filters after it.
// Example: the fields then read "3.141", "40490625", "400920C49BA5E354",
// "100" and "00000064".
extern "C" __attribute__((export_name("window_start"))) void QuenvarWindowStart() { StartConverterForm(&kPageHost); }

// Runs command through the form; answers 1 when it closed the window.
// Example: QuenvarWindowCommand(1008) writes field 1007 and answers 0.
extern "C" __attribute__((export_name("window_command"))) int QuenvarWindowCommand(unsigned command) {
  return DispatchFormCommand(&kPageHost, command) ? 1 : 0;
}
