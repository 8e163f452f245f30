#include "win_harness.h"

#include "quenvar_version.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string quenvarPath;
std::string watchDir;

// ---------------------------------------------------------------------------
// Runner

namespace {

std::vector<std::string> currentMessages;

std::string Format(const char* format, va_list args) {
  char buffer[2048];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

}  // namespace

void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  currentMessages.push_back(Format(format, args));
  va_end(args);
}

bool Expect(bool condition, const char* format, ...) {
  if (condition) return true;
  va_list args;
  va_start(args, format);
  currentMessages.push_back(Format(format, args));
  va_end(args);
  return false;
}

bool ExpectText(const std::string& actual, const std::string& expected, const char* what) {
  return Expect(actual == expected, "%s: got \"%s\", want \"%s\"", what, Printable(actual).c_str(),
                Printable(expected).c_str());
}

bool ExpectWide(const std::wstring& actual, const std::wstring& expected, const char* what) {
  return Expect(actual == expected, "%s: got \"%s\", want \"%s\"", what, Printable(WideToUtf8(actual)).c_str(),
                Printable(WideToUtf8(expected)).c_str());
}

bool CurrentTestFailed() { return !currentMessages.empty(); }

int RunTests(const TestCase* tests, size_t count, const std::string& filter) {
  int failed = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!filter.empty() && std::strstr(tests[i].name, filter.c_str()) == nullptr) continue;
    currentMessages.clear();
    const ULONGLONG start = GetTickCount64();
    tests[i].run();
    const double seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
    if (currentMessages.empty()) {
      std::printf("ok - %s (%.1f s)\n", tests[i].name, seconds);
    } else {
      ++failed;
      std::printf("FAIL - %s (%.1f s)\n", tests[i].name, seconds);
      for (const std::string& message : currentMessages) std::printf("    %s\n", message.c_str());
    }
    std::fflush(stdout);
  }
  return failed;
}

bool HasArguments(int argc, int required, const char* usage) {
  if (argc > required) return true;
  std::fprintf(stderr, "usage: %s\n", usage);
  return false;
}

bool CodePageIs936() {
  if (GetACP() == 936) return true;
  std::printf("FAIL - code_page\n    the 8-bit code page is %u, want 936 (run under LC_ALL=zh_CN.UTF-8)\n", GetACP());
  return false;
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length, nullptr, nullptr);
  return narrow;
}

std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Waiting

void PumpFor(int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

// ---------------------------------------------------------------------------
// The program under test

namespace {

constexpr char kDialogCaption[] = QUENVAR_TITLE;
constexpr int kSendTimeoutMs = 5000;

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM context) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != search->processId || !IsWindowVisible(window)) return TRUE;
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (std::strcmp(caption, kDialogCaption) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

struct PopupSearch {
  DWORD threadId;
  HWND exclude;
  std::vector<HWND>* found;
};

BOOL CALLBACK CollectPopups(HWND window, LPARAM context) {
  PopupSearch* search = reinterpret_cast<PopupSearch*>(context);
  if (window != search->exclude && IsWindowVisible(window) &&
      GetWindowThreadProcessId(window, nullptr) == search->threadId) {
    search->found->push_back(window);
  }
  return TRUE;
}

}  // namespace

bool StartApp(App* app) {
  *app = App{};
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  std::string commandLine = "\"" + quenvarPath + "\"";
  if (!CreateProcessA(quenvarPath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &app->process)) {
    Fail("cannot start %s (error %lu)", quenvarPath.c_str(), GetLastError());
    return false;
  }
  WaitForInputIdle(app->process.hProcess, 10000);
  WindowSearch search = {app->process.dwProcessId, nullptr};
  const bool found = WaitUntil(
      [&] {
        search.found = nullptr;
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      15000);
  if (!found) {
    Fail("no visible window \"%s\" appeared", kDialogCaption);
    FinishApp(app);
    return false;
  }
  app->dialog = search.found;
  app->thread = GetWindowThreadProcessId(app->dialog, nullptr);
  // Let the platform finish showing the window (and X map it) before input.
  PumpFor(150);
  return true;
}

long WaitForExit(App* app, int timeoutMs) {
  if (!app->process.hProcess) return -1;
  if (WaitForSingleObject(app->process.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(app->process.hProcess, &code);
  return static_cast<long>(code);
}

namespace {

// Processes whose window has closed but whose end the platform still works
// on (Wine takes about two seconds to tear a GUI process down): the next
// test need not wait for that, the run's end does.
std::vector<HANDLE> endingProcesses;

}  // namespace

long FinishApp(App* app) {
  if (!app->process.hProcess) return -1;
  long code = WaitForExit(app, 0);
  // The window disappears at once; its handle lives on until the process ends.
  if (code < 0 && app->dialog && IsWindowVisible(app->dialog)) {
    for (HWND popup : OwnedPopups(*app)) PostMessageA(popup, WM_COMMAND, IDOK, 0);
    PostMessageA(app->dialog, WM_COMMAND, IDCANCEL, 0);
    WaitUntil([&] { return !IsWindowVisible(app->dialog); }, 3000);
  }
  if (code < 0 && app->dialog && IsWindowVisible(app->dialog)) {
    Fail("the program did not close its window on IDCANCEL");
    TerminateProcess(app->process.hProcess, 99);
  }
  CloseHandle(app->process.hThread);
  endingProcesses.push_back(app->process.hProcess);
  *app = App{};
  return code;
}

bool WaitForEndingProcesses() {
  bool allEnded = true;
  for (HANDLE process : endingProcesses) {
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) {
      allEnded = false;
      TerminateProcess(process, 99);
    }
    CloseHandle(process);
  }
  endingProcesses.clear();
  return allEnded;
}

HWND Control(const App& app, int id) { return GetDlgItem(app.dialog, id); }

LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result)) {
    Fail("message 0x%04X to window %p timed out", message, static_cast<void*>(window));
  }
  return static_cast<LRESULT>(result);
}

