// The few names of the Win32 API that the window's field filters use, for the
// page. The filters (win/field_filters.cpp) compile here unchanged, so the
// page judges every typed character by the window's own rules; page_controls
// .cpp implements the functions below over the page's five fields and its
// contact line. Types have their 32-bit Windows widths: wasm32 pointers and
// long are 32 bits, as on i686.
#pragma once

#include <cstdint>

#define CALLBACK
#define WINAPI

typedef void* HWND;
typedef void* HINSTANCE;
typedef void* HCURSOR;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef long LONG;
typedef const char* LPCSTR;
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

static_assert(sizeof(LONG) == sizeof(WNDPROC), "a procedure must fit the window long, as on 32-bit Windows");

#define WM_SETCURSOR 0x0020
#define WM_CHAR 0x0102
#define GWL_WNDPROC (-4)
#define MB_OK 0x00000000u
#define MAKEINTRESOURCEA(id) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<unsigned short>(id))))
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_HAND MAKEINTRESOURCEA(32649)

HWND GetDlgItem(HWND dialog, int control);
LONG SetWindowLongA(HWND window, int index, LONG value);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int MessageBeep(UINT type);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
