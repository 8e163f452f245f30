// Harness of the end-to-end programs: a small test runner, and everything a
// test needs to drive quenvar.exe from outside as a user and the platform
// would: start and stop the process, find its window and controls, read and
// paste field texts, real keystrokes and mouse clicks through SendInput, and
// what x_watch reports about the display (pointer picture, bells).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Runner. A test is a plain function; Expect* record failures with a message
// and let the test go on, so one run shows every broken behaviour.

struct TestCase {
  const char* name;
  void (*run)();
};

// Runs every test whose name contains filter (all when filter is empty),
// prints "ok - name" or "FAIL - name" and the messages, and answers the
// number of failed tests.
int RunTests(const TestCase* tests, size_t count, const std::string& filter);

// RunTests, then the check that every quenvar.exe the tests closed has ended
// (a "FAIL - processes_end" line if one would not); answers the failures.
template <size_t count>
int RunTestsToTheEnd(const TestCase (&tests)[count], const std::string& filter);

// The start of a program's main: true when at least `required` arguments
// follow the program's name, else the usage line on standard error.
bool HasArguments(int argc, int required, const char* usage);
// The texts of the program are GBK: true when the 8-bit code page is 936,
// else a "FAIL - code_page" line.
bool CodePageIs936();

void Fail(const char* format, ...);
bool Expect(bool condition, const char* format, ...);
bool ExpectText(const std::string& actual, const std::string& expected, const char* what);
bool ExpectWide(const std::wstring& actual, const std::wstring& expected, const char* what);
bool CurrentTestFailed();

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// Makes control characters visible in messages: "\t" for a tab and so on.
std::string Printable(const std::string& text);

// ---------------------------------------------------------------------------
// Waiting. Every wait pumps the driver's own messages (its reference windows
// answer WM_SETCURSOR) and gives up after timeoutMs; done is asked again
// every pollMs (the soak asks every millisecond).

void PumpFor(int milliseconds);
template <typename Predicate>
bool WaitUntil(Predicate done, int timeoutMs = 5000, int pollMs = 15) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    PumpFor(pollMs);
  }
}

// ---------------------------------------------------------------------------
// The program under test.

struct App {
  PROCESS_INFORMATION process;
  HWND dialog;
  DWORD thread;
};

// Path of quenvar.exe, set once by main.
extern std::string quenvarPath;

// Starts quenvar.exe and waits for its visible main window.
bool StartApp(App* app);
// Answers the exit code once the process has ended, or -1 after timeoutMs.
long WaitForExit(App* app, int timeoutMs);
// Closes the program's window if it is still open (by IDCANCEL, by force if
// that fails) and lets the process end in the background. Answers the exit
// code if the process had already ended, else -1.
long FinishApp(App* app);
// Waits for every process FinishApp left ending; false if one would not end.
bool WaitForEndingProcesses();

HWND Control(const App& app, int id);
std::string FieldText(const App& app, int id);
// The platform's set-text path, as the program's own writes take it.
void SetFieldText(const App& app, int id, const std::string& text);
// Replaces the whole text of the field through the clipboard and the edit
// control's own paste (WM_PASTE): no keystroke filter sees it, the limit does.
void PasteIntoField(const App& app, int id, const std::string& text);
LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Waits until the field reads expected; answers what it read last.
std::string WaitForFieldText(const App& app, int id, const std::string& expected, int timeoutMs = 4000);
// Waits until the field no longer reads before; answers what it read last.
std::string WaitForFieldChange(const App& app, int id, const std::string& before, int timeoutMs = 4000);
HWND FocusedWindow(const App& app);

// The other top-level windows of the program's thread (message boxes).
std::vector<HWND> OwnedPopups(const App& app);
// Waits for the program's message box (a window of class #32770 beside the
// main one); nullptr if none shows within timeoutMs.
HWND WaitForMessageBox(const App& app, int timeoutMs = 5000);
// The visible OK button of a message box, or nullptr.
HWND OkButtonOf(HWND box);
// The visible buttons of a message box.
std::vector<HWND> ButtonsOf(HWND box);
// Presses Esc on the running program (it must have no message box open) and
// expects it to end with exit code 2 within timeoutMs; then FinishApp.
void ExpectEscEndsWithExitCode2(App* app, int timeoutMs);

// A window's class name, and its text read as UTF-16.
std::string ClassOf(HWND window);
std::wstring WideWindowText(HWND window);
std::vector<HWND> ChildrenOf(HWND parent);
// The length limit the platform gives a new edit control.
LRESULT PlatformDefaultEditLimit();

// ---------------------------------------------------------------------------
// Real input through SendInput: the platform's keyboard and mouse path.

POINT CenterOf(HWND window);
void MoveMouseTo(POINT point);
void ClickAt(POINT point);
void Click(HWND window);
// A click that the platform never takes as the second half of a double-click
// (an edit control does not take the focus on a double-click).
void SingleClick(HWND window);
void PressKey(WORD virtualKey);
// Presses key with the modifier held down: PressWith(VK_CONTROL, 'V').
void PressWith(WORD modifier, WORD virtualKey);
// Types each character with the keys the keyboard layout gives it.
void TypeText(const std::string& text);

// ---------------------------------------------------------------------------
// Clipboard.

bool SetClipboardText(const std::string& text);
std::string ClipboardText();

// ---------------------------------------------------------------------------
// What x_watch sees on the display.

// Directory x_watch writes into (a Windows path), set once by main.
extern std::string watchDir;

// The displayed pointer as "width height xhot yhot fingerprint".
std::string DisplayedPointer();
// Waits until the displayed pointer reads expected; answers the last reading.
std::string WaitForPointer(const std::string& expected, int timeoutMs = 4000);
// Bells rung on the display since x_watch started.
long BellCount();
// Waits until the bell count reaches at least count; answers the last count.
long WaitForBells(long count, int timeoutMs = 4000);
// The icons the display holds for the top-level window named caption (its
// _NET_WM_ICON, what a task switcher shows), one "width height fingerprint"
// per image; empty when there is no such window or icon.
std::vector<std::string> DisplayedWindowIcons(const std::string& caption);
// The fingerprint x_watch gives an ARGB image: FNV-1a over each pixel's
// bytes, low byte first, rows from the top.
std::string ImageFingerprint(const std::vector<unsigned>& argb);

// ---------------------------------------------------------------------------

template <size_t count>
int RunTestsToTheEnd(const TestCase (&tests)[count], const std::string& filter) {
  int failed = RunTests(tests, count, filter);
  if (!WaitForEndingProcesses()) {
    std::printf("FAIL - processes_end\n    a closed quenvar.exe did not end\n");
    ++failed;
  }
  return failed;
}
