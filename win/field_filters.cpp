// Subclass procedures of four controls of the converter window. Each decides
// about one kind of message and hands everything else, unchanged, to the
// procedure it replaced.
#include <windows.h>

#include "converter_window.h"
#include "resource.h"

namespace {

// The edit controls' own procedure, as SetWindowLongA returned it for field
// IDC_DOUBLE_HEX (the last hex field installed; all three return the same one).
WNDPROC prevHexEditProc;
WNDPROC prevRealEditProc;
WNDPROC prevContactProc;

constexpr WPARAM kBackspace = 0x08;

// The character code is taken as an unsigned number, so the bytes of
// double-byte characters (0x80 and up) never pass.
bool InRange(WPARAM code, WPARAM first, WPARAM last) { return code >= first && code <= last; }

bool IsHexFieldChar(WPARAM code) {
  return InRange(code, '0', '9') || InRange(code, 'A', 'F') || InRange(code, 'a', 'f') || code == kBackspace;
}

bool IsRealFieldChar(WPARAM code) { return InRange(code, '0', '9') || code == '.' || code == kBackspace; }

// Installs proc on a control of dialog and answers the procedure it replaced.
WNDPROC SubclassControl(HWND dialog, int control, WNDPROC proc) {
  HWND window = GetDlgItem(dialog, control);
#ifdef _WIN64
  // A 64-bit build has no GWL_WNDPROC; the program itself is 32-bit.
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
#else
  return reinterpret_cast<WNDPROC>(SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(proc)));
#endif
}

}  // namespace

void InstallFieldFilters(HWND dialog) {
  prevHexEditProc = SubclassControl(dialog, IDC_HEX_VALUE, HexCharFilterProc);
  prevHexEditProc = SubclassControl(dialog, IDC_SINGLE_HEX, HexCharFilterProc);
  prevHexEditProc = SubclassControl(dialog, IDC_DOUBLE_HEX, HexCharFilterProc);
  prevRealEditProc = SubclassControl(dialog, IDC_REAL_TEXT, RealCharFilterProc);
  prevContactProc = SubclassControl(dialog, IDC_CONTACT, ContactLineProc);
}

LRESULT CALLBACK HexCharFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && !IsHexFieldChar(wParam)) return 0;
  return CallWindowProcA(prevHexEditProc, window, message, wParam, lParam);
}

LRESULT CALLBACK RealCharFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && !IsRealFieldChar(wParam)) {
    MessageBeep(MB_OK);
    return 0;
  }
  return CallWindowProcA(prevRealEditProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ContactLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    // The line opens the About message on a click; the hand says so.
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return 0;
  }
  return CallWindowProcA(prevContactProc, window, message, wParam, lParam);
}
