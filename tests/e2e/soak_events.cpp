// The soak's event generators. Each draws one user event from the run's
// generator, does it to the real window, and compares the five fields read
// back with what the field model says the event must have done.
#include <cstdio>
#include <cstdlib>

#include "resource.h"
#include "soak.h"

namespace soak {

namespace {

// The decimal field holds at most 10 characters (its limit, and the longest
// text the program writes there); the platform's integer reading sees them all.
constexpr int kIntegerReadSize = 64;

// A marker no command writes: a target showing it has not been written yet.
const wchar_t kMarker[] = L"~";

void Selection(Run& run, int field, size_t* start, size_t* end) {
  LRESULT selection = 0;
  Answer(run, run.fieldWindow[field], EM_GETSEL, 0, 0, &selection);
  *start = LOWORD(selection);
  *end = HIWORD(selection);
}

// Polls done every millisecond for up to timeoutMs.
template <typename Predicate>
bool WaitFor(Predicate done, int timeoutMs = kAnswerMs) {
  return WaitUntil(done, timeoutMs, 1);
}

void FocusByMessage(Run& run, int field) {
  // The dialog's own way to move the focus; it selects the field's whole text.
  Answer(run, run.app.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(run.fieldWindow[field]), TRUE);
}

// The client area of window in screen coordinates, without 2 pixels at each
// side: a click there never lands on an edit field's border.
RECT InnerRect(HWND window) {
  RECT rect = {};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  InflateRect(&rect, -2, 0);
  return rect;
}

// A point on the horizontal middle line of window's client area.
POINT RandomPointIn(Run& run, HWND window) {
  const RECT rect = InnerRect(window);
  const LONG width = rect.right - rect.left;
  POINT point = {rect.left + static_cast<LONG>(Below(run, static_cast<unsigned>(width > 1 ? width : 1))),
                 (rect.top + rect.bottom) / 2};
  return point;
}

// A real click; the point and time are kept so a click meant to focus an
// edit field can keep clear of making a double-click, which does not focus.
void ClickPoint(Run& run, POINT point) {
  ClickAt(point);
  run.lastClickPoint = point;
  run.lastClickTick = GetTickCount64();
}

// A single click at a random point of field: one that would join the last
// click into a double-click moves a third of the field's width away.
void ClickIntoField(Run& run, HWND field) {
  POINT point = RandomPointIn(run, field);
  const bool recent = GetTickCount64() - run.lastClickTick <= GetDoubleClickTime() + 100;
  if (recent && std::labs(point.x - run.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::labs(point.y - run.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
    const RECT rect = InnerRect(field);
    const LONG third = (rect.right - rect.left) / 3;
    point.x += point.x + third < rect.right ? third : -third;
  }
  ClickPoint(run, point);
}

std::wstring ClipboardWide(Run& run) {
  std::wstring text;
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) {
    Problem(run, "the clipboard stays open");
    return text;
  }
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const wchar_t* chars = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (chars) text = chars;
  if (data) GlobalUnlock(data);
  CloseClipboard();
  return text;
}

std::wstring Replaced(Run& run, int field, const std::wstring& text, size_t start, size_t end,
                      const std::wstring& insert) {
  return ReplaceWithinLimit(kFields[field].kind, static_cast<size_t>(run.limitOf[field]), text, start, end, insert);
}

// ---------------------------------------------------------------------------
// Characters posted to the focused field.

void PostByte(Run& run, HWND field, unsigned byte) {
  PostMessageA(field, WM_CHAR, byte, 1);
  // A lead byte of the 8-bit code page waits for its trail byte before it
  // goes out; the trail is one of 0x80-0xFE, so no part of the pair is a
  // character any field takes.
  if (IsDBCSLeadByteEx(run.inputCodePage, static_cast<BYTE>(byte))) {
    PostMessageA(field, WM_CHAR, 0x80 + Below(run, 0x7F), 1);
  }
}

// ---------------------------------------------------------------------------
// Real keystrokes.

// Presses the keys that type character c.
void TypeCharacter(unsigned c) {
  if (c == 0x08) {
    PressKey(VK_BACK);
  } else if (c == 0x7F) {
    PressWith(VK_CONTROL, VK_BACK);
  } else if (c >= 0x01 && c <= 0x1A) {
    PressWith(VK_CONTROL, static_cast<WORD>('A' + c - 1));
  } else if (c == 0x1B) {
    PressWith(VK_CONTROL, VK_OEM_4);  // Ctrl+[
  } else if (c == 0x1C) {
    PressWith(VK_CONTROL, VK_OEM_5);  // Ctrl+backslash
  } else if (c == 0x1D) {
    PressWith(VK_CONTROL, VK_OEM_6);  // Ctrl+]
  } else {
    TypeText(std::string(1, static_cast<char>(c)));
  }
}

struct EditingKey {
  WORD key;
  bool shift;
  const char* name;
};

const EditingKey kEditingKeys[] = {
    {VK_BACK, false, "Backspace"}, {VK_DELETE, false, "Delete"},     {VK_LEFT, false, "Left"},
    {VK_RIGHT, false, "Right"},    {VK_HOME, false, "Home"},         {VK_END, false, "End"},
    {VK_UP, false, "Up"},          {VK_DOWN, false, "Down"},         {VK_LEFT, true, "Shift+Left"},
    {VK_RIGHT, true, "Shift+Right"}, {VK_HOME, true, "Shift+Home"}, {VK_END, true, "Shift+End"},
};
constexpr unsigned kEditingKeyCount = sizeof kEditingKeys / sizeof kEditingKeys[0];

// ---------------------------------------------------------------------------
// Pastes.

const char kNumberBytes[] = "0123456789.eEdD+- \t,";
const char kHexBytes[] = "0123456789abcdefABCDEFxX+- g";

std::string RandomPasteText(Run& run) {
  // Mostly short, sometimes long, now and then huge (up to 100,000 bytes).
  const unsigned band = Below(run, 1000);
  size_t length;
  if (band < 600) {
    length = Below(run, 17);
  } else if (band < 850) {
    length = 17 + Below(run, 184);
  } else if (band < 975) {
    length = 201 + Below(run, 4800);
  } else {
    length = Percent(run, 25) ? 100000 : 5001 + Below(run, 95000);
  }
  std::string text(length, ' ');
  // Any byte; any byte but the line feed, at which a field's paste stops;
  // bytes of decimal numbers; bytes of hexadecimal ones.
  const unsigned alphabet = Below(run, 4);
  for (char& c : text) {
    if (alphabet == 0) {
      c = static_cast<char>(1 + Below(run, 255));
    } else if (alphabet == 1) {
      do {
        c = static_cast<char>(1 + Below(run, 255));
      } while (c == '\n');
    } else if (alphabet == 2) {
      c = kNumberBytes[Below(run, sizeof kNumberBytes - 1)];
    } else {
      c = kHexBytes[Below(run, sizeof kHexBytes - 1)];
    }
  }
  return text;
}

// ---------------------------------------------------------------------------
// Commands: a button click, Enter, or WM_COMMAND.

// Works out what command must write from its source, marks its targets,
// runs trigger, waits for the last target to be written and checks them all.
template <typename Trigger>
void CommandEvent(Run& run, const Command& command, Trigger trigger) {
  const int source = IndexOf(command.source);
  const int readSize = command.readSize != 0 ? command.readSize : kIntegerReadSize;
  const Outcome outcome = OutcomeOf(command, ReadNarrow(run, run.fieldWindow[source], readSize), run.overflowSeen);
  Fields expected = run.current;
  for (int t = 0; t < command.targetCount; ++t) {
    const int target = IndexOf(command.targets[t]);
    Answer(run, run.fieldWindow[target], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kMarker));
    expected.text[target] = outcome.results[t];
  }
  trigger();
  const int last = IndexOf(command.targets[command.targetCount - 1]);
  if (!WaitFor([&] { return ReadWide(run, run.fieldWindow[last]) != kMarker || CurrentTestFailed(); })) {
    Problem(run, "command %d did not write field %d within %d ms", command.id, kFields[last].id, kAnswerMs);
  }
  const Fields actual = ReadAll(run);
  bool loose[kFieldCount] = {};
  for (int t = 0; t < command.targetCount; ++t) {
    const int target = IndexOf(command.targets[t]);
    if (!HasForm(command.targets[t], actual.text[target])) {
      Problem(run, "command %d wrote %s into field %d, not a text of its form", command.id,
              Shown(actual.text[target]).c_str(), command.targets[t]);
    }
  }
  const bool exact = outcome.alternative.empty();
  if (!exact) {
    const int target = IndexOf(command.targets[0]);
    loose[target] = true;
    if (actual.text[target] != outcome.results[0] && actual.text[target] != outcome.alternative) {
      Problem(run, "command %d wrote %s into field %d after an overflow, neither of the two readings", command.id,
              Shown(actual.text[target]).c_str(), command.targets[0]);
    }
  }
  CheckFields(run, expected, actual, loose);
  if (outcome.overflow) run.overflowSeen = true;
  run.current = actual;
  ++run.tally.commands;
  if (exact) ++run.tally.exactCommands;
}

const int kTabStops[] = {IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_TO_HEX, IDC_TO_REAL,
                         IDC_DEC_VALUE, IDC_HEX_VALUE, IDC_DEC_TO_HEX, IDC_HEX_TO_DEC};

}  // namespace

// ---------------------------------------------------------------------------
// The events.

void PostCharEvent(Run& run) {
  const int field = Draw(run, &run.fieldDeck);
  const unsigned byte = static_cast<unsigned>(Draw(run, &run.byteDeck[field]));
  const FieldKind kind = kFields[field].kind;
  HWND window = run.fieldWindow[field];
  BeginEvent(run, "WM_CHAR 0x%02X posted to field %d", byte, kFields[field].id);
  if (FocusedWindow(run.app) != window) FocusByMessage(run, field);
  if (Percent(run, 30)) {
    const unsigned length = static_cast<unsigned>(run.current.text[field].size());
    Answer(run, window, EM_SETSEL, Below(run, length + 1), Below(run, length + 1));
  }
  size_t start = 0, end = 0;
  Selection(run, field, &start, &end);
  const std::wstring text = run.current.text[field];

  // The modify flag, cleared by a message posted behind the character, says
  // when the character has been handled.
  Answer(run, window, EM_SETMODIFY, TRUE, 0);
  PostByte(run, window, byte);
  PostMessageW(window, EM_SETMODIFY, FALSE, 0);
  LRESULT modified = 1;
  if (!WaitFor([&] { return Answer(run, window, EM_GETMODIFY, 0, 0, &modified) && modified == 0; })) {
    Problem(run, "the posted character was not handled within %d ms", kAnswerMs);
  }
  ++run.postedCount[field][byte];
  ++run.tally.posted;

  Fields expected = run.current;
  bool loose[kFieldCount] = {};
  std::wstring& result = expected.text[field];
  if (byte == 0x08) {
    result = Backspace(text, start, end);
  } else if (byte < 0x80 && Inserts(kind, byte)) {
    result = Replaced(run, field, text, start, end, std::wstring(1, static_cast<wchar_t>(byte)));
  } else if (kind == kNumberField && byte == 0x16) {
    // Ctrl+V reaches the unfiltered field and pastes.
    result = Replaced(run, field, text, start, end, FirstLine(ClipboardWide(run)));
  } else if (kind == kNumberField && byte == 0x18) {
    result = text.substr(0, start) + text.substr(end);  // Ctrl+X cuts the selection
  } else if (kind == kNumberField && byte == 0x1A) {
    loose[field] = true;  // Ctrl+Z undoes the field's last edit: only the limit is known
  }
  const Fields actual = ReadAll(run);
  CheckFields(run, expected, actual, loose);
  run.current = actual;
  EndEvent(run, 1);
}

// Focuses field (by WM_NEXTDLGCTL, or by a click), types keys, then Tab: once
// the focus has moved on, every key before the Tab has been handled.
void TypedRunEvent(Run& run) {
  const int field = static_cast<int>(Below(run, kFieldCount));
  const FieldKind kind = kFields[field].kind;
  // A plain run (End, then characters and Backspace) has an exact outcome;
  // a mixed one, with editing keys and control characters, is held to what
  // it may have inserted.
  const bool plain = Percent(run, 50);
  const bool byClick = Percent(run, 50);
  std::string keys;
  long events = 0;
  if (byClick) {
    // The Tab's arrival is seen as the focus reaching the next stop, so the
    // click must not start from there.
    if (FocusedWindow(run.app) == run.nextTabStop[field]) FocusByMessage(run, field);
    ClickIntoField(run, run.fieldWindow[field]);
    keys += "click ";
    ++run.tally.clicks;
    ++events;
  } else {
    FocusByMessage(run, field);
  }
  const std::wstring before = run.current.text[field];
  std::wstring model = before;
  std::vector<long> allowed(65536, 0);  // what the mixed run may have inserted
  bool pastes = false;
  if (plain) {
    PressKey(VK_END);
    keys += "End ";
    ++events;
  }
  const unsigned count = 1 + Below(run, 12);
  for (unsigned k = 0; k < count; ++k) {
    if (!plain && Percent(run, 45)) {
      const EditingKey& key = kEditingKeys[Below(run, kEditingKeyCount)];
      if (key.shift) {
        PressWith(VK_SHIFT, key.key);
      } else {
        PressKey(key.key);
      }
      keys += key.name;
      keys += ' ';
      ++events;
      continue;
    }
    unsigned c = static_cast<unsigned>(Draw(run, &run.typedDeck));
    // Plain runs type printable keys and, now and then, Backspace.
    if (plain && Percent(run, 10)) c = 0x08;
    while (plain && c != 0x08 && (c < 0x20 || c == 0x7F)) c = static_cast<unsigned>(Draw(run, &run.typedDeck));
    TypeCharacter(c);
    ++run.typedCount[field][c];
    char name[8];
    std::snprintf(name, sizeof name, c > 0x20 && c < 0x7F ? "%c " : "0x%02X ", c);
    keys += name;
    ++events;
    if (plain) {
      if (c == 0x08) {
        if (!model.empty()) model.pop_back();
      } else if (Inserts(kind, c) && static_cast<LRESULT>(model.size()) < run.limitOf[field]) {
        model += AsEntered(kind, std::wstring(1, static_cast<wchar_t>(c)));
      }
    } else if (Inserts(kind, c)) {
      ++allowed[AsEntered(kind, std::wstring(1, static_cast<wchar_t>(c)))[0]];
    } else if (kind == kNumberField && (c == 0x16 || c == 0x1A)) {
      pastes = true;  // Ctrl+V or Ctrl+Z in the unfiltered field
    }
  }
  BeginEvent(run, "keys into field %d: %sTab", kFields[field].id, keys.c_str());
  PressKey(VK_TAB);
  ++events;
  if (!WaitFor([&] { return FocusedWindow(run.app) == run.nextTabStop[field]; })) {
    Problem(run, "the Tab after the keys did not move the focus to control %d within %d ms; it is on control %d",
            GetDlgCtrlID(run.nextTabStop[field]), kAnswerMs, GetDlgCtrlID(FocusedWindow(run.app)));
  }
  run.tally.keys += events;

  Fields expected = run.current;
  bool loose[kFieldCount] = {};
  const Fields actual = ReadAll(run);
  if (plain) {
    expected.text[field] = model;
  } else {
    loose[field] = true;
    if (!pastes) {
      // Every character now there was there before or was typed and taken.
      for (wchar_t c : before) ++allowed[c];
      for (wchar_t c : actual.text[field]) {
        if (--allowed[c] < 0) {
          Problem(run, "field %d reads %s: a '%s' that was neither there nor typed", kFields[field].id,
                  Shown(actual.text[field]).c_str(), WideToUtf8(std::wstring(1, c)).c_str());
          break;
        }
      }
    }
  }
  CheckFields(run, expected, actual, loose);
  run.current = actual;
  EndEvent(run, events);
}

void PasteEvent(Run& run) {
  const int field = static_cast<int>(Below(run, kFieldCount));
  const std::string pasted = RandomPasteText(run);
  const bool whole = Percent(run, 60);
  BeginEvent(run, "paste of %u bytes into field %d%s", static_cast<unsigned>(pasted.size()), kFields[field].id,
             whole ? " over its whole text" : " over a random selection");
  if (!SetClipboardText(pasted)) Problem(run, "cannot put the text on the clipboard");
  const std::wstring clip = ClipboardWide(run);
  const unsigned length = static_cast<unsigned>(run.current.text[field].size());
  if (whole) {
    Answer(run, run.fieldWindow[field], EM_SETSEL, 0, -1);
  } else {
    Answer(run, run.fieldWindow[field], EM_SETSEL, Below(run, length + 1), Below(run, length + 1));
  }
  size_t start = 0, end = 0;
  Selection(run, field, &start, &end);
  Answer(run, run.fieldWindow[field], WM_PASTE, 0, 0, nullptr, kPasteAnswerMs);
  Tally& tally = run.tally;
  ++tally.pastes;
  tally.pastedBytes += static_cast<long>(pasted.size());
  if (static_cast<long>(pasted.size()) > tally.longestPaste) tally.longestPaste = static_cast<long>(pasted.size());

  Fields expected = run.current;
  expected.text[field] = Replaced(run, field, run.current.text[field], start, end, FirstLine(clip));
  const Fields actual = ReadAll(run);
  CheckFields(run, expected, actual);
  run.current = actual;
  EndEvent(run, 1);
}

void ButtonClickEvent(Run& run) {
  const Command& command = kCommands[Below(run, kCommandCount)];
  BeginEvent(run, "click on button %d", command.id);
  CommandEvent(run, command, [&] { ClickPoint(run, RandomPointIn(run, Control(run.app, command.id))); });
  ++run.tally.clicks;
  EndEvent(run, 1);
}

void EnterEvent(Run& run) {
  if (Percent(run, 50)) {
    const int id = kTabStops[Below(run, sizeof kTabStops / sizeof kTabStops[0])];
    Answer(run, run.app.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(run.app, id)), TRUE);
  }
  // Enter presses the focused button if it has the default style, else the
  // dialog's default button, IDC_TO_HEX. A button focused by a click keeps
  // its plain style under Wine, so there Enter runs IDC_TO_HEX as well.
  HWND focus = FocusedWindow(run.app);
  const int focused = GetDlgCtrlID(focus);
  LRESULT dialogCode = 0;
  Answer(run, focus, WM_GETDLGCODE, 0, 0, &dialogCode);
  const Command* command = (dialogCode & DLGC_DEFPUSHBUTTON) ? CommandOf(focused) : nullptr;
  if ((dialogCode & DLGC_DEFPUSHBUTTON) && !command) Problem(run, "control %d has the default style", focused);
  if (!command) command = CommandOf(IDC_TO_HEX);
  BeginEvent(run, "Enter with the focus on control %d%s", focused,
             (dialogCode & DLGC_UNDEFPUSHBUTTON) ? " (a button without the default style)" : "");
  CommandEvent(run, *command, [] { PressKey(VK_RETURN); });
  ++run.tally.keys;
  EndEvent(run, 1);
}

