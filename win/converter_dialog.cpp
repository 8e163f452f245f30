// The converter dialog: the window's messages bound to the converter form.
// The form knows no platform, so here each of its needs becomes one call of
// the dialog services, with the dialog's handle as the form's context.
#include <windows.h>

#include "converter_form.h"
#include "converter_window.h"
#include "resource.h"

namespace {

HWND DialogOf(void* context) { return static_cast<HWND>(context); }

void ReadFieldText(void* context, int field, char* buffer, int size) {
  GetDlgItemTextA(DialogOf(context), field, buffer, size);
}

void WriteFieldText(void* context, int field, const char* text) {
  SetDlgItemTextA(DialogOf(context), field, text);
}

// No success flag: text without a number and values past 32 bits read as 0.
uint32_t ReadFieldUnsigned(void* context, int field) {
  return GetDlgItemInt(DialogOf(context), field, nullptr, FALSE);
}

void LimitFieldText(void* context, int field, int limit) {
  SendDlgItemMessageA(DialogOf(context), field, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

// No icon and no sound: the message only tells who made the tool.
void ShowOwnedMessage(void* context, const char* text, const char* caption) {
  MessageBoxA(DialogOf(context), text, caption, MB_OK);
}

void CloseDialog(void* context, int result) { EndDialog(DialogOf(context), result); }

// Sent, not posted: the command runs through this same dialog procedure
// before the call returns, exactly as a button press would.
void SendOwnCommand(void* context, unsigned command) {
  SendMessageA(DialogOf(context), WM_COMMAND, static_cast<WPARAM>(command), 0);
}

FormHost FormHostFor(HWND dialog) {
  return FormHost{dialog,         ReadFieldText,    WriteFieldText, ReadFieldUnsigned,
                  LimitFieldText, ShowOwnedMessage, CloseDialog,    SendOwnCommand};
}

INT_PTR OnInitDialog(HWND dialog) {
  HICON icon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_APP));
  SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  const FormHost host = FormHostFor(dialog);
  StartConverterForm(&host);
  // Last: the filters judge typed characters only, never the texts set above.
  InstallFieldFilters(dialog);
  return TRUE;  // the platform puts the focus on the first tab stop, IDC_REAL_TEXT
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam) {
  const FormHost host = FormHostFor(dialog);
  return DispatchFormCommand(&host, LOWORD(wParam)) ? TRUE : FALSE;
}

}  // namespace

INT_PTR CALLBACK ConverterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog);
    case WM_COMMAND:
      return OnCommand(dialog, wParam);
    default:
      return FALSE;
  }
}
