// soak: a long run of random user events on the real quenvar.exe, under the
// platform's own dialog services. A seeded generator picks every event:
//   - a character of any byte value 0x01-0xFF posted (WM_CHAR) to the
//     focused field, each field drawing the 255 values from a shuffled deck
//     of its own, so that every value reaches it once in every 255 posts;
//   - real keystrokes through SendInput: the characters a keyboard can type
//     (printable ASCII, Backspace, Ctrl+letter and Ctrl+[ \ ] for the control
//     characters, Ctrl+Backspace), Delete, the arrows, Home and End, with a
//     click into the field first or the focus moved by WM_NEXTDLGCTL;
//   - pastes (clipboard + WM_PASTE) of 0 to 100,000 random bytes 0x01-0xFF
//     over the whole text or over a random selection;
//   - clicks on the four buttons, Enter on whatever has the focus, WM_COMMAND
//     with any identifier and notification code;
//   - a click on the icon or the contact line (or their WM_COMMAND), after
//     which the About message is found, its caption checked and the message
//     dismissed with its OK button or Enter.
// After every event the five fields are read back and compared with what the
// event must have done: characters and pastes by the field's filter, case
// and length limit; a command's targets by the conversion engine run on the
// source text read back first (and by the form of the text alone); every
// other field unchanged. The program must stay alive and answer within 5 s,
// and every field stays within its length limit. At the end Esc must end the
// program with exit code 2.
//
// Usage: soak QUENVAR_EXE [EVENTS [SEED]]   (5000 events and seed 1 unless told)
// Prints "# soak: ..." progress every 5 s and "ok - name" or "FAIL - name"
// per test; the exit code is the number of failed tests.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "float_convert.h"
#include "int_convert.h"
#include "resource.h"
#include "win_harness.h"

namespace {

// ---------------------------------------------------------------------------
// Settings of the run.

long eventTarget = 5000;
unsigned long long seed = 1;

// A message the window does not answer within this long counts as a hang.
constexpr int kAnswerMs = 5000;
// A paste of 100,000 bytes takes Wine about a second; six times that is a hang.
constexpr int kPasteAnswerMs = 30000;
constexpr int kProgressMs = 5000;

// ---------------------------------------------------------------------------
// Generator: splitmix64, so a seed names the whole run.

unsigned long long rngState;

unsigned long long NextRandom() {
  unsigned long long z = (rngState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// 0 <= result < n.
unsigned Below(unsigned n) { return static_cast<unsigned>(NextRandom() % n); }
bool Percent(unsigned p) { return Below(100) < p; }

// Hands out its cards in a shuffled order and reshuffles once all are out.
struct Deck {
  std::vector<int> cards;
  size_t next;
};

Deck MakeDeck(const std::vector<int>& cards) { return Deck{cards, cards.size()}; }

int Draw(Deck* deck) {
  if (deck->next == deck->cards.size()) {
    for (size_t i = deck->cards.size(); i > 1; --i) {
      std::swap(deck->cards[i - 1], deck->cards[Below(static_cast<unsigned>(i))]);
    }
    deck->next = 0;
  }
  return deck->cards[deck->next++];
}

// ---------------------------------------------------------------------------
// The fields and commands, as the window must behave.

enum FieldKind { kRealField, kHexField, kNumberField };

struct Field {
  int id;
  FieldKind kind;
  LRESULT limit;  // 0: the platform's default, learnt at the start
};

constexpr int kFieldCount = 5;
const Field kFields[kFieldCount] = {
    {IDC_REAL_TEXT, kRealField, 0}, {IDC_SINGLE_HEX, kHexField, 8},  {IDC_DOUBLE_HEX, kHexField, 16},
    {IDC_DEC_VALUE, kNumberField, 10}, {IDC_HEX_VALUE, kHexField, 8},
};

struct Command {
  int id;
  int source;
  int readSize;  // bytes the command reads its source into, terminator included
  int targets[2];
  int targetCount;
};

// In the order each command writes its targets.
const Command kCommands[] = {
    {IDC_TO_HEX, IDC_REAL_TEXT, 100, {IDC_SINGLE_HEX, IDC_DOUBLE_HEX}, 2},
    {IDC_TO_REAL, IDC_SINGLE_HEX, 100, {IDC_REAL_TEXT, 0}, 1},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, 0, {IDC_HEX_VALUE, 0}, 1},  // read as an integer
    {IDC_HEX_TO_DEC, IDC_HEX_VALUE, 10, {IDC_DEC_VALUE, 0}, 1},
};
constexpr int kCommandCount = sizeof kCommands / sizeof kCommands[0];

// Identifiers the window acts on; WM_COMMAND with any other changes nothing.
const int kActedOn[] = {IDOK, IDCANCEL, IDC_TO_HEX, IDC_TO_REAL, IDC_APP_ICON, IDC_DEC_TO_HEX, IDC_HEX_TO_DEC,
                        IDC_CONTACT};

// A marker no command writes: a target showing it has not been written yet.
const wchar_t kMarker[] = L"~";

// ---------------------------------------------------------------------------
// State of the run.

App app;
bool appStarted;
HWND fieldWindow[kFieldCount];
HWND nextTabStop[kFieldCount];   // where Tab takes the focus from each field
LRESULT limitOf[kFieldCount];
unsigned inputCodePage;

struct Fields {
  std::wstring text[kFieldCount];
};
Fields current;  // the texts as last read back and checked

Deck fieldDeck;
Deck byteDeck[kFieldCount];
Deck typedDeck;
long postedCount[kFieldCount][256];
long typedCount[kFieldCount][128];

long eventsDone;
long stepsDone;
std::string eventText;  // the event being checked, for the messages
std::vector<std::string> recentEvents;

struct Tally {
  long posted, keys, clicks, pastes, pastedBytes, longestPaste, commands, exactCommands, otherCommands, abouts;
  size_t longestText[kFieldCount];
};
Tally tally;

int IndexOf(int id) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (kFields[i].id == id) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Messages of a failure: the event, the seed, the recent events, the fields.

std::string Shown(const std::wstring& text) {
  std::string shown = Printable(WideToUtf8(text.size() > 80 ? text.substr(0, 80) : text));
  if (text.size() > 80) shown += "...(" + std::to_string(text.size()) + " characters)";
  return "\"" + shown + "\"";
}

void Problem(const char* format, ...) {
  if (CurrentTestFailed()) return;  // the first failure tells; the rest follow from it
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Fail("event %ld of seed %llu (%s): %s", eventsDone + 1, seed, eventText.c_str(), message);
  for (const std::string& recent : recentEvents) Fail("  after: %s", recent.c_str());
  for (int i = 0; i < kFieldCount; ++i) Fail("  field %d was %s", kFields[i].id, Shown(current.text[i]).c_str());
}

void BeginEvent(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  eventText = text;
}

void EndEvent(long events) {
  eventsDone += events;
  ++stepsDone;
  recentEvents.push_back(eventText);
  if (recentEvents.size() > 12) recentEvents.erase(recentEvents.begin());
}

// ---------------------------------------------------------------------------
// Talking to the window. Every message has a deadline; missing it is a hang.

bool Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr,
            int timeoutMs = kAnswerMs) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &answer)) {
    Problem("message 0x%04X to window %p had no answer within %d ms", message, static_cast<void*>(window), timeoutMs);
    return false;
  }
  if (result) *result = static_cast<LRESULT>(answer);
  return true;
}

