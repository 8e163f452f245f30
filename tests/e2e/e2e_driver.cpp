// e2e_driver: drives the real quenvar.exe from outside, under the platform's
// own dialog services, as a user and the platform would: real clicks and
// keystrokes through SendInput, the clipboard and the edit controls' paste,
// WM_COMMAND from outside, the About message box read back as Unicode, the
// displayed pointer and the bells as x_watch sees them on the display.
//
// Usage: e2e_driver QUENVAR_EXE WATCH_DIR [FILTER]
// Each test starts its own quenvar.exe and ends it; a line "ok - name" or
// "FAIL - name" reports it. The exit code is the number of failed tests.
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "about_wording.h"
#include "converter_form.h"
#include "dialog_integer.h"
#include "quenvar_version.h"
#include "resource.h"
#include "win_harness.h"
#include "window_tables.h"

namespace {

// ---------------------------------------------------------------------------
// What the window must show.

struct StartupText {
  int id;
  const char* text;
};

const StartupText kStartupTexts[] = {
    {IDC_REAL_TEXT, "3.141"},
    {IDC_SINGLE_HEX, "40490625"},
    {IDC_DOUBLE_HEX, "400920C49BA5E354"},
    {IDC_DEC_VALUE, "100"},
    {IDC_HEX_VALUE, "00000064"},
};

// A marker no command ever writes: a field showing it was not written.
const char kUntouched[] = "~";

// ---------------------------------------------------------------------------
// Conversion tables, run through the real fields and buttons.

// Beside the window's examples (window_tables.h): forms that reach the
// fields only by pasting.
const RealToHexExample kPastedRealToHex[] = {
    {"  \t-2.5", "C0200000", "C004000000000000"},
    {"+100", "42C80000", "4059000000000000"},
    {"+-1", "00000000", "0000000000000000"},
    {"0x1p3", "00000000", "0000000000000000"},
};

// At most 8 characters, as the single-precision field's limit allows.
const HexToRealExample kPastedHexToReal[] = {
    {"3f800000", "1.000000"}, {"0x3F8", "0.000000"}, {" -1", "-1.#QNAN0"},
    {"\t+0X7F8", "0.000000"}, {"-0x0", "0.000000"}, {"12G4", "0.000000"},
};

// ---------------------------------------------------------------------------
// Helpers of the tests.

// Runs body on a fresh quenvar.exe, then ends the process.
template <typename Body>
void WithApp(Body body) {
  App app;
  if (!StartApp(&app)) return;
  body(app);
  FinishApp(&app);
}

// Writes the source text, marks the targets, runs the command with run, and
// waits until the last target changed.
template <typename Run>
void RunCommandOn(const App& app, int source, const std::string& text, bool paste, const std::vector<int>& targets,
                  Run run) {
  if (paste) {
    PasteIntoField(app, source, text);
  } else {
    SetFieldText(app, source, text);
  }
  for (int target : targets) SetFieldText(app, target, kUntouched);
  run();
  WaitForFieldChange(app, targets.back(), kUntouched);
}

void ClickButton(const App& app, int id) { Click(Control(app, id)); }

// Puts the focus into an edit field the way a user does, with a click, and
// the caret at the end of its text.
void FocusField(const App& app, int id) {
  SingleClick(Control(app, id));
  PressKey(VK_END);
  Expect(WaitUntil([&] { return FocusedWindow(app) == Control(app, id); }, 3000), "a click does not focus field %d",
         id);
}

// Every check of a shown About message: owner, caption, text, one OK button,
// no icon, and the main window disabled while it is up.
void ExpectAboutMessage(const App& app, HWND box) {
  Expect(GetWindow(box, GW_OWNER) == app.dialog, "the message box is not owned by the main window");
  ExpectWide(WideWindowText(box), Utf8ToWide(about_wording::kCaption), "message box caption");
  Expect(!IsWindowEnabled(app.dialog), "the main window is enabled while the message is shown");
  std::vector<HWND> buttons;
  std::wstring text;
  bool icon = false;
  for (HWND child : ChildrenOf(box)) {
    if (!IsWindowVisible(child)) continue;
    const std::string cls = ClassOf(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (_stricmp(cls.c_str(), "Button") == 0) {
      buttons.push_back(child);
    } else if (_stricmp(cls.c_str(), "Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        // The platform may keep an empty icon control in every message box.
        if (SendTo(child, STM_GETICON, 0, 0) != 0) icon = true;
      } else {
        const std::wstring childText = WideWindowText(child);
        if (childText.size() > text.size()) text = childText;
      }
    }
  }
  ExpectWide(text, Utf8ToWide(about_wording::kText), "message text");
  Expect(!icon, "the message box shows an icon");
  if (Expect(buttons.size() == 1, "the message box has %u buttons, want one", static_cast<unsigned>(buttons.size()))) {
    Expect(GetDlgCtrlID(buttons[0]) == IDOK, "the only button is %d, want IDOK", GetDlgCtrlID(buttons[0]));
  }
}

// Dismisses box with dismiss(), then checks the window is back and running.
template <typename Dismiss>
void DismissAbout(const App& app, HWND box, Dismiss dismiss) {
  dismiss(box);
  Expect(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 4000),
         "the message box is still shown after it was dismissed");
  Expect(WaitUntil([&] { return IsWindowEnabled(app.dialog) != FALSE; }, 4000),
         "the main window stays disabled after the message was dismissed");
  Expect(WaitForSingleObject(app.process.hProcess, 0) == WAIT_TIMEOUT, "the program ended with the message box");
}

// Finds a point of the window's close box by asking the window itself.
bool FindCloseBox(const App& app, POINT* found) {
  RECT rect = {};
  GetWindowRect(app.dialog, &rect);
  const int captionHeight = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2;
  for (int y = rect.top + 1; y < rect.top + captionHeight; y += 2) {
    for (int x = rect.right - 2; x > rect.right - 80; x -= 2) {
      DWORD_PTR hit = 0;
      SendMessageTimeoutA(app.dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 2000, &hit);
      if (hit == HTCLOSE) {
        found->x = x;
        found->y = y;
        return true;
      }
    }
  }
  return false;
}

// The image of icon group 107 of quenvar.exe as ARGB pixels, rows from the
// top, alpha from the mask (opaque where the mask bit is clear), as the
// platform hands a palette icon to the display.
std::vector<unsigned> ProgramIconImage() {
  std::vector<unsigned> argb;
  HMODULE module = LoadLibraryExA(quenvarPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return argb;
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(IDI_APP), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  const BYTE* directory = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
  if (directory) {
    // The first entry's identifier sits at offset 6 + 12 of the group.
    WORD id = 0;
    std::memcpy(&id, directory + 6 + 12, sizeof id);
    HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));  // RT_ICON
    const BYTE* bytes = image ? static_cast<const BYTE*>(LockResource(LoadResource(module, image))) : nullptr;
    BITMAPINFOHEADER header = {};
    if (bytes) std::memcpy(&header, bytes, sizeof header);
    if (bytes && header.biBitCount == 8 && header.biWidth == 32 && header.biHeight == 64) {
      const int size = 32;
      const DWORD colours = header.biClrUsed ? header.biClrUsed : 256;
      const BYTE* palette = bytes + header.biSize;
      const BYTE* pixels = palette + colours * 4;
      const BYTE* mask = pixels + size * size;
      argb.resize(size * size);
      for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y;  // the bitmaps run bottom-up
        for (int x = 0; x < size; ++x) {
          const BYTE* colour = palette + 4 * pixels[row * size + x];
          const bool transparent = (mask[row * 4 + x / 8] & (0x80 >> (x % 8))) != 0;
          argb[y * size + x] = (transparent ? 0u : 0xFF000000u) | (unsigned{colour[2]} << 16) |
                               (unsigned{colour[1]} << 8) | colour[0];
        }
      }
    }
  }
  FreeLibrary(module);
  return argb;
}