void WmCommandEvent(Run& run) {
  const WORD notification = static_cast<WORD>(Percent(run, 50) ? Below(run, 4) : Below(run, 0x10000));
  if (Percent(run, 50)) {
    const Command& command = kCommands[Below(run, kCommandCount)];
    BeginEvent(run, "WM_COMMAND %d, code 0x%04X", command.id, notification);
    CommandEvent(run, command,
                 [&] { Answer(run, run.app.dialog, WM_COMMAND, MAKEWPARAM(command.id, notification), 0); });
  } else {
    int id;
    do {
      id = static_cast<int>(Percent(run, 50) ? 990 + Below(run, 30) : Below(run, 0x10000));
    } while (ActedOn(id));
    BeginEvent(run, "WM_COMMAND %d, code 0x%04X", id, notification);
    Answer(run, run.app.dialog, WM_COMMAND, MAKEWPARAM(id, notification), 0);
    const Fields actual = ReadAll(run);
    CheckFields(run, run.current, actual);
    run.current = actual;
    ++run.tally.otherCommands;
  }
  EndEvent(run, 1);
}

void AboutEvent(Run& run) {
  const unsigned how = Below(run, 4);
  const int id = how % 2 == 0 ? IDC_APP_ICON : IDC_CONTACT;
  const bool byClick = how < 2;
  const bool byEnter = Percent(run, 50);
  BeginEvent(run, "%s %d, then %s", byClick ? "click on" : "WM_COMMAND", id, byEnter ? "Enter" : "a click on OK");
  if (byClick) {
    ClickPoint(run, RandomPointIn(run, Control(run.app, id)));
    ++run.tally.clicks;
  } else {
    // Posted: the message box's own loop runs until it is dismissed.
    PostMessageA(run.app.dialog, WM_COMMAND, MAKEWPARAM(id, Below(run, 0x10000)), 0);
  }
  HWND box = WaitForMessageBox(run.app, kAnswerMs);
  if (!box) {
    Problem(run, "no About message appeared");
    EndEvent(run, 1);
    return;
  }
  const std::wstring caption = WideWindowText(box);
  if (caption != Utf8ToWide("关于")) Problem(run, "the message's caption is %s", Shown(caption).c_str());
  if (IsWindowEnabled(run.app.dialog)) Problem(run, "the main window is enabled while the message is shown");
  HWND ok = OkButtonOf(box);
  const size_t buttons = ButtonsOf(box).size();
  if (buttons != 1) Problem(run, "the message has %u buttons, want OK alone", static_cast<unsigned>(buttons));
  if (byEnter || !ok) {
    if (!ok) Problem(run, "the message has no OK button");
    PressKey(VK_RETURN);
    ++run.tally.keys;
  } else {
    ClickPoint(run, RandomPointIn(run, ok));
    ++run.tally.clicks;
  }
  if (!WaitFor([&] { return (!IsWindow(box) || !IsWindowVisible(box)) && IsWindowEnabled(run.app.dialog); })) {
    Problem(run, "the message was not dismissed, or the window stays disabled");
    // Leave nothing open behind the failure.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  ++run.tally.abouts;
  const Fields actual = ReadAll(run);
  CheckFields(run, run.current, actual);
  run.current = actual;
  EndEvent(run, 2);
}

}  // namespace soak