std::string FieldText(const App& app, int id) {
  char text[4096] = {};
  SendTo(Control(app, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void SetFieldText(const App& app, int id, const std::string& text) {
  SendTo(Control(app, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void PasteIntoField(const App& app, int id, const std::string& text) {
  if (!SetClipboardText(text)) Fail("cannot put \"%s\" on the clipboard", Printable(text).c_str());
  HWND field = Control(app, id);
  SendTo(field, EM_SETSEL, 0, -1);
  SendTo(field, WM_PASTE, 0, 0);
}

std::string WaitForFieldText(const App& app, int id, const std::string& expected, int timeoutMs) {
  std::string last;
  WaitUntil(
      [&] {
        last = FieldText(app, id);
        return last == expected;
      },
      timeoutMs);
  return last;
}

std::string WaitForFieldChange(const App& app, int id, const std::string& before, int timeoutMs) {
  std::string last;
  WaitUntil(
      [&] {
        last = FieldText(app, id);
        return last != before;
      },
      timeoutMs);
  return last;
}

HWND FocusedWindow(const App& app) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(app.thread, &info)) return nullptr;
  return info.hwndFocus;
}

std::vector<HWND> OwnedPopups(const App& app) {
  std::vector<HWND> found;
  PopupSearch search = {app.thread, app.dialog, &found};
  EnumWindows(CollectPopups, reinterpret_cast<LPARAM>(&search));
  return found;
}

HWND WaitForMessageBox(const App& app, int timeoutMs) {
  HWND box = nullptr;
  WaitUntil(
      [&] {
        for (HWND popup : OwnedPopups(app)) {
          if (ClassOf(popup) == "#32770") box = popup;
        }
        return box != nullptr;
      },
      timeoutMs);
  return box;
}

std::vector<HWND> ButtonsOf(HWND box) {
  std::vector<HWND> buttons;
  for (HWND child : ChildrenOf(box)) {
    if (IsWindowVisible(child) && _stricmp(ClassOf(child).c_str(), "Button") == 0) buttons.push_back(child);
  }
  return buttons;
}

HWND OkButtonOf(HWND box) {
  for (HWND child : ChildrenOf(box)) {
    if (GetDlgCtrlID(child) == IDOK && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

void ExpectEscEndsWithExitCode2(App* app, int timeoutMs) {
  if (WaitForSingleObject(app->process.hProcess, 0) == WAIT_TIMEOUT) {
    if (!OwnedPopups(*app).empty()) Fail("a window of the program is still open beside the main one");
    PressKey(VK_ESCAPE);
  }
  const long code = WaitForExit(app, timeoutMs);
  Expect(code == 2, "exit code after Esc: %ld, want 2", code);
  FinishApp(app);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::wstring WideWindowText(HWND window) {
  wchar_t text[2048] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kSendTimeoutMs, &ignored);
  return text;
}

namespace {

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

LRESULT PlatformDefaultEditLimit() {
  HWND probe = CreateWindowExA(0, "Edit", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const LRESULT limit = SendMessageA(probe, EM_GETLIMITTEXT, 0, 0);
  DestroyWindow(probe);
  return limit;
}

// ---------------------------------------------------------------------------
// Real input

namespace {

void SendOne(const INPUT& input) {
  INPUT copy = input;
  if (SendInput(1, &copy, sizeof copy) != 1) Fail("SendInput failed (error %lu)", GetLastError());
}

void SendKey(WORD virtualKey, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  switch (virtualKey) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_HOME: case VK_END: case VK_DELETE: case VK_INSERT:
      input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      break;
    default:
      break;
  }
  SendOne(input);
}

ULONGLONG lastClickTick;

// Absolute mouse coordinates run from 0 to 65535 across the primary screen.
LONG ToAbsolute(LONG pixel, int screenSize) {
  return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + screenSize / 2) / screenSize);
}

void SendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendOne(input);
}

}  // namespace

POINT CenterOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  POINT center = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  return center;
}

void MoveMouseTo(POINT point) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = ToAbsolute(point.x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = ToAbsolute(point.y, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendOne(input);
  PumpFor(30);
}

void ClickAt(POINT point) {
  MoveMouseTo(point);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
  lastClickTick = GetTickCount64();
  PumpFor(30);
}

void Click(HWND window) { ClickAt(CenterOf(window)); }

void SingleClick(HWND window) {
  const ULONGLONG quiet = GetDoubleClickTime() + 100;
  const ULONGLONG since = GetTickCount64() - lastClickTick;
  if (since < quiet) PumpFor(static_cast<int>(quiet - since));
  Click(window);
}

void PressKey(WORD virtualKey) {
  SendKey(virtualKey, false);
  SendKey(virtualKey, true);
}

void PressWith(WORD modifier, WORD virtualKey) {
  SendKey(modifier, false);
  PressKey(virtualKey);
  SendKey(modifier, true);
}

void TypeText(const std::string& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    if (scan == -1) {
      Fail("the keyboard layout has no key for '%c'", c);
      continue;
    }
    const WORD key = LOBYTE(scan);
    const bool shift = (HIBYTE(scan) & 1) != 0;
    if (shift) SendKey(VK_SHIFT, false);
    PressKey(key);
    if (shift) SendKey(VK_SHIFT, true);
  }
}

// ---------------------------------------------------------------------------
// Clipboard

bool SetClipboardText(const std::string& text) {
  bool opened = false;
  WaitUntil([&] { return opened = OpenClipboard(nullptr) != FALSE; }, 2000);
  if (!opened) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  bool stored = false;
  if (memory) {
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    stored = SetClipboardData(CF_TEXT, memory) != nullptr;
  }
  CloseClipboard();
  return stored;
}

std::string ClipboardText() {
  bool opened = false;
  WaitUntil([&] { return opened = OpenClipboard(nullptr) != FALSE; }, 2000);
  if (!opened) return "<clipboard busy>";
  std::string text;
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data) {
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    if (bytes) text = bytes;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// ---------------------------------------------------------------------------
// x_watch

namespace {

std::string ReadWatchFile(const char* name) {
  const std::string path = watchDir + "\\" + name;
  FILE* in = std::fopen(path.c_str(), "r");
  if (!in) return std::string();
  char line[256] = {};
  if (!std::fgets(line, sizeof line, in)) line[0] = '\0';
  std::fclose(in);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::string DisplayedPointer() { return ReadWatchFile("cursor"); }

std::string WaitForPointer(const std::string& expected, int timeoutMs) {
  std::string last;
  WaitUntil(
      [&] {
        last = DisplayedPointer();
        return last == expected;
      },
      timeoutMs);
  return last;
}

long BellCount() {
  const std::string text = ReadWatchFile("bells");
  return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
}

std::vector<std::string> DisplayedWindowIcons(const std::string& caption) {
  const std::string answer = watchDir + "\\icons";
  DeleteFileA(answer.c_str());
  const std::string request = watchDir + "\\request";
  const std::string temporary = request + ".new";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return {};
  std::fprintf(out, "icons %s\n", caption.c_str());
  std::fclose(out);
  MoveFileExA(temporary.c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING);
  std::vector<std::string> icons;
  if (!WaitUntil([&] { return GetFileAttributesA(answer.c_str()) != INVALID_FILE_ATTRIBUTES; }, 4000)) return icons;
  FILE* in = std::fopen(answer.c_str(), "r");
  if (!in) return icons;
  char line[256];
  while (std::fgets(line, sizeof line, in)) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) icons.push_back(text);
  }
  std::fclose(in);
  return icons;
}

std::string ImageFingerprint(const std::vector<unsigned>& argb) {
  unsigned long long hash = 1469598103934665603ull;
  for (unsigned pixel : argb) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (pixel >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", hash);
  return text;
}

long WaitForBells(long count, int timeoutMs) {
  long last = -1;
  WaitUntil(
      [&] {
        last = BellCount();
        return last >= count;
      },
      timeoutMs);
  return last;
}