std::wstring ReadWide(HWND field) {
  LRESULT length = 0;
  if (!Answer(field, WM_GETTEXTLENGTH, 0, 0, &length)) return std::wstring();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT copied = 0;
  if (!Answer(field, WM_GETTEXT, static_cast<WPARAM>(length) + 1, reinterpret_cast<LPARAM>(&text[0]), &copied)) {
    return std::wstring();
  }
  text.resize(static_cast<size_t>(copied));
  return text;
}

// The field's 8-bit text as the program reads it: at most size-1 bytes.
std::string ReadNarrow(HWND field, int size) {
  std::vector<char> text(static_cast<size_t>(size), '\0');
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(field, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_NORMAL, kAnswerMs, &ignored)) {
    Problem("reading field %d had no answer", GetDlgCtrlID(field));
  }
  text[static_cast<size_t>(size) - 1] = '\0';
  return text.data();
}

Fields ReadAll() {
  Fields fields;
  for (int i = 0; i < kFieldCount; ++i) fields.text[i] = ReadWide(fieldWindow[i]);
  return fields;
}

void Selection(int field, size_t* start, size_t* end) {
  LRESULT selection = 0;
  Answer(fieldWindow[field], EM_GETSEL, 0, 0, &selection);
  *start = LOWORD(selection);
  *end = HIWORD(selection);
}

// Polls done every millisecond for up to timeoutMs.
template <typename Predicate>
bool WaitFor(Predicate done, int timeoutMs = kAnswerMs) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(1);
  }
}

