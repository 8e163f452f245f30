// The Windows side of the converter: the dialog procedure that binds the
// window to the form, and the subclass procedures of four of its controls.
#pragma once

#include <windows.h>

// The module handle WinMain was given; the template and the icon load from it.
extern HINSTANCE appInstance;

// Runs the converter window: sets its icons, starts the form, installs the
// field filters, and hands every WM_COMMAND to the form by its low word.
// Example: WM_COMMAND with wParam MAKEWPARAM(IDC_DEC_TO_HEX, BN_CLICKED)
// writes IDC_HEX_VALUE and answers FALSE; with wParam 2 it ends the dialog
// with 2 and answers TRUE.
INT_PTR CALLBACK ConverterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Subclasses the fields IDC_HEX_VALUE, IDC_SINGLE_HEX and IDC_DOUBLE_HEX (hex
// filter), IDC_REAL_TEXT (real filter) and the contact line IDC_CONTACT (hand
// pointer), keeping each replaced procedure.
// Example: after it, typing "g" into IDC_SINGLE_HEX leaves the field as it was.
void InstallFieldFilters(HWND dialog);

// Hex fields: passes '0'-'9', 'A'-'F', 'a'-'f' and backspace as WM_CHAR,
// drops every other character in silence.
// Example: WM_CHAR 'f' reaches the edit control (which shows 'F'); WM_CHAR
// 0x16 (Ctrl+V) is answered 0 and nothing is pasted.
LRESULT CALLBACK HexCharFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Real-number field: passes '0'-'9', '.' and backspace as WM_CHAR, beeps and
// drops every other character.
// Example: WM_CHAR '-' beeps and answers 0; WM_CHAR '5' is inserted.
LRESULT CALLBACK RealCharFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Contact line: answers WM_SETCURSOR with the system's hand pointer.
// Example: the pointer over the line at the window's foot is a hand.
LRESULT CALLBACK ContactLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
