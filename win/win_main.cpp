// Process entry of quenvar.exe.
#include <windows.h>
#include <commctrl.h>

#include "converter_window.h"
#include "resource.h"

HINSTANCE appInstance;

// Runs the converter window as a modal dialog and answers its result, which
// the start-up code makes the exit code. The command line and the show
// command are not used.
// Example: the user presses Esc -> the dialog ends with IDCANCEL -> exit code 2.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  appInstance = instance;
  // Registers the common control classes; linked by ordinal 17 in the GNU
  // build, by name elsewhere: the same export of COMCTL32.dll.
  InitCommonControls();
  return static_cast<int>(DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_CONVERTER), nullptr,
                                          ConverterDlgProc, 0));
}