void FocusByMessage(int field) {
  // The dialog's own way to move the focus; it selects the field's whole text.
  Answer(app.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(fieldWindow[field]), TRUE);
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
POINT RandomPointIn(HWND window) {
  const RECT rect = InnerRect(window);
  const LONG width = rect.right - rect.left;
  POINT point = {rect.left + static_cast<LONG>(Below(static_cast<unsigned>(width > 1 ? width : 1))),
                 (rect.top + rect.bottom) / 2};
  return point;
}

POINT lastClickPoint;
ULONGLONG lastClickTick;

// A real click; the point and time are kept so a click meant to focus an
// edit field can keep clear of making a double-click, which does not focus.
void ClickPoint(POINT point) {
  ClickAt(point);
  lastClickPoint = point;
  lastClickTick = GetTickCount64();
}

// A single click at a random point of field: one that would join the last
// click into a double-click moves a third of the field's width away.
void ClickIntoField(HWND field) {
  POINT point = RandomPointIn(field);
  const bool recent = GetTickCount64() - lastClickTick <= GetDoubleClickTime() + 100;
  if (recent && std::labs(point.x - lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::labs(point.y - lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
    const RECT rect = InnerRect(field);
    const LONG third = (rect.right - rect.left) / 3;
    point.x += point.x + third < rect.right ? third : -third;
  }
  ClickPoint(point);
}

std::wstring ClipboardWide() {
  std::wstring text;
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) {
    Problem("the clipboard stays open");
    return text;
  }
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const wchar_t* chars = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (chars) text = chars;
  if (data) GlobalUnlock(data);
  CloseClipboard();
  return text;
}

// ---------------------------------------------------------------------------
// What a field does with what the user gives it.

bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Whether field inserts the typed character c (its filter or digits-only style).
bool Inserts(int field, unsigned c) {
  switch (kFields[field].kind) {
    case kRealField: return IsDigit(c) || c == '.';
    case kHexField: return IsHexDigit(c);
    case kNumberField: return IsDigit(c);
  }
  return false;
}

// The uppercase style of the hexadecimal fields applies to whatever enters.
std::wstring AsEntered(int field, std::wstring text) {
  if (kFields[field].kind == kHexField && !text.empty()) {
    CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  }
  return text;
}

// Replaces start..end of text with insert, cut to what the limit leaves room for.
std::wstring ReplaceWithinLimit(int field, const std::wstring& text, size_t start, size_t end,
                                const std::wstring& insert) {
  const size_t kept = text.size() - (end - start);
  const size_t limit = static_cast<size_t>(limitOf[field]);
  const size_t room = limit > kept ? limit - kept : 0;
  if (room == 0 && start == end) return text;
  return text.substr(0, start) + AsEntered(field, insert.substr(0, room)) + text.substr(end);
}

// A single-line field takes a pasted text up to its first line break.
std::wstring FirstLine(const std::wstring& text) {
  const size_t lineFeed = text.find(L'\n');
  if (lineFeed == std::wstring::npos) return text;
  size_t end = lineFeed;
  if (end > 0 && text[end - 1] == L'\r') --end;
  return text.substr(0, end);
}

// Backspace takes the selection away, or else the character before the caret.
std::wstring Backspace(const std::wstring& text, size_t start, size_t end) {
  if (start != end) return text.substr(0, start) + text.substr(end);
  if (start == 0) return text;
  return text.substr(0, start - 1) + text.substr(start);
}

// ---------------------------------------------------------------------------
// Checks after every event.

bool IsHexText(const std::wstring& text, size_t digits) {
  if (text.size() != digits) return false;
  for (wchar_t c : text) {
    if (!IsDigit(c) && !(c >= L'A' && c <= L'F')) return false;
  }
  return true;
}

bool IsDecimalText(const std::wstring& text) {
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == L'0')) return false;
  unsigned long long value = 0;
  for (wchar_t c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - L'0');
  }
  return value <= 0xFFFFFFFFull;
}

// Six decimals after an integer part without leading zeros, or a word.
bool IsFixed6Text(const std::wstring& text) {
  static const wchar_t* const kWords[] = {L"1.#INF00", L"-1.#INF00", L"1.#QNAN0", L"-1.#QNAN0", L"-1.#IND00"};
  for (const wchar_t* word : kWords) {
    if (text == word) return true;
  }
  size_t i = text.size() > 0 && text[0] == L'-' ? 1 : 0;
  const size_t integerStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const size_t integerDigits = i - integerStart;
  if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == L'0')) return false;
  if (i >= text.size() || text[i] != L'.') return false;
  ++i;
  if (text.size() - i != 6) return false;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

// What holds whatever happened: the limits, the uppercase style, one line.
void CheckInvariants(const Fields& fields) {
  for (int i = 0; i < kFieldCount; ++i) {
    const std::wstring& text = fields.text[i];
    if (text.size() > tally.longestText[i]) tally.longestText[i] = text.size();
    if (static_cast<LRESULT>(text.size()) > limitOf[i]) {
      Problem("field %d holds %u characters, its limit is %ld", kFields[i].id, static_cast<unsigned>(text.size()),
              static_cast<long>(limitOf[i]));
    }
    if (text.find(L'\n') != std::wstring::npos) Problem("field %d holds a line feed", kFields[i].id);
    if (kFields[i].kind == kHexField) {
      for (wchar_t c : text) {
        if (c >= L'a' && c <= L'z') {
          Problem("field %d shows a lowercase letter: %s", kFields[i].id, Shown(text).c_str());
          break;
        }
      }
    }
  }
}

// A field's text as it reads back. The program's procedures in front of the
// fields are 8-bit ones, so every text read passes through the 8-bit code
// page: a character it lacks (the capital of a pinyin letter that the
// uppercase style made) reads as its nearest one or '?'.
std::wstring AsRead(const std::wstring& text) {
  if (text.empty()) return text;
  const int size = static_cast<int>(text.size());
  std::string narrow(static_cast<size_t>(size) * 2, '\0');
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), size, &narrow[0], size * 2, nullptr, nullptr);
  std::wstring wide(static_cast<size_t>(bytes), L'\0');
  const int chars = MultiByteToWideChar(CP_ACP, 0, narrow.data(), bytes, &wide[0], bytes);
  wide.resize(static_cast<size_t>(chars));
  return wide;
}

// Compares every field with the expected text; loose fields are left to the
// caller's own check.
void CheckFields(const Fields& expected, const Fields& actual, const bool* loose = nullptr) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (loose && loose[i]) continue;
    const std::wstring wanted = AsRead(expected.text[i]);
    if (actual.text[i] != wanted) {
      Problem("field %d reads %s, want %s", kFields[i].id, Shown(actual.text[i]).c_str(), Shown(wanted).c_str());
    }
  }
  CheckInvariants(actual);
}

void CheckAlive() {
  if (WaitForSingleObject(app.process.hProcess, 0) != WAIT_TIMEOUT) {
    DWORD code = 0;
    GetExitCodeProcess(app.process.hProcess, &code);
    Problem("the program ended, exit code %lu", code);
    return;
  }
  Answer(app.dialog, WM_NULL, 0, 0);
}

// ---------------------------------------------------------------------------
// Characters posted to the focused field.

