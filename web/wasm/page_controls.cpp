// The page's side of the Win32 calls that the window's field filters make
// (see platform/windows.h): each field and the contact line is a control
// with a replaceable procedure, whose last link, the control's own
// procedure, marks that a message got through. The page asks here about
// every character a user types, and about the pointer over a control.
#include <windows.h>

#include "converter_window.h"
#include "page_imports.h"
#include "resource.h"

namespace {

struct PageControl {
  int id;
  WNDPROC proc;
};

// What the last message reached: the control's own procedure (the character
// enters the field) and the pointer a WM_SETCURSOR chose.
bool reachedControl;
HCURSOR currentCursor;

LRESULT CALLBACK OwnControlProc(HWND, UINT message, WPARAM, LPARAM) {
  reachedControl = true;
  // A control's default answer to WM_SETCURSOR: its class's arrow.
  if (message == WM_SETCURSOR) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return 0;
}

PageControl pageControls[] = {
    {IDC_REAL_TEXT, OwnControlProc}, {IDC_SINGLE_HEX, OwnControlProc}, {IDC_DOUBLE_HEX, OwnControlProc},
    {IDC_DEC_VALUE, OwnControlProc}, {IDC_HEX_VALUE, OwnControlProc},  {IDC_CONTACT, OwnControlProc},
};

PageControl* FindControl(int id) {
  for (PageControl& control : pageControls)
    if (control.id == id) return &control;
  return nullptr;
}

LRESULT SendToControl(int id, UINT message, WPARAM wParam) {
  PageControl* control = FindControl(id);
  reachedControl = false;
  if (control == nullptr) return 0;
  return control->proc(control, message, wParam, 0);
}

}  // namespace

HWND GetDlgItem(HWND, int control) { return FindControl(control); }

LONG SetWindowLongA(HWND window, int index, LONG value) {
  PageControl* control = static_cast<PageControl*>(window);
  if (control == nullptr || index != GWL_WNDPROC) return 0;
  const LONG previous = reinterpret_cast<LONG>(control->proc);
  control->proc = reinterpret_cast<WNDPROC>(value);
  return previous;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc(window, message, wParam, lParam);
}

int MessageBeep(UINT) {
  PageBeep();
  return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = currentCursor;
  currentCursor = cursor;
  return previous;
}

// The pointers are known by their resource number alone.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return const_cast<char*>(name); }

// Installs the window's filters on the page's controls; the page calls it
// once, after the form has written its start-up texts, as the window does.
// Example: after it, QuenvarKeyChar(1001, 'g') answers 0.
extern "C" __attribute__((export_name("install_filters"))) void QuenvarInstallFilters() { InstallFieldFilters(nullptr); }

// Hands a typed character to field as WM_CHAR and answers 1 when it gets
// through to the field, 0 when a filter drops it (a filter may ring first).
// Example: QuenvarKeyChar(1000, '-') rings and answers 0; (1001, 'f') answers 1.
extern "C" __attribute__((export_name("key_char"))) int QuenvarKeyChar(int field, unsigned code) {
  SendToControl(field, WM_CHAR, code);
  return reachedControl ? 1 : 0;
}

// Answers 1 when the pointer over control is the hand, 0 for the arrow.
// Example: QuenvarPointerIsHand(1010) -> 1; (1000) -> 0.
extern "C" __attribute__((export_name("pointer_is_hand"))) int QuenvarPointerIsHand(int control) {
  currentCursor = nullptr;
  SendToControl(control, WM_SETCURSOR, 0);
  return currentCursor == IDC_HAND ? 1 : 0;
}