// ---------------------------------------------------------------------------
// Reference pointers: two windows of the driver's own, one with the system's
// hand and one with the arrow, show what the display draws for each.

std::string handPointer;
std::string arrowPointer;

LRESULT CALLBACK ReferenceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateReferenceWindow(const char* className, LPCSTR cursor, int top) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = ReferenceWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, cursor);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, "", WS_POPUP, 0, top, 80, 80,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

// The pointer the display shows while the mouse rests on window.
std::string PointerOver(HWND window) {
  const std::string before = DisplayedPointer();
  MoveMouseTo(CenterOf(window));
  // Nudge it once so the window under it is asked again for its pointer.
  POINT center = CenterOf(window);
  center.x += 1;
  MoveMouseTo(center);
  std::string last = before;
  WaitUntil(
      [&] {
        last = DisplayedPointer();
        return last != before;
      },
      1500);
  PumpFor(200);
  return DisplayedPointer();
}

void LearnReferencePointers() {
  HWND hand = CreateReferenceWindow("QuenvarE2eHand", IDC_HAND, 0);
  HWND arrow = CreateReferenceWindow("QuenvarE2eArrow", IDC_ARROW, 100);
  HWND beam = CreateReferenceWindow("QuenvarE2eBeam", IDC_IBEAM, 200);
  PumpFor(300);
  // Start from a third picture so each reading is a change.
  PointerOver(beam);
  handPointer = PointerOver(hand);
  PointerOver(beam);
  arrowPointer = PointerOver(arrow);
}

// ---------------------------------------------------------------------------
// Start-up and the window

void TestStartupTextsAndFocus() {
  WithApp([](const App& app) {
    for (const StartupText& field : kStartupTexts) {
      char what[32];
      std::snprintf(what, sizeof what, "field %d", field.id);
      ExpectText(FieldText(app, field.id), field.text, what);
    }
    Expect(FocusedWindow(app) == Control(app, IDC_REAL_TEXT), "the focus is not in IDC_REAL_TEXT");
    // The platform selects the whole text of the field it puts the focus in.
    const LRESULT selection = SendTo(Control(app, IDC_REAL_TEXT), EM_GETSEL, 0, 0);
    Expect(LOWORD(selection) == 0 && HIWORD(selection) == 5, "IDC_REAL_TEXT has %u-%u selected, want 0-5",
           LOWORD(selection), HIWORD(selection));
  });
}

void TestLengthLimits() {
  const LRESULT platformDefault = PlatformDefaultEditLimit();
  WithApp([&](const App& app) {
    for (const FieldLimit& field : kFieldLimits) {
      const LRESULT limit = SendTo(Control(app, field.field), EM_GETLIMITTEXT, 0, 0);
      Expect(limit == field.limit, "field %d has limit %ld, want %d", field.field, static_cast<long>(limit),
             field.limit);
    }
    const LRESULT realLimit = SendTo(Control(app, IDC_REAL_TEXT), EM_GETLIMITTEXT, 0, 0);
    Expect(realLimit == platformDefault, "IDC_REAL_TEXT has limit %ld, want the default %ld",
           static_cast<long>(realLimit),
           static_cast<long>(platformDefault));
  });
}