void PostByte(HWND field, unsigned byte) {
  PostMessageA(field, WM_CHAR, byte, 1);
  // A lead byte of the 8-bit code page waits for its trail byte before it
  // goes out; the trail is one of 0x80-0xFE, so no part of the pair is a
  // character any field takes.
  if (IsDBCSLeadByteEx(inputCodePage, static_cast<BYTE>(byte))) {
    PostMessageA(field, WM_CHAR, 0x80 + Below(0x7F), 1);
  }
}

void PostCharEvent() {
  const int field = Draw(&fieldDeck);
  const unsigned byte = static_cast<unsigned>(Draw(&byteDeck[field]));
  BeginEvent("WM_CHAR 0x%02X posted to field %d", byte, kFields[field].id);
  if (FocusedWindow(app) != fieldWindow[field]) FocusByMessage(field);
  if (Percent(30)) {
    const unsigned length = static_cast<unsigned>(current.text[field].size());
    Answer(fieldWindow[field], EM_SETSEL, Below(length + 1), Below(length + 1));
  }
  size_t start = 0, end = 0;
  Selection(field, &start, &end);
  const std::wstring text = current.text[field];

  // The modify flag, cleared by a message posted behind the character, says
  // when the character has been handled.
  Answer(fieldWindow[field], EM_SETMODIFY, TRUE, 0);
  PostByte(fieldWindow[field], byte);
  PostMessageW(fieldWindow[field], EM_SETMODIFY, FALSE, 0);
  LRESULT modified = 1;
  if (!WaitFor([&] { return Answer(fieldWindow[field], EM_GETMODIFY, 0, 0, &modified) && modified == 0; })) {
    Problem("the posted character was not handled within %d ms", kAnswerMs);
  }
  ++postedCount[field][byte];
  ++tally.posted;

  Fields expected = current;
  bool loose[kFieldCount] = {};
  std::wstring& result = expected.text[field];
  if (byte == 0x08) {
    result = Backspace(text, start, end);
  } else if (byte < 0x80 && Inserts(field, byte)) {
    result = ReplaceWithinLimit(field, text, start, end, std::wstring(1, static_cast<wchar_t>(byte)));
  } else if (kFields[field].kind == kNumberField && byte == 0x16) {
    // Ctrl+V reaches the unfiltered field and pastes.
    result = ReplaceWithinLimit(field, text, start, end, FirstLine(ClipboardWide()));
  } else if (kFields[field].kind == kNumberField && byte == 0x18) {
    result = text.substr(0, start) + text.substr(end);  // Ctrl+X cuts the selection
  } else if (kFields[field].kind == kNumberField && byte == 0x1A) {
    loose[field] = true;  // Ctrl+Z undoes the field's last edit: only the limit is known
  }
  const Fields actual = ReadAll();
  CheckFields(expected, actual, loose);
  current = actual;
  EndEvent(1);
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

// Focuses field (by WM_NEXTDLGCTL, or by a click), types keys, then Tab: once
// the focus has moved on, every key before the Tab has been handled.
void TypedRunEvent() {
  const int field = Below(kFieldCount);
  // A plain run (End, then characters and Backspace) has an exact outcome;
  // a mixed one, with editing keys and control characters, is held to what
  // it may have inserted.
  const bool plain = Percent(50);
  const bool byClick = Percent(50);
  std::string keys;
  long events = 0;
  if (byClick) {
    // The Tab's arrival is seen as the focus reaching the next stop, so the
    // click must not start from there.
    if (FocusedWindow(app) == nextTabStop[field]) FocusByMessage(field);
    ClickIntoField(fieldWindow[field]);
    keys += "click ";
    ++tally.clicks;
    ++events;
  } else {
    FocusByMessage(field);
  }
  const std::wstring before = current.text[field];
  std::wstring model = before;
  std::vector<long> allowed(65536, 0);  // what the mixed run may have inserted
  bool pastes = false;
  if (plain) {
    PressKey(VK_END);
    keys += "End ";
    ++events;
  }
  const unsigned count = 1 + Below(12);
  for (unsigned k = 0; k < count; ++k) {
    if (!plain && Percent(45)) {
      const EditingKey& key = kEditingKeys[Below(kEditingKeyCount)];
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
    unsigned c = static_cast<unsigned>(Draw(&typedDeck));
    // Plain runs type printable keys and, now and then, Backspace.
    if (plain && Percent(10)) c = 0x08;
    while (plain && c != 0x08 && (c < 0x20 || c == 0x7F)) c = static_cast<unsigned>(Draw(&typedDeck));
    TypeCharacter(c);
    ++typedCount[field][c];
    char name[8];
    std::snprintf(name, sizeof name, c > 0x20 && c < 0x7F ? "%c " : "0x%02X ", c);
    keys += name;
    ++events;
    if (plain) {
      if (c == 0x08) {
        if (!model.empty()) model.pop_back();
      } else if (Inserts(field, c) && static_cast<LRESULT>(model.size()) < limitOf[field]) {
        model += AsEntered(field, std::wstring(1, static_cast<wchar_t>(c)));
      }
    } else if (Inserts(field, c)) {
      ++allowed[AsEntered(field, std::wstring(1, static_cast<wchar_t>(c)))[0]];
    } else if (kFields[field].kind == kNumberField && (c == 0x16 || c == 0x1A)) {
      pastes = true;  // Ctrl+V or Ctrl+Z in the unfiltered field
    }
  }
  BeginEvent("keys into field %d: %sTab", kFields[field].id, keys.c_str());
  PressKey(VK_TAB);
  ++events;
  if (!WaitFor([&] { return FocusedWindow(app) == nextTabStop[field]; })) {
    Problem("the Tab after the keys did not move the focus to control %d within %d ms; it is on control %d",
            GetDlgCtrlID(nextTabStop[field]), kAnswerMs, GetDlgCtrlID(FocusedWindow(app)));
  }
  tally.keys += events;

  Fields expected = current;
  bool loose[kFieldCount] = {};
  const Fields actual = ReadAll();
  if (plain) {
    expected.text[field] = model;
  } else {
    loose[field] = true;
    if (!pastes) {
      // Every character now there was there before or was typed and taken.
      for (wchar_t c : before) ++allowed[c];
      for (wchar_t c : actual.text[field]) {
        if (--allowed[c] < 0) {
          Problem("field %d reads %s: a '%s' that was neither there nor typed", kFields[field].id,
                  Shown(actual.text[field]).c_str(), WideToUtf8(std::wstring(1, c)).c_str());
          break;
        }
      }
    }
  }
  CheckFields(expected, actual, loose);
  current = actual;
  EndEvent(events);
}

// ---------------------------------------------------------------------------
// Pastes.

const char kNumberBytes[] = "0123456789.eEdD+- \t,";
const char kHexBytes[] = "0123456789abcdefABCDEFxX+- g";

std::string RandomPasteText() {
  // Mostly short, sometimes long, now and then huge (up to 100,000 bytes).
  const unsigned band = Below(1000);
  size_t length;
  if (band < 600) {
    length = Below(17);
  } else if (band < 850) {
    length = 17 + Below(184);
  } else if (band < 975) {
    length = 201 + Below(4800);
  } else {
    length = Percent(25) ? 100000 : 5001 + Below(95000);
  }
  std::string text(length, ' ');
  // Any byte; any byte but the line feed, at which a field's paste stops;
  // bytes of decimal numbers; bytes of hexadecimal ones.
  const unsigned alphabet = Below(4);
  for (char& c : text) {
    if (alphabet == 0) {
      c = static_cast<char>(1 + Below(255));
    } else if (alphabet == 1) {
      do {
        c = static_cast<char>(1 + Below(255));
      } while (c == '\n');
    } else if (alphabet == 2) {
      c = kNumberBytes[Below(sizeof kNumberBytes - 1)];
    } else {
      c = kHexBytes[Below(sizeof kHexBytes - 1)];
    }
  }
  return text;
}

void PasteEvent() {
  const int field = Below(kFieldCount);
  const std::string pasted = RandomPasteText();
  const bool whole = Percent(60);
  BeginEvent("paste of %u bytes into field %d%s", static_cast<unsigned>(pasted.size()), kFields[field].id,
             whole ? " over its whole text" : " over a random selection");
  if (!SetClipboardText(pasted)) Problem("cannot put the text on the clipboard");
  const std::wstring clip = ClipboardWide();
  const unsigned length = static_cast<unsigned>(current.text[field].size());
  if (whole) {
    Answer(fieldWindow[field], EM_SETSEL, 0, -1);
  } else {
    Answer(fieldWindow[field], EM_SETSEL, Below(length + 1), Below(length + 1));
  }
  size_t start = 0, end = 0;
  Selection(field, &start, &end);
  Answer(fieldWindow[field], WM_PASTE, 0, 0, nullptr, kPasteAnswerMs);
  ++tally.pastes;
  tally.pastedBytes += static_cast<long>(pasted.size());
  if (static_cast<long>(pasted.size()) > tally.longestPaste) tally.longestPaste = static_cast<long>(pasted.size());

  Fields expected = current;
  expected.text[field] = ReplaceWithinLimit(field, current.text[field], start, end, FirstLine(clip));
  const Fields actual = ReadAll();
  CheckFields(expected, actual);
  current = actual;
  EndEvent(1);
}

// ---------------------------------------------------------------------------
// Commands: a button click, Enter, or WM_COMMAND.

std::wstring Widen(const char* ascii) {
  std::wstring text;
  for (const char* c = ascii; *c; ++c) text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return text;
}

// The decimal field read as the platform's integer translation must read it,
// for the texts whose reading is fixed: spaces, then digits to the end.
bool ExpectedUnsigned(const std::wstring& text, uint32_t* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  unsigned long long number = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    number = number * 10 + static_cast<unsigned>(text[i] - L'0');
    if (number > 0xFFFFFFFFull) number = 0x100000000ull;  // stays out of range
  }
  *value = number > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(number);
  return true;
}

bool HasForm(int target, const std::wstring& text) {
  switch (target) {
    case IDC_SINGLE_HEX: case IDC_HEX_VALUE: return IsHexText(text, 8);
    case IDC_DOUBLE_HEX: return IsHexText(text, 16);
    case IDC_REAL_TEXT: return IsFixed6Text(text);
    case IDC_DEC_VALUE: return IsDecimalText(text);
  }
  return false;
}

const Command* CommandOf(int id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

// Works out what command must write from its source, marks its targets,
// runs trigger, waits for the last target to be written and checks them all.
template <typename Trigger>
void CommandEvent(const Command& command, Trigger trigger) {
  const int source = IndexOf(command.source);
  std::wstring results[2];
  bool exact = true;
  if (command.id == IDC_DEC_TO_HEX) {
    uint32_t value = 0;
    exact = ExpectedUnsigned(current.text[source], &value);
    char hex[kHex32Size];
    ConvertDecToHex(value, hex);
    results[0] = Widen(hex);
  } else {
    const std::string text = ReadNarrow(fieldWindow[source], command.readSize);
    if (command.id == IDC_TO_HEX) {
      char single[kSingleHexSize], doubleHex[kDoubleHexSize];
      ConvertRealToHex(text.c_str(), single, doubleHex);
      results[0] = Widen(single);
      results[1] = Widen(doubleHex);
    } else if (command.id == IDC_TO_REAL) {
      char real[kFixed6Size];
      ConvertHexToReal(text.c_str(), real);
      results[0] = Widen(real);
    } else {
      char dec[kDec32Size];
      ConvertHexToDec(text.c_str(), dec);
      results[0] = Widen(dec);
    }
  }
  Fields expected = current;
  for (int t = 0; t < command.targetCount; ++t) {
    const int target = IndexOf(command.targets[t]);
    Answer(fieldWindow[target], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kMarker));
    expected.text[target] = results[t];
  }
  trigger();
  const int last = IndexOf(command.targets[command.targetCount - 1]);
  if (!WaitFor([&] { return ReadWide(fieldWindow[last]) != kMarker || CurrentTestFailed(); })) {
    Problem("command %d did not write field %d within %d ms", command.id, kFields[last].id, kAnswerMs);
  }
  const Fields actual = ReadAll();
  bool loose[kFieldCount] = {};
  for (int t = 0; t < command.targetCount; ++t) {
    const int target = IndexOf(command.targets[t]);
    if (!HasForm(command.targets[t], actual.text[target])) {
      Problem("command %d wrote %s into field %d, not a text of its form", command.id,
              Shown(actual.text[target]).c_str(), command.targets[t]);
    }
    loose[target] = !exact;
  }
  CheckFields(expected, actual, loose);
  current = actual;
  ++tally.commands;
  if (exact) ++tally.exactCommands;
}

void ButtonClickEvent() {
  const Command& command = kCommands[Below(kCommandCount)];
  BeginEvent("click on button %d", command.id);
  CommandEvent(command, [&] { ClickPoint(RandomPointIn(Control(app, command.id))); });
  ++tally.clicks;
  EndEvent(1);
}

const int kTabStops[] = {IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_TO_HEX, IDC_TO_REAL,
                         IDC_DEC_VALUE, IDC_HEX_VALUE, IDC_DEC_TO_HEX, IDC_HEX_TO_DEC};

void EnterEvent() {
  if (Percent(50)) {
    const int id = kTabStops[Below(sizeof kTabStops / sizeof kTabStops[0])];
    Answer(app.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(app, id)), TRUE);
  }
  // Enter presses the focused button if it has the default style, else the
  // dialog's default button, 1003. A button focused by a click keeps its
  // plain style under Wine, so there Enter runs 1003 as well.
  HWND focus = FocusedWindow(app);
  const int focused = GetDlgCtrlID(focus);
  LRESULT dialogCode = 0;
  Answer(focus, WM_GETDLGCODE, 0, 0, &dialogCode);
  const Command* command = (dialogCode & DLGC_DEFPUSHBUTTON) ? CommandOf(focused) : nullptr;
  if ((dialogCode & DLGC_DEFPUSHBUTTON) && !command) Problem("control %d has the default style", focused);
  if (!command) command = CommandOf(IDC_TO_HEX);
  BeginEvent("Enter with the focus on control %d%s", focused,
             (dialogCode & DLGC_UNDEFPUSHBUTTON) ? " (a button without the default style)" : "");
  CommandEvent(*command, [] { PressKey(VK_RETURN); });
  ++tally.keys;
  EndEvent(1);
}

