// The soak's three parts and the run they share:
//   - the field model (soak_model.cpp): what each field does with what the
//     user gives it, and what each command must write;
//   - the event generators (soak_events.cpp): one function per kind of user
//     event, each acting on the real window and checking the outcome;
//   - the runner (soak.cpp): the tests, the loop that draws the events, the
//     figures it prints.
// Everything a run knows lives in its Run, handed to every event.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "split_mix64.h"
#include "win_harness.h"

namespace soak {

// ---------------------------------------------------------------------------
// The field model.

enum FieldKind { kRealField, kHexField, kNumberField };

struct Field {
  int id;
  FieldKind kind;
};

constexpr int kFieldCount = 5;
extern const Field kFields[kFieldCount];

// The index in kFields of the field id, or -1.
int IndexOf(int id);

struct Fields {
  std::wstring text[kFieldCount];
};

// Whether a field of kind inserts the typed character c (its filter, or the
// digits-only style of the decimal field).
// Example: Inserts(kHexField, 'a') -> true; Inserts(kRealField, '-') -> false.
bool Inserts(FieldKind kind, unsigned c);
// The uppercase style of the hexadecimal fields on whatever enters them.
// Example: AsEntered(kHexField, L"3f") -> L"3F".
std::wstring AsEntered(FieldKind kind, std::wstring text);
// Replaces start..end of text with insert, cut to what limit leaves room for.
// Example: limit 8, L"1234567" with 0..0 replaced by L"ab" -> L"a1234567".
std::wstring ReplaceWithinLimit(FieldKind kind, size_t limit, const std::wstring& text, size_t start, size_t end,
                                const std::wstring& insert);
// What a single-line field takes of a pasted text: up to its first line break.
// Example: L"12\r\n34" -> L"12".
std::wstring FirstLine(const std::wstring& text);
// Backspace takes the selection away, or else the character before the caret.
// Example: L"123" with the caret at 2 -> L"13".
std::wstring Backspace(const std::wstring& text, size_t start, size_t end);
// A text as it reads back through the program's 8-bit procedures.
std::wstring AsRead(const std::wstring& text);

struct Command {
  int id;
  int source;
  int readSize;  // bytes the command reads its source into, terminator included; 0: read as an integer
  int targets[2];
  int targetCount;
};

// In the order each command writes its targets.
extern const Command kCommands[];
extern const int kCommandCount;
const Command* CommandOf(int id);
// Whether the window acts on WM_COMMAND with id.
bool ActedOn(int id);
// Whether text has the shape of what a command writes into target.
bool HasForm(int target, const std::wstring& text);

// What a command must write into each of its targets.
struct Outcome {
  std::wstring results[2];
  // Non-empty: the first target may read this instead (Wine's fault below).
  std::wstring alternative;
  bool overflow;  // the decimal field held a value past 4294967295
};

// The outcome of command on source, the source's 8-bit text as the command
// (or, for the decimal field, the platform's integer reading) reads it.
// overflowSeen: the process has read a value past 4294967295 before. Then
// Wine 8 reads 4294967295 (or "-1") as 0 and Windows as 4294967295: either
// is taken.
Outcome OutcomeOf(const Command& command, const std::string& source, bool overflowSeen);

// ---------------------------------------------------------------------------
// The run.

// A message the window does not answer within this long counts as a hang.
constexpr int kAnswerMs = 5000;
// A paste of 100,000 bytes takes Wine about a second; six times that is a hang.
constexpr int kPasteAnswerMs = 30000;

// Hands out its cards in a shuffled order and reshuffles once all are out.
struct Deck {
  std::vector<int> cards;
  size_t next;
};

struct Tally {
  long posted, keys, clicks, pastes, pastedBytes, longestPaste, commands, exactCommands, otherCommands, abouts;
  size_t longestText[kFieldCount];
};

struct Run {
  long eventTarget;
  unsigned long long seed;
  SplitMix64 random;

  App app;
  bool appStarted;
  HWND fieldWindow[kFieldCount];
  HWND nextTabStop[kFieldCount];  // where Tab takes the focus from each field
  LRESULT limitOf[kFieldCount];
  unsigned inputCodePage;         // of the keyboard's language: posted characters go through it
  bool overflowSeen;              // the program has read a decimal value past 4294967295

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
  Tally tally;

  POINT lastClickPoint;
  ULONGLONG lastClickTick;
};

// 0 <= result < n.
unsigned Below(Run& run, unsigned n);
bool Percent(Run& run, unsigned p);
Deck MakeDeck(const std::vector<int>& cards);
int Draw(Run& run, Deck* deck);

// A text for a message: quoted, control characters made visible, cut at 80.
std::string Shown(const std::wstring& text);
// A failure of the event being checked: the event, the seed, the recent
// events and the fields go with it. Only the first of a test is told.
void Problem(Run& run, const char* format, ...);
void BeginEvent(Run& run, const char* format, ...);
void EndEvent(Run& run, long events);

// Sends a message with a deadline; missing it is a hang.
bool Answer(Run& run, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr,
            int timeoutMs = kAnswerMs);
std::wstring ReadWide(Run& run, HWND field);
// The field's 8-bit text as the program reads it: at most size-1 bytes.
std::string ReadNarrow(Run& run, HWND field, int size);
Fields ReadAll(Run& run);
// Compares every field with the expected text (loose ones are left to the
// caller), then the invariants: the limits, the uppercase style, one line.
void CheckFields(Run& run, const Fields& expected, const Fields& actual, const bool* loose = nullptr);
// The program is alive and answers.
void CheckAlive(Run& run);

// ---------------------------------------------------------------------------
// The event generators: each runs one event on the window and checks it.

void PostCharEvent(Run& run);
void TypedRunEvent(Run& run);
void PasteEvent(Run& run);
void ButtonClickEvent(Run& run);
void EnterEvent(Run& run);
void WmCommandEvent(Run& run);
void AboutEvent(Run& run);

}  // namespace soak