void TestWindowFrameAndIcons() {
  WithApp([](const App& app) {
    const LONG style = GetWindowLongA(app.dialog, GWL_STYLE);
    Expect((style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)) == (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
           "style 0x%08lX lacks caption, system menu or minimise box", style);
    Expect((style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0, "style 0x%08lX can be maximised or resized", style);
    // Opened centred on the work area (DS_CENTER).
    RECT window = {}, work = {};
    GetWindowRect(app.dialog, &window);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const long dx = (window.left + window.right) - (work.left + work.right);
    const long dy = (window.top + window.bottom) - (work.top + work.bottom);
    Expect(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2, "window at %ld,%ld-%ld,%ld is not centred in %ld,%ld-%ld,%ld",
           window.left, window.top, window.right, window.bottom, work.left, work.top, work.right, work.bottom);
    Expect(SendTo(Control(app, IDC_APP_ICON), STM_GETICON, 0, 0) != 0, "IDC_APP_ICON shows no icon");
    // The window's icons, as the display holds them for the caption and the
    // task switcher, are icon 107's picture. (WM_GETICON does not cross
    // processes under Wine, so the display is asked.)
    const std::string wanted = "32 32 " + ImageFingerprint(ProgramIconImage());
    const std::vector<std::string> icons = DisplayedWindowIcons(QUENVAR_TITLE);
    bool found = false;
    std::string seen;
    for (const std::string& icon : icons) {
      found = found || icon == wanted;
      seen += "[" + icon + "] ";
    }
    Expect(found, "the window's icons %sdo not include icon 107 (%s)", seen.c_str(), wanted.c_str());
    // The minimise box works.
    SendTo(app.dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Expect(WaitUntil([&] { return IsIconic(app.dialog) != FALSE; }, 3000), "the window does not minimise");
    SendTo(app.dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    Expect(WaitUntil([&] { return IsIconic(app.dialog) == FALSE; }, 3000), "the window does not restore");
  });
}

// The manifest asks for the themed common controls: the process runs the
// side-by-side COMCTL32.dll of version 6, not the system directory's.
void TestManifestSelectsCommonControls6() {
  WithApp([](const App& app) {
    HMODULE modules[512];
    DWORD needed = 0;
    std::string found;
    if (EnumProcessModules(app.process.hProcess, modules, sizeof modules, &needed)) {
      for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
        char path[MAX_PATH] = {};
        GetModuleFileNameExA(app.process.hProcess, modules[i], path, MAX_PATH);
        const char* name = std::strrchr(path, '\\');
        if (name && _stricmp(name + 1, "comctl32.dll") == 0) found = path;
      }
    }
    CharLowerA(&found[0]);
    Expect(found.find("winsxs") != std::string::npos && found.find("common-controls") != std::string::npos &&
               found.find("_6.") != std::string::npos,
           "COMCTL32.dll comes from \"%s\", not the version-6 assembly", found.c_str());
  });
}

// ---------------------------------------------------------------------------
// Commands

struct CommandCase {
  int command;
  int source;
  const char* input;
  int target;
  const char* result;
};

const CommandCase kCommandCases[] = {
    {IDC_TO_HEX, IDC_REAL_TEXT, "0.1", IDC_DOUBLE_HEX, "3FB999999999999A"},
    {IDC_TO_REAL, IDC_SINGLE_HEX, "BF000000", IDC_REAL_TEXT, "-0.500000"},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "4294967295", IDC_HEX_VALUE, "FFFFFFFF"},
    {IDC_HEX_TO_DEC, IDC_HEX_VALUE, "FF", IDC_DEC_VALUE, "255"},
};

void TestCommandsThroughButtons() {
  WithApp([](const App& app) {
    for (const CommandCase& entry : kCommandCases) {
      RunCommandOn(app, entry.source, entry.input, false, {entry.target}, [&] { ClickButton(app, entry.command); });
      char what[48];
      std::snprintf(what, sizeof what, "button %d on \"%s\"", entry.command, entry.input);
      ExpectText(FieldText(app, entry.target), entry.result, what);
    }
    // IDC_TO_HEX writes both patterns.
    ExpectText(FieldText(app, IDC_SINGLE_HEX), "BF000000", "IDC_SINGLE_HEX after the buttons");
  });
}

void TestCommandsThroughWmCommand() {
  // Any notification code in the high word runs the command.
  const WORD notifications[] = {BN_CLICKED, EN_CHANGE, 0x7FFF};
  WithApp([&](const App& app) {
    for (WORD notification : notifications) {
      for (const CommandCase& entry : kCommandCases) {
        RunCommandOn(app, entry.source, entry.input, false, {entry.target}, [&] {
          SendTo(app.dialog, WM_COMMAND, MAKEWPARAM(entry.command, notification), 0);
        });
        char what[64];
        std::snprintf(what, sizeof what, "WM_COMMAND %d (code 0x%X) on \"%s\"", entry.command, notification,
                      entry.input);
        ExpectText(FieldText(app, entry.target), entry.result, what);
      }
    }
    // Identifiers outside the table change nothing.
    for (const StartupText& field : kStartupTexts) SetFieldText(app, field.id, "7");
    const WPARAM others[] = {0, 3, IDC_REAL_TEXT, MAKEWPARAM(IDC_SINGLE_HEX, EN_CHANGE), 1011, 0xFFFF};
    for (WPARAM wParam : others) SendTo(app.dialog, WM_COMMAND, wParam, 0);
    for (const StartupText& field : kStartupTexts) {
      char what[48];
      std::snprintf(what, sizeof what, "field %d after unknown commands", field.id);
      ExpectText(FieldText(app, field.id), "7", what);
    }
    Expect(WaitForSingleObject(app.process.hProcess, 0) == WAIT_TIMEOUT, "an unknown command ended the program");
  });
}

void TestCloseCommandsGiveTheirExitCode() {
  const struct {
    WPARAM wParam;
    long exitCode;
  } cases[] = {{IDOK, 1}, {IDCANCEL, 2}, {MAKEWPARAM(IDCANCEL, BN_CLICKED), 2}};
  for (const auto& entry : cases) {
    App app;
    if (!StartApp(&app)) return;
    PostMessageA(app.dialog, WM_COMMAND, entry.wParam, 0);
    const long code = WaitForExit(&app, 5000);
    Expect(code == entry.exitCode, "WM_COMMAND 0x%lX: exit code %ld, want %ld", static_cast<unsigned long>(entry.wParam),
           code, entry.exitCode);
    FinishApp(&app);
  }
}

void TestEscEndsWithExitCode2() {
  App app;
  if (!StartApp(&app)) return;
  FocusField(app, IDC_SINGLE_HEX);
  ExpectEscEndsWithExitCode2(&app, 5000);
}

void TestCloseBoxEndsWithExitCode2() {
  App app;
  if (!StartApp(&app)) return;
  POINT closeBox = {};
  if (Expect(FindCloseBox(app, &closeBox), "the window has no close box")) {
    ClickAt(closeBox);
    const long code = WaitForExit(&app, 5000);
    Expect(code == 2, "exit code after the close box: %ld, want 2", code);
  }
  FinishApp(&app);
}

// ---------------------------------------------------------------------------
// Conversions through the real fields

void TestRealToHexTable() {
  WithApp([](const App& app) {
    const std::string fortyOneNines(41, '9');
    auto check = [&](const RealToHexExample& entry) {
      const std::string text = entry.text ? entry.text : fortyOneNines;
      RunCommandOn(app, IDC_REAL_TEXT, text, true, {IDC_SINGLE_HEX, IDC_DOUBLE_HEX},
                   [&] { ClickButton(app, IDC_TO_HEX); });
      const std::string what = "\"" + Printable(text) + "\"";
      ExpectText(FieldText(app, IDC_REAL_TEXT), text, (what + " pasted").c_str());
      ExpectText(FieldText(app, IDC_SINGLE_HEX), entry.single, (what + " single").c_str());
      ExpectText(FieldText(app, IDC_DOUBLE_HEX), entry.doubleHex, (what + " double").c_str());
    };
    for (const RealToHexExample& entry : kRealToHexExamples) check(entry);
    for (const RealToHexExample& entry : kPastedRealToHex) check(entry);
  });
}

void TestHexToRealTable() {
  WithApp([](const App& app) {
    auto check = [&](const HexToRealExample& entry) {
      RunCommandOn(app, IDC_SINGLE_HEX, entry.pattern, true, {IDC_REAL_TEXT}, [&] { ClickButton(app, IDC_TO_REAL); });
      const std::string what = "\"" + Printable(entry.pattern) + "\"";
      ExpectText(FieldText(app, IDC_REAL_TEXT), entry.text, what.c_str());
    };
    for (const HexToRealExample& entry : kHexToRealExamples) check(entry);
    for (const HexToRealExample& entry : kPastedHexToReal) check(entry);
  });
}

void TestIntegerTables() {
  WithApp([](const App& app) {
    for (const HexToDecExample& entry : kHexToDecExamples) {
      RunCommandOn(app, IDC_HEX_VALUE, entry.hex, true, {IDC_DEC_VALUE}, [&] { ClickButton(app, IDC_HEX_TO_DEC); });
      const std::string what = "16->10 on \"" + std::string(entry.hex) + "\"";
      ExpectText(FieldText(app, IDC_DEC_VALUE), entry.decimal, what.c_str());
    }
    // Leading zeros do not survive the round trip.
    RunCommandOn(app, IDC_DEC_VALUE, "007", false, {IDC_HEX_VALUE}, [&] { ClickButton(app, IDC_DEC_TO_HEX); });
    SetFieldText(app, IDC_DEC_VALUE, kUntouched);
    ClickButton(app, IDC_HEX_TO_DEC);
    ExpectText(WaitForFieldChange(app, IDC_DEC_VALUE, kUntouched), "7", "007 there and back");
  });
}

// The decimal field as the platform reads it for IDC_DEC_TO_HEX, against the
// one model of that reading (dialog_integer.h) and the values the table pins.
// The texts go in by WM_SETTEXT, past the field's style and limit, in the
// table's order.
void TestDecimalFieldReadsLikeTheModel() {
  WithApp([](const App& app) {
    for (const DecimalFieldReading& entry : kDecimalFieldReadings) {
      RunCommandOn(app, IDC_DEC_VALUE, entry.text, false, {IDC_HEX_VALUE}, [&] { ClickButton(app, IDC_DEC_TO_HEX); });
      const uint32_t model = ReadUnsignedLikeDialog(entry.text);
      char wanted[16];
      std::snprintf(wanted, sizeof wanted, "%08lX", static_cast<unsigned long>(model));
      const std::string what = "10->16 on \"" + Printable(entry.text) + "\"";
      ExpectText(FieldText(app, IDC_HEX_VALUE), wanted, what.c_str());
      Expect(model == entry.value, "the model reads \"%s\" as %lu, the table says %lu", Printable(entry.text).c_str(),
             static_cast<unsigned long>(model), static_cast<unsigned long>(entry.value));
    }
  });
}

void TestRoundTripsAndTheDoubleField() {
  WithApp([](const App& app) {
    // The infinity's text reads back as 1.
    RunCommandOn(app, IDC_SINGLE_HEX, "7F800000", false, {IDC_REAL_TEXT}, [&] { ClickButton(app, IDC_TO_REAL); });
    ExpectText(FieldText(app, IDC_REAL_TEXT), "1.#INF00", "7F800000 to real");
    SetFieldText(app, IDC_DOUBLE_HEX, kUntouched);
    ClickButton(app, IDC_TO_HEX);
    ExpectText(WaitForFieldChange(app, IDC_DOUBLE_HEX, kUntouched), "3FF0000000000000", "1.#INF00 back, double");
    ExpectText(FieldText(app, IDC_SINGLE_HEX), "3F800000", "1.#INF00 back, single");
    // 3.141 there and back gives the single's value to six places.
    SetFieldText(app, IDC_REAL_TEXT, "3.141");
    SetFieldText(app, IDC_DOUBLE_HEX, kUntouched);
    ClickButton(app, IDC_TO_HEX);
    WaitForFieldChange(app, IDC_DOUBLE_HEX, kUntouched);
    SetFieldText(app, IDC_REAL_TEXT, kUntouched);
    ClickButton(app, IDC_TO_REAL);
    ExpectText(WaitForFieldChange(app, IDC_REAL_TEXT, kUntouched), "3.141000", "3.141 there and back");
    // No command reads the double field; what the user typed there stays
    // until the next IDC_TO_HEX.
    SetFieldText(app, IDC_DOUBLE_HEX, "ABCDEF");
    SetFieldText(app, IDC_REAL_TEXT, kUntouched);
    ClickButton(app, IDC_TO_REAL);
    WaitForFieldChange(app, IDC_REAL_TEXT, kUntouched);
    ExpectText(FieldText(app, IDC_DOUBLE_HEX), "ABCDEF", "double field after IDC_TO_REAL");
    ClickButton(app, IDC_TO_HEX);
    ExpectText(WaitForFieldChange(app, IDC_DOUBLE_HEX, "ABCDEF"), "400920C49BA5E354", "double field after IDC_TO_HEX");
  });
}

// Only the first 99 characters of IDC_REAL_TEXT and IDC_SINGLE_HEX, and the
// first 9 of IDC_HEX_VALUE, are read.
void TestReadsAtMostTheBufferMinusOne() {
  const std::string zeros96(96, '0');
  const std::string at99 = "0." + zeros96 + "1";         // 99 characters: 1e-97
  const std::string past99 = at99 + "9";                 // the 100th is not read
  const std::string hidden = "0." + zeros96 + "0" + "1"; // the 1 is the 100th
  WithApp([&](const App& app) {
    const struct {
      const std::string* text;
      const char* single;
      const char* doubleHex;
    } reals[] = {{&at99, "00000000", "2BCB5733CB32B111"}, {&past99, "00000000", "2BCB5733CB32B111"},
                 {&hidden, "00000000", "0000000000000000"}};
    for (const auto& entry : reals) {
      RunCommandOn(app, IDC_REAL_TEXT, *entry.text, true, {IDC_SINGLE_HEX, IDC_DOUBLE_HEX},
                   [&] { ClickButton(app, IDC_TO_HEX); });
      char what[64];
      std::snprintf(what, sizeof what, "%u-character real", static_cast<unsigned>(entry.text->size()));
      ExpectText(FieldText(app, IDC_REAL_TEXT), *entry.text, (std::string(what) + " pasted").c_str());
      ExpectText(FieldText(app, IDC_DOUBLE_HEX), entry.doubleHex, what);
    }
    // The program's own writes are not limited, so IDC_SINGLE_HEX can hold more
    // than 8 characters; the command still reads 99 of them.
    const std::string pattern90 = std::string(90, ' ') + "40490625";  // 98 characters
    const std::string pattern98 = std::string(98, ' ') + "40490625";  // reads as " ... 4"
    RunCommandOn(app, IDC_SINGLE_HEX, pattern90, false, {IDC_REAL_TEXT}, [&] { ClickButton(app, IDC_TO_REAL); });
    ExpectText(FieldText(app, IDC_REAL_TEXT), "3.141000", "98-character pattern");
    RunCommandOn(app, IDC_SINGLE_HEX, pattern98, false, {IDC_REAL_TEXT}, [&] { ClickButton(app, IDC_TO_REAL); });
    ExpectText(FieldText(app, IDC_REAL_TEXT), "0.000000", "106-character pattern");
    RunCommandOn(app, IDC_HEX_VALUE, "000000064", false, {IDC_DEC_VALUE}, [&] { ClickButton(app, IDC_HEX_TO_DEC); });
    ExpectText(FieldText(app, IDC_DEC_VALUE), "100", "9-character hex integer");
    RunCommandOn(app, IDC_HEX_VALUE, "0000000064", false, {IDC_DEC_VALUE}, [&] { ClickButton(app, IDC_HEX_TO_DEC); });
    ExpectText(FieldText(app, IDC_DEC_VALUE), "6", "10-character hex integer");
  });
}

// ---------------------------------------------------------------------------
// Enter and the default button

void TestEnterRunsTheDefaultCommandFromTheFields() {
  const int fields[] = {IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_DEC_VALUE, IDC_HEX_VALUE};
  WithApp([&](const App& app) {
    for (int field : fields) {
      SetFieldText(app, IDC_REAL_TEXT, "2");
      SetFieldText(app, IDC_SINGLE_HEX, kUntouched);
      SetFieldText(app, IDC_DOUBLE_HEX, kUntouched);
      SetFieldText(app, IDC_DEC_VALUE, "255");
      SetFieldText(app, IDC_HEX_VALUE, "0");
      FocusField(app, field);
      PressKey(VK_RETURN);
      char what[48];
      std::snprintf(what, sizeof what, "Enter in field %d: IDC_DOUBLE_HEX", field);
      ExpectText(WaitForFieldChange(app, IDC_DOUBLE_HEX, kUntouched), "4000000000000000", what);
      std::snprintf(what, sizeof what, "Enter in field %d: IDC_SINGLE_HEX", field);
      ExpectText(FieldText(app, IDC_SINGLE_HEX), "40000000", what);
      // Only IDC_TO_HEX ran: the integer fields are as they were.
      std::snprintf(what, sizeof what, "Enter in field %d: IDC_HEX_VALUE", field);
      ExpectText(FieldText(app, IDC_HEX_VALUE), "0", what);
    }
  });
}

void TestEnterPressesTheFocusedButton() {
  // Tab order: IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_TO_HEX, IDC_TO_REAL,
  // IDC_DEC_VALUE, IDC_HEX_VALUE, IDC_DEC_TO_HEX, IDC_HEX_TO_DEC.
  const struct {
    int tabFrom;
    int tabs;
    int button;
    int target;
    const char* result;
  } cases[] = {
      {IDC_DOUBLE_HEX, 2, IDC_TO_REAL, IDC_REAL_TEXT, "1.500000"},
      {IDC_HEX_VALUE, 1, IDC_DEC_TO_HEX, IDC_HEX_VALUE, "000000FF"},
      {IDC_HEX_VALUE, 2, IDC_HEX_TO_DEC, IDC_DEC_VALUE, "16"},
  };
  WithApp([&](const App& app) {
    for (const auto& entry : cases) {
      SetFieldText(app, IDC_REAL_TEXT, "2");
      SetFieldText(app, IDC_SINGLE_HEX, "3FC00000");
      SetFieldText(app, IDC_DOUBLE_HEX, kUntouched);
      SetFieldText(app, IDC_DEC_VALUE, "255");
      SetFieldText(app, IDC_HEX_VALUE, "10");
      FocusField(app, entry.tabFrom);
      for (int i = 0; i < entry.tabs; ++i) PressKey(VK_TAB);
      Expect(WaitUntil([&] { return FocusedWindow(app) == Control(app, entry.button); }, 3000),
             "%d tabs from field %d do not reach button %d", entry.tabs, entry.tabFrom, entry.button);
      const std::string before = FieldText(app, entry.target);
      PressKey(VK_RETURN);
      char what[48];
      std::snprintf(what, sizeof what, "Enter on button %d", entry.button);
      ExpectText(WaitForFieldChange(app, entry.target, before), entry.result, what);
      // The default button's IDC_TO_HEX did not run instead.
      std::snprintf(what, sizeof what, "Enter on button %d: IDC_DOUBLE_HEX", entry.button);
      ExpectText(FieldText(app, IDC_DOUBLE_HEX), kUntouched, what);
    }
  });
}

// ---------------------------------------------------------------------------
// The About message

void TestAboutFromTheIcon() {
  WithApp([](const App& app) {
    ClickButton(app, IDC_APP_ICON);
    HWND box = WaitForMessageBox(app);
    if (!Expect(box != nullptr, "a click on the icon shows no message box")) return;
    ExpectAboutMessage(app, box);
    // The main window takes no input while the message is up.
    ClickButton(app, IDC_TO_REAL);
    PumpFor(300);
    Expect(FieldText(app, IDC_REAL_TEXT) == "3.141", "a button of the disabled window still worked");
    DismissAbout(app, box, [&](HWND shown) { Click(OkButtonOf(shown)); });
  });
}

void TestAboutFromTheContactLine() {
  WithApp([](const App& app) {
    ExpectText(FieldText(app, IDC_CONTACT), QUENVAR_CONTACT_ADDRESS, "contact line");
    ClickButton(app, IDC_CONTACT);
    HWND box = WaitForMessageBox(app);
    if (!Expect(box != nullptr, "a click on the contact line shows no message box")) return;
    ExpectAboutMessage(app, box);
    DismissAbout(app, box, [](HWND) { PressKey(VK_RETURN); });
    // And again from the contact line, dismissed with Esc this time.
    ClickButton(app, IDC_CONTACT);
    box = WaitForMessageBox(app);
    if (!Expect(box != nullptr, "a second click on the contact line shows no message box")) return;
    DismissAbout(app, box, [](HWND) { PressKey(VK_ESCAPE); });
  });
}

void TestAboutThroughWmCommand() {
  const int commands[] = {IDC_APP_ICON, IDC_CONTACT};
  WithApp([&](const App& app) {
    for (int command : commands) {
      // Posted: the message box's own loop runs until it is dismissed.
      PostMessageA(app.dialog, WM_COMMAND, MAKEWPARAM(command, STN_CLICKED), 0);
      HWND box = WaitForMessageBox(app);
      if (!Expect(box != nullptr, "WM_COMMAND %d shows no message box", command)) return;
      ExpectAboutMessage(app, box);
      DismissAbout(app, box, [](HWND shown) { PostMessageA(shown, WM_COMMAND, IDOK, 0); });
    }
  });
}

// ---------------------------------------------------------------------------
// Keystroke filters, with real keystrokes

// Types keys into field, then a sentinel that passes; once the sentinel shows,
// every key before it has been handled. Answers the field's text.
std::string TypeThenSentinel(const App& app, int field, const std::string& keys, const std::string& sentinel) {
  TypeText(keys);
  TypeText(sentinel);
  std::string last;
  WaitUntil(
      [&] {
        last = FieldText(app, field);
        return last.size() >= sentinel.size() && last.compare(last.size() - sentinel.size(), sentinel.size(),
                                                              sentinel) == 0;
      },
      4000);
  return last;
}

// Rings one bell on purpose and answers the count it brought. The display
// handles one program's requests in order, so a count that arrives exactly
// one above before proves no other bell came from what ran in between.
long RingMarkerBell(const App& app) {
  const long before = BellCount();
  FocusField(app, IDC_REAL_TEXT);
  TypeText("-");
  return WaitForBells(before + 1) - before;
}

void TestRealFieldTakesDigitsAndPoint() {
  WithApp([](const App& app) {
    SetFieldText(app, IDC_REAL_TEXT, "");
    FocusField(app, IDC_REAL_TEXT);
    const long bellsBefore = BellCount();
    ExpectText(TypeThenSentinel(app, IDC_REAL_TEXT, "0123456789.", "5"), "0123456789.5", "digits and point typed");
    Expect(RingMarkerBell(app) == 1 && BellCount() == bellsBefore + 1, "accepted keys rang a bell");
    // Each refused key beeps once and inserts nothing.
    const std::string refused = "-+eE ,xa/";
    SetFieldText(app, IDC_REAL_TEXT, "1");
    FocusField(app, IDC_REAL_TEXT);
    const long refusedBefore = BellCount();
    ExpectText(TypeThenSentinel(app, IDC_REAL_TEXT, refused, "2"), "12", "refused keys typed");
    const long wanted = refusedBefore + static_cast<long>(refused.size());
    WaitForBells(wanted);
    PumpFor(300);  // room for a bell too many to arrive
    Expect(BellCount() == wanted, "%u refused keys rang %ld bells", static_cast<unsigned>(refused.size()),
           BellCount() - refusedBefore);
  });
}

void TestHexFieldsTakeHexDigitsSilently() {
  const int fields[] = {IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_HEX_VALUE};
  WithApp([&](const App& app) {
    for (int field : fields) {
      SetFieldText(app, field, "");
      FocusField(app, field);
      char what[48];
      std::snprintf(what, sizeof what, "field %d, \"0f\" typed", field);
      ExpectText(TypeThenSentinel(app, field, "0f", "9"), "0F9", what);
      SetFieldText(app, field, "");
      FocusField(app, field);
      std::snprintf(what, sizeof what, "field %d, \"aBc\" typed", field);
      ExpectText(TypeThenSentinel(app, field, "aBc", "7"), "ABC7", what);
      SetFieldText(app, field, "1");
      FocusField(app, field);
      const long bellsBefore = BellCount();
      std::snprintf(what, sizeof what, "field %d, refused keys typed", field);
      ExpectText(TypeThenSentinel(app, field, "g -.xZ+", "2"), "12", what);
      Expect(RingMarkerBell(app) == 1 && BellCount() == bellsBefore + 1,
             "refused keys in field %d rang a bell", field);
    }
    // The limit binds typing: a ninth digit does not enter IDC_SINGLE_HEX.
    SetFieldText(app, IDC_SINGLE_HEX, "");
    FocusField(app, IDC_SINGLE_HEX);
    TypeText("123456789");
    PumpFor(300);
    ExpectText(FieldText(app, IDC_SINGLE_HEX), "12345678", "nine digits typed into IDC_SINGLE_HEX");
  });
}

// Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z reach the fields as the characters 0x03,
// 0x16, 0x18 and 0x1A: swallowed, with a bell in IDC_REAL_TEXT only.
void TestClipboardKeysAreSwallowed() {
  const struct {
    int field;
    long bellsPerKey;
  } cases[] = {{IDC_REAL_TEXT, 1}, {IDC_SINGLE_HEX, 0}, {IDC_HEX_VALUE, 0}};
  WithApp([&](const App& app) {
    for (const auto& entry : cases) {
      char what[64];
      SetFieldText(app, entry.field, "12");
      FocusField(app, entry.field);
      const long bellsBefore = BellCount();
      // Ctrl+V: nothing is pasted.
      SetClipboardText("999");
      PressWith(VK_CONTROL, 'V');
      std::snprintf(what, sizeof what, "field %d after Ctrl+V", entry.field);
      ExpectText(TypeThenSentinel(app, entry.field, "", "3"), "123", what);
      // Ctrl+C and Ctrl+X on the whole text: the clipboard keeps its text and
      // the field keeps its own.
      SetClipboardText("kept");
      PressKey(VK_HOME);
      PressWith(VK_SHIFT, VK_END);
      PressWith(VK_CONTROL, 'C');
      PressWith(VK_CONTROL, 'X');
      PressKey(VK_END);
      std::snprintf(what, sizeof what, "field %d after Ctrl+C and Ctrl+X", entry.field);
      ExpectText(TypeThenSentinel(app, entry.field, "", "4"), "1234", what);
      std::snprintf(what, sizeof what, "clipboard after Ctrl+C and Ctrl+X in field %d", entry.field);
      ExpectText(ClipboardText(), "kept", what);
      // Ctrl+Z: the typing is not undone, although the control could.
      Expect(SendTo(Control(app, entry.field), EM_CANUNDO, 0, 0) != 0, "field %d has nothing to undo", entry.field);
      PressWith(VK_CONTROL, 'Z');
      std::snprintf(what, sizeof what, "field %d after Ctrl+Z", entry.field);
      ExpectText(TypeThenSentinel(app, entry.field, "", "5"), "12345", what);
      const long wanted = bellsBefore + 4 * entry.bellsPerKey;
      if (entry.bellsPerKey) WaitForBells(wanted);
      Expect(RingMarkerBell(app) == 1 && BellCount() == wanted + 1, "the clipboard keys in field %d rang %ld bells",
             entry.field, BellCount() - 1 - bellsBefore);
    }
  });
}

// Delete, the arrows, Home and End are keys, not characters: they pass.
void TestEditingKeysStillWork() {
  const int fields[] = {IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_HEX_VALUE};
  WithApp([&](const App& app) {
    for (int field : fields) {
      SetFieldText(app, field, "12345");
      FocusField(app, field);
      PressKey(VK_LEFT);
      PressKey(VK_LEFT);
      PressKey(VK_BACK);       // 1245, caret after 12
      PressKey(VK_HOME);
      PressKey(VK_DELETE);     // 245
      PressKey(VK_RIGHT);      // caret after 2
      TypeText("9");           // 2945
      PressKey(VK_END);
      char what[48];
      std::snprintf(what, sizeof what, "field %d after editing keys", field);
      ExpectText(TypeThenSentinel(app, field, "", "0"), "29450", what);
      // Up and Down move the caret of a one-line field to its ends.
      PressKey(VK_UP);
      PressKey(VK_HOME);
      PressKey(VK_DOWN);
      PressKey(VK_END);
      std::snprintf(what, sizeof what, "field %d after Up and Down", field);
      ExpectText(TypeThenSentinel(app, field, "", "7"), "294507", what);
    }
  });
}

// The edit control's own paste bypasses the filters but not the limits.
void TestPasteBypassesTheFilterNotTheLimit() {
  const struct {
    int field;
    const char* pasted;
    const char* shown;
  } cases[] = {
      {IDC_SINGLE_HEX, "abcdefghijk", "ABCDEFGH"},
      {IDC_DOUBLE_HEX, "0123456789abcdefXYZ", "0123456789ABCDEF"},
      {IDC_HEX_VALUE, "xyz123456789", "XYZ12345"},
      {IDC_DEC_VALUE, "12345678901", "1234567890"},
      {IDC_REAL_TEXT, "-1.5e+3 ", "-1.5e+3 "},
  };
  WithApp([&](const App& app) {
    for (const auto& entry : cases) {
      PasteIntoField(app, entry.field, entry.pasted);
      char what[48];
      std::snprintf(what, sizeof what, "\"%s\" pasted into field %d", entry.pasted, entry.field);
      ExpectText(FieldText(app, entry.field), entry.shown, what);
    }
    SetFieldText(app, IDC_DOUBLE_HEX, kUntouched);
    ClickButton(app, IDC_TO_HEX);
    ExpectText(WaitForFieldChange(app, IDC_DOUBLE_HEX, kUntouched), "C097700000000000", "pasted -1.5e+3, double");
    ExpectText(FieldText(app, IDC_SINGLE_HEX), "C4BB8000", "pasted -1.5e+3, single");
  });
}

// IDC_DEC_VALUE is not subclassed: its digits-only style decides.
void TestDecimalFieldTakesDigitsByItsStyle() {
  WithApp([](const App& app) {
    SetFieldText(app, IDC_DEC_VALUE, "");
    FocusField(app, IDC_DEC_VALUE);
    ExpectText(TypeThenSentinel(app, IDC_DEC_VALUE, "12a-3", "4"), "1234", "\"12a-34\" typed into IDC_DEC_VALUE");
  });
}

// ---------------------------------------------------------------------------
// The pointer

void TestHandOverContactLineArrowOverIcon() {
  Expect(!handPointer.empty() && !arrowPointer.empty() && handPointer != arrowPointer,
         "no reference pointers (hand \"%s\", arrow \"%s\")", handPointer.c_str(), arrowPointer.c_str());
  WithApp([](const App& app) {
    ExpectText(PointerOver(Control(app, IDC_CONTACT)), handPointer, "pointer over the contact line");
    ExpectText(PointerOver(Control(app, IDC_APP_ICON)), arrowPointer, "pointer over the icon");
    ExpectText(PointerOver(Control(app, IDC_CONTACT)), handPointer, "pointer back over the contact line");
    ExpectText(PointerOver(Control(app, IDC_TO_HEX)), arrowPointer, "pointer over a button");
  });
}

const TestCase kTests[] = {
    {"startup_texts_and_focus", TestStartupTextsAndFocus},
    {"length_limits", TestLengthLimits},
    {"window_frame_and_icons", TestWindowFrameAndIcons},
    {"manifest_selects_common_controls_6", TestManifestSelectsCommonControls6},
    {"commands_through_buttons", TestCommandsThroughButtons},
    {"commands_through_wm_command", TestCommandsThroughWmCommand},
    {"close_commands_give_their_exit_code", TestCloseCommandsGiveTheirExitCode},
    {"esc_ends_with_exit_code_2", TestEscEndsWithExitCode2},
    {"close_box_ends_with_exit_code_2", TestCloseBoxEndsWithExitCode2},
    {"real_to_hex_table", TestRealToHexTable},
    {"hex_to_real_table", TestHexToRealTable},
    {"integer_tables", TestIntegerTables},
    {"decimal_field_reads_like_the_model", TestDecimalFieldReadsLikeTheModel},
    {"round_trips_and_the_double_field", TestRoundTripsAndTheDoubleField},
    {"reads_at_most_the_buffer_minus_one", TestReadsAtMostTheBufferMinusOne},
    {"enter_runs_the_default_command_from_the_fields", TestEnterRunsTheDefaultCommandFromTheFields},
    {"enter_presses_the_focused_button", TestEnterPressesTheFocusedButton},
    {"about_from_the_icon", TestAboutFromTheIcon},
    {"about_from_the_contact_line", TestAboutFromTheContactLine},
    {"about_through_wm_command", TestAboutThroughWmCommand},
    {"real_field_takes_digits_and_point", TestRealFieldTakesDigitsAndPoint},
    {"hex_fields_take_hex_digits_silently", TestHexFieldsTakeHexDigitsSilently},
    {"clipboard_keys_are_swallowed", TestClipboardKeysAreSwallowed},
    {"editing_keys_still_work", TestEditingKeysStillWork},
    {"paste_bypasses_the_filter_not_the_limit", TestPasteBypassesTheFilterNotTheLimit},
    {"decimal_field_takes_digits_by_its_style", TestDecimalFieldTakesDigitsByItsStyle},
    {"hand_over_contact_line_arrow_over_icon", TestHandOverContactLineArrowOverIcon},
};

}  // namespace

int main(int argc, char** argv) {
  if (!HasArguments(argc, 2, "e2e_driver QUENVAR_EXE WATCH_DIR [FILTER]")) return 2;
  quenvarPath = argv[1];
  watchDir = argv[2];
  const std::string filter = argc > 3 ? argv[3] : "";
  if (!CodePageIs936()) return 1;
  if (BellCount() < 0 || DisplayedPointer().empty()) {
    std::printf("FAIL - x_watch\n    nothing from x_watch in %s\n", watchDir.c_str());
    return 1;
  }
  LearnReferencePointers();
  return RunTestsToTheEnd(kTests, filter);
}