bool ActedOn(int id) {
  for (int acted : kActedOn) {
    if (acted == id) return true;
  }
  return false;
}

void WmCommandEvent() {
  const WORD notification = static_cast<WORD>(Percent(50) ? Below(4) : Below(0x10000));
  if (Percent(50)) {
    const Command& command = kCommands[Below(kCommandCount)];
    BeginEvent("WM_COMMAND %d, code 0x%04X", command.id, notification);
    CommandEvent(command, [&] { Answer(app.dialog, WM_COMMAND, MAKEWPARAM(command.id, notification), 0); });
  } else {
    int id;
    do {
      id = static_cast<int>(Percent(50) ? 990 + Below(30) : Below(0x10000));
    } while (ActedOn(id));
    BeginEvent("WM_COMMAND %d, code 0x%04X", id, notification);
    Answer(app.dialog, WM_COMMAND, MAKEWPARAM(id, notification), 0);
    const Fields actual = ReadAll();
    CheckFields(current, actual);
    current = actual;
    ++tally.otherCommands;
  }
  EndEvent(1);
}

// ---------------------------------------------------------------------------
// The About message.

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::wstring WideText(HWND window) {
  wchar_t text[256] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kAnswerMs, &ignored);
  return text;
}

BOOL CALLBACK FindOkButton(HWND child, LPARAM found) {
  if (GetDlgCtrlID(child) == IDOK && IsWindowVisible(child)) {
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CountButtons(HWND child, LPARAM count) {
  if (IsWindowVisible(child) && _stricmp(ClassOf(child).c_str(), "Button") == 0) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

void AboutEvent() {
  const unsigned how = Below(4);
  const int id = how % 2 == 0 ? IDC_APP_ICON : IDC_CONTACT;
  const bool byClick = how < 2;
  const bool byEnter = Percent(50);
  BeginEvent("%s %d, then %s", byClick ? "click on" : "WM_COMMAND", id, byEnter ? "Enter" : "a click on OK");
  if (byClick) {
    ClickPoint(RandomPointIn(Control(app, id)));
    ++tally.clicks;
  } else {
    // Posted: the message box's own loop runs until it is dismissed.
    PostMessageA(app.dialog, WM_COMMAND, MAKEWPARAM(id, Below(0x10000)), 0);
  }
  HWND box = nullptr;
  WaitFor([&] {
    for (HWND popup : OwnedPopups(app)) {
      if (ClassOf(popup) == "#32770") box = popup;
    }
    return box != nullptr;
  });
  if (!box) {
    Problem("no About message appeared");
    EndEvent(1);
    return;
  }
  const std::wstring caption = WideText(box);
  if (caption != Utf8ToWide("关于")) Problem("the message's caption is %s", Shown(caption).c_str());
  if (IsWindowEnabled(app.dialog)) Problem("the main window is enabled while the message is shown");
  HWND ok = nullptr;
  EnumChildWindows(box, FindOkButton, reinterpret_cast<LPARAM>(&ok));
  int buttons = 0;
  EnumChildWindows(box, CountButtons, reinterpret_cast<LPARAM>(&buttons));
  if (buttons != 1) Problem("the message has %d buttons, want OK alone", buttons);
  if (byEnter || !ok) {
    if (!ok) Problem("the message has no OK button");
    PressKey(VK_RETURN);
    ++tally.keys;
  } else {
    ClickPoint(RandomPointIn(ok));
    ++tally.clicks;
  }
  if (!WaitFor([&] { return (!IsWindow(box) || !IsWindowVisible(box)) && IsWindowEnabled(app.dialog); })) {
    Problem("the message was not dismissed, or the window stays disabled");
    // Leave nothing open behind the failure.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  ++tally.abouts;
  const Fields actual = ReadAll();
  CheckFields(current, actual);
  current = actual;
  EndEvent(2);
}

// ---------------------------------------------------------------------------
// The tests.

std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

void TestWindowOpensWithItsLimits() {
  HWND probe = CreateWindowExA(0, "Edit", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const LRESULT platformDefault = SendMessageA(probe, EM_GETLIMITTEXT, 0, 0);
  DestroyWindow(probe);
  if (!StartApp(&app)) return;
  appStarted = true;
  for (int i = 0; i < kFieldCount; ++i) {
    fieldWindow[i] = Control(app, kFields[i].id);
    limitOf[i] = kFields[i].limit ? kFields[i].limit : platformDefault;
    LRESULT limit = 0;
    Answer(fieldWindow[i], EM_GETLIMITTEXT, 0, 0, &limit);
    Expect(limit == limitOf[i], "field %d has limit %ld, want %ld", kFields[i].id, static_cast<long>(limit),
           static_cast<long>(limitOf[i]));
    nextTabStop[i] = GetNextDlgTabItem(app.dialog, fieldWindow[i], FALSE);
    Expect(nextTabStop[i] != nullptr && nextTabStop[i] != fieldWindow[i], "no tab stop after field %d",
           kFields[i].id);
  }
  current = ReadAll();
}

// How often each kind of event comes, in thousandths (cumulative).
struct EventKind {
  unsigned upTo;
  const char* name;
  void (*run)();
};

const EventKind kEventKinds[] = {
    {600, "posted character", PostCharEvent}, {750, "keys", TypedRunEvent},    {840, "paste", PasteEvent},
    {900, "button click", ButtonClickEvent},  {940, "Enter", EnterEvent},      {980, "WM_COMMAND", WmCommandEvent},
    {1000, "About", AboutEvent},
};
constexpr int kEventKindCount = sizeof kEventKinds / sizeof kEventKinds[0];
ULONGLONG kindMs[kEventKindCount];
long kindSteps[kEventKindCount];

void TestRandomEvents() {
  if (!appStarted) {
    Fail("the program did not start");
    return;
  }
  rngState = seed;
  std::vector<int> fieldIndices = Range(0, kFieldCount - 1);
  fieldDeck = MakeDeck(fieldIndices);
  for (Deck& deck : byteDeck) deck = MakeDeck(Range(0x01, 0xFF));
  // The keyboard types the control characters with Ctrl, 0x7F with
  // Ctrl+Backspace, and the printable ones its layout has a key for.
  std::vector<int> typed = Range(0x01, 0x1D);
  typed.push_back(0x7F);
  std::string keyless;
  for (int c : Range(0x20, 0x7E)) {
    if (VkKeyScanA(static_cast<char>(c)) != -1) {
      typed.push_back(c);
    } else {
      keyless += static_cast<char>(c);
    }
  }
  typedDeck = MakeDeck(typed);
  if (!keyless.empty()) std::printf("# soak: the keyboard layout has no key for \"%s\"\n", keyless.c_str());

  std::printf("# soak: %ld events, seed %llu, fields limited to %ld, %ld, %ld, %ld, %ld\n", eventTarget, seed,
              static_cast<long>(limitOf[0]), static_cast<long>(limitOf[1]), static_cast<long>(limitOf[2]),
              static_cast<long>(limitOf[3]), static_cast<long>(limitOf[4]));
  std::fflush(stdout);
  const ULONGLONG start = GetTickCount64();
  ULONGLONG lastReport = start;
  while (eventsDone < eventTarget && !CurrentTestFailed()) {
    const unsigned pick = Below(1000);
    int kind = 0;
    while (pick >= kEventKinds[kind].upTo) ++kind;
    const ULONGLONG stepStart = GetTickCount64();
    kEventKinds[kind].run();
    CheckAlive();
    kindMs[kind] += GetTickCount64() - stepStart;
    ++kindSteps[kind];
    const ULONGLONG now = GetTickCount64();
    if (now - lastReport >= kProgressMs) {
      const double seconds = static_cast<double>(now - start) / 1000.0;
      std::printf("# soak: %ld/%ld events, %.0f s, %.0f events/s\n", eventsDone, eventTarget, seconds,
                  static_cast<double>(eventsDone) / seconds);
      std::fflush(stdout);
      lastReport = now;
    }
  }
  // The limits are still those the program set.
  for (int i = 0; i < kFieldCount && !CurrentTestFailed(); ++i) {
    LRESULT limit = 0;
    Answer(fieldWindow[i], EM_GETLIMITTEXT, 0, 0, &limit);
    Expect(limit == limitOf[i], "after the run field %d has limit %ld", kFields[i].id, static_cast<long>(limit));
  }
  const double seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
  std::printf("# soak: %ld events (%ld steps) in %.0f s, %.0f events/s\n", eventsDone, stepsDone, seconds,
              static_cast<double>(eventsDone) / (seconds > 0 ? seconds : 1));
  std::printf("# soak: %ld posted characters, %ld keystrokes, %ld clicks, %ld pastes of %ld bytes (longest %ld),"
              " %ld commands (%ld checked against the engine), %ld other WM_COMMANDs, %ld About messages\n",
              tally.posted, tally.keys, tally.clicks, tally.pastes, tally.pastedBytes, tally.longestPaste,
              tally.commands, tally.exactCommands, tally.otherCommands, tally.abouts);
  std::printf("# soak: time per step:");
  for (int k = 0; k < kEventKindCount; ++k) {
    std::printf(" %s %.1f ms (%ld)%s", kEventKinds[k].name,
                kindSteps[k] ? static_cast<double>(kindMs[k]) / static_cast<double>(kindSteps[k]) : 0.0, kindSteps[k],
                k + 1 < kEventKindCount ? "," : "\n");
  }
  std::printf("# soak: longest texts seen: %u, %u, %u, %u, %u characters\n",
              static_cast<unsigned>(tally.longestText[0]), static_cast<unsigned>(tally.longestText[1]),
              static_cast<unsigned>(tally.longestText[2]), static_cast<unsigned>(tally.longestText[3]),
              static_cast<unsigned>(tally.longestText[4]));
  std::fflush(stdout);
}

// Every byte value reached every field as a posted character once the run
// drew each field's deck through; short runs say how far they got.
void TestEveryByteIntoEveryField() {
  int missing = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    for (int b = 0x01; b <= 0xFF; ++b) {
      if (postedCount[i][b] == 0) ++missing;
    }
  }
  int typedMissing = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    for (int c : typedDeck.cards) {
      if (typedCount[i][c] == 0) ++typedMissing;
    }
  }
  std::printf("# soak: posted (field, byte) pairs not reached: %d of %d; typed (field, key) pairs not reached: %d"
              " of %d\n",
              missing, kFieldCount * 255, typedMissing, kFieldCount * static_cast<int>(typedDeck.cards.size()));
  if (tally.posted >= kFieldCount * 255) {
    Expect(missing == 0, "%d (field, byte) pairs were never posted in %ld posts", missing, tally.posted);
  } else {
    std::printf("# soak: %ld posts are too few to reach every pair\n", tally.posted);
  }
}

void TestEscEndsWithExitCode2() {
  if (!appStarted) {
    Fail("the program did not start");
    return;
  }
  if (WaitForSingleObject(app.process.hProcess, 0) == WAIT_TIMEOUT) {
    if (!OwnedPopups(app).empty()) Fail("a window of the program is still open beside the main one");
    PressKey(VK_ESCAPE);
  }
  const long code = WaitForExit(&app, 10000);
  Expect(code == 2, "exit code after Esc: %ld, want 2", code);
  FinishApp(&app);
}

const TestCase kTests[] = {
    {"soak_window_opens_with_its_limits", TestWindowOpensWithItsLimits},
    {"soak_random_events", TestRandomEvents},
    {"soak_every_byte_into_every_field", TestEveryByteIntoEveryField},
    {"soak_esc_ends_with_exit_code_2", TestEscEndsWithExitCode2},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak QUENVAR_EXE [EVENTS [SEED]]\n");
    return 2;
  }
  quenvarPath = argv[1];
  if (argc > 2) eventTarget = std::strtol(argv[2], nullptr, 10);
  if (argc > 3) seed = std::strtoull(argv[3], nullptr, 10);
  if (GetACP() != 936) {
    std::printf("FAIL - code_page\n    the 8-bit code page is %u, want 936 (run under LC_ALL=zh_CN.UTF-8)\n", GetACP());
    return 1;
  }
  // Posted characters go through the code page of the keyboard's language.
  char codePage[16] = {};
  GetLocaleInfoA(LOWORD(GetKeyboardLayout(0)), LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage);
  inputCodePage = static_cast<unsigned>(std::strtoul(codePage, nullptr, 10));
  int failed = RunTests(kTests, sizeof kTests / sizeof kTests[0], "");
  if (!WaitForEndingProcesses()) {
    std::printf("FAIL - processes_end\n    the soaked quenvar.exe did not end\n");
    ++failed;
  }
  return failed;
}
