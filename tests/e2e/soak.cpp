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
// source text read back first (the decimal field by the model of the
// platform's integer reading), and by the form of the text alone; every
// other field unchanged. The program must stay alive and answer within 5 s,
// and every field stays within its length limit. At the end Esc must end the
// program with exit code 2.
//
// This file is the runner; soak.h names the field model (soak_model.cpp) and
// the event generators (soak_events.cpp).
//
// Usage: soak QUENVAR_EXE [EVENTS [SEED]]   (5000 events and seed 1 unless told)
// Prints "# soak: ..." progress every 5 s and "ok - name" or "FAIL - name"
// per test; the exit code is the number of failed tests.
#include "soak.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "converter_form.h"

namespace soak {

unsigned Below(Run& run, unsigned n) { return static_cast<unsigned>(run.random.Below(n)); }
bool Percent(Run& run, unsigned p) { return Below(run, 100) < p; }

Deck MakeDeck(const std::vector<int>& cards) { return Deck{cards, cards.size()}; }

int Draw(Run& run, Deck* deck) {
  if (deck->next == deck->cards.size()) {
    for (size_t i = deck->cards.size(); i > 1; --i) {
      std::swap(deck->cards[i - 1], deck->cards[Below(run, static_cast<unsigned>(i))]);
    }
    deck->next = 0;
  }
  return deck->cards[deck->next++];
}

// ---------------------------------------------------------------------------
// Messages of a failure: the event, the seed, the recent events, the fields.

std::string Shown(const std::wstring& text) {
  std::string shown = Printable(WideToUtf8(text.size() > 80 ? text.substr(0, 80) : text));
  if (text.size() > 80) shown += "...(" + std::to_string(text.size()) + " characters)";
  return "\"" + shown + "\"";
}

void Problem(Run& run, const char* format, ...) {
  if (CurrentTestFailed()) return;  // the first failure tells; the rest follow from it
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Fail("event %ld of seed %llu (%s): %s", run.eventsDone + 1, run.seed, run.eventText.c_str(), message);
  for (const std::string& recent : run.recentEvents) Fail("  after: %s", recent.c_str());
  for (int i = 0; i < kFieldCount; ++i) Fail("  field %d was %s", kFields[i].id, Shown(run.current.text[i]).c_str());
}

void BeginEvent(Run& run, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  run.eventText = text;
}

void EndEvent(Run& run, long events) {
  run.eventsDone += events;
  ++run.stepsDone;
  run.recentEvents.push_back(run.eventText);
  if (run.recentEvents.size() > 12) run.recentEvents.erase(run.recentEvents.begin());
}

// ---------------------------------------------------------------------------
// Talking to the window. Every message has a deadline; missing it is a hang.

bool Answer(Run& run, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int timeoutMs) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &answer)) {
    Problem(run, "message 0x%04X to window %p had no answer within %d ms", message, static_cast<void*>(window),
            timeoutMs);
    return false;
  }
  if (result) *result = static_cast<LRESULT>(answer);
  return true;
}

std::wstring ReadWide(Run& run, HWND field) {
  LRESULT length = 0;
  if (!Answer(run, field, WM_GETTEXTLENGTH, 0, 0, &length)) return std::wstring();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT copied = 0;
  if (!Answer(run, field, WM_GETTEXT, static_cast<WPARAM>(length) + 1, reinterpret_cast<LPARAM>(&text[0]), &copied)) {
    return std::wstring();
  }
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::string ReadNarrow(Run& run, HWND field, int size) {
  std::vector<char> text(static_cast<size_t>(size), '\0');
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(field, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_NORMAL, kAnswerMs, &ignored)) {
    Problem(run, "reading field %d had no answer", GetDlgCtrlID(field));
  }
  text[static_cast<size_t>(size) - 1] = '\0';
  return text.data();
}

Fields ReadAll(Run& run) {
  Fields fields;
  for (int i = 0; i < kFieldCount; ++i) fields.text[i] = ReadWide(run, run.fieldWindow[i]);
  return fields;
}

namespace {

// What holds whatever happened: the limits, the uppercase style, one line.
void CheckInvariants(Run& run, const Fields& fields) {
  for (int i = 0; i < kFieldCount; ++i) {
    const std::wstring& text = fields.text[i];
    if (text.size() > run.tally.longestText[i]) run.tally.longestText[i] = text.size();
    if (static_cast<LRESULT>(text.size()) > run.limitOf[i]) {
      Problem(run, "field %d holds %u characters, its limit is %ld", kFields[i].id,
              static_cast<unsigned>(text.size()), static_cast<long>(run.limitOf[i]));
    }
    if (text.find(L'\n') != std::wstring::npos) Problem(run, "field %d holds a line feed", kFields[i].id);
    if (kFields[i].kind == kHexField) {
      for (wchar_t c : text) {
        if (c >= L'a' && c <= L'z') {
          Problem(run, "field %d shows a lowercase letter: %s", kFields[i].id, Shown(text).c_str());
          break;
        }
      }
    }
  }
}

}  // namespace

void CheckFields(Run& run, const Fields& expected, const Fields& actual, const bool* loose) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (loose && loose[i]) continue;
    const std::wstring wanted = AsRead(expected.text[i]);
    if (actual.text[i] != wanted) {
      Problem(run, "field %d reads %s, want %s", kFields[i].id, Shown(actual.text[i]).c_str(), Shown(wanted).c_str());
    }
  }
  CheckInvariants(run, actual);
}

void CheckAlive(Run& run) {
  if (WaitForSingleObject(run.app.process.hProcess, 0) != WAIT_TIMEOUT) {
    DWORD code = 0;
    GetExitCodeProcess(run.app.process.hProcess, &code);
    Problem(run, "the program ended, exit code %lu", code);
    return;
  }
  Answer(run, run.app.dialog, WM_NULL, 0, 0);
}

}  // namespace soak

namespace {

using namespace soak;

constexpr int kProgressMs = 5000;

// The run of this process; main sets its settings, the tests share it.
std::unique_ptr<Run> theRun;

// How often each kind of event comes, in thousandths (cumulative).
struct EventKind {
  unsigned upTo;
  const char* name;
  void (*run)(Run& run);
};

const EventKind kEventKinds[] = {
    {600, "posted character", PostCharEvent}, {750, "keys", TypedRunEvent},    {840, "paste", PasteEvent},
    {900, "button click", ButtonClickEvent},  {940, "Enter", EnterEvent},      {980, "WM_COMMAND", WmCommandEvent},
    {1000, "About", AboutEvent},
};
constexpr int kEventKindCount = sizeof kEventKinds / sizeof kEventKinds[0];

std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

// The limit each field must have: the form's, or the platform's default for
// the field the form leaves alone.
LRESULT LimitOf(int id, LRESULT platformDefault) {
  for (const FieldLimit& entry : kFieldLimits)
    if (entry.field == id) return entry.limit;
  return platformDefault;
}

void TestWindowOpensWithItsLimits() {
  Run& run = *theRun;
  const LRESULT platformDefault = PlatformDefaultEditLimit();
  if (!StartApp(&run.app)) return;
  run.appStarted = true;
  for (int i = 0; i < kFieldCount; ++i) {
    run.fieldWindow[i] = Control(run.app, kFields[i].id);
    run.limitOf[i] = LimitOf(kFields[i].id, platformDefault);
    LRESULT limit = 0;
    Answer(run, run.fieldWindow[i], EM_GETLIMITTEXT, 0, 0, &limit);
    Expect(limit == run.limitOf[i], "field %d has limit %ld, want %ld", kFields[i].id, static_cast<long>(limit),
           static_cast<long>(run.limitOf[i]));
    run.nextTabStop[i] = GetNextDlgTabItem(run.app.dialog, run.fieldWindow[i], FALSE);
    Expect(run.nextTabStop[i] != nullptr && run.nextTabStop[i] != run.fieldWindow[i], "no tab stop after field %d",
           kFields[i].id);
  }
  run.current = ReadAll(run);
}

void PrintFigures(const Run& run, ULONGLONG start, const ULONGLONG* kindMs, const long* kindSteps) {
  const Tally& tally = run.tally;
  const double seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
  std::printf("# soak: %ld events (%ld steps) in %.0f s, %.0f events/s\n", run.eventsDone, run.stepsDone, seconds,
              static_cast<double>(run.eventsDone) / (seconds > 0 ? seconds : 1));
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
  std::printf("# soak: longest texts seen:");
  for (int i = 0; i < kFieldCount; ++i) {
    std::printf(" %u%s", static_cast<unsigned>(tally.longestText[i]), i + 1 < kFieldCount ? "," : " characters\n");
  }
  std::fflush(stdout);
}

void TestRandomEvents() {
  Run& run = *theRun;
  if (!run.appStarted) {
    Fail("the program did not start");
    return;
  }
  run.random = SplitMix64{run.seed};
  run.fieldDeck = MakeDeck(Range(0, kFieldCount - 1));
  for (Deck& deck : run.byteDeck) deck = MakeDeck(Range(0x01, 0xFF));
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
  run.typedDeck = MakeDeck(typed);
  if (!keyless.empty()) std::printf("# soak: the keyboard layout has no key for \"%s\"\n", keyless.c_str());

  std::printf("# soak: %ld events, seed %llu, fields limited to", run.eventTarget, run.seed);
  for (int i = 0; i < kFieldCount; ++i) {
    std::printf(" %ld%s", static_cast<long>(run.limitOf[i]), i + 1 < kFieldCount ? "," : "\n");
  }
  std::fflush(stdout);
  ULONGLONG kindMs[kEventKindCount] = {};
  long kindSteps[kEventKindCount] = {};
  const ULONGLONG start = GetTickCount64();
  ULONGLONG lastReport = start;
  while (run.eventsDone < run.eventTarget && !CurrentTestFailed()) {
    const unsigned pick = Below(run, 1000);
    int kind = 0;
    while (pick >= kEventKinds[kind].upTo) ++kind;
    const ULONGLONG stepStart = GetTickCount64();
    kEventKinds[kind].run(run);
    CheckAlive(run);
    kindMs[kind] += GetTickCount64() - stepStart;
    ++kindSteps[kind];
    const ULONGLONG now = GetTickCount64();
    if (now - lastReport >= kProgressMs) {
      const double seconds = static_cast<double>(now - start) / 1000.0;
      std::printf("# soak: %ld/%ld events, %.0f s, %.0f events/s\n", run.eventsDone, run.eventTarget, seconds,
                  static_cast<double>(run.eventsDone) / seconds);
      std::fflush(stdout);
      lastReport = now;
    }
  }
  // The limits are still those the program set.
  for (int i = 0; i < kFieldCount && !CurrentTestFailed(); ++i) {
    LRESULT limit = 0;
    Answer(run, run.fieldWindow[i], EM_GETLIMITTEXT, 0, 0, &limit);
    Expect(limit == run.limitOf[i], "after the run field %d has limit %ld", kFields[i].id, static_cast<long>(limit));
  }
  PrintFigures(run, start, kindMs, kindSteps);
}

// Every byte value reached every field as a posted character once the run
// drew each field's deck through; short runs say how far they got.
void TestEveryByteIntoEveryField() {
  const Run& run = *theRun;
  int missing = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    for (int b = 0x01; b <= 0xFF; ++b) {
      if (run.postedCount[i][b] == 0) ++missing;
    }
  }
  int typedMissing = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    for (int c : run.typedDeck.cards) {
      if (run.typedCount[i][c] == 0) ++typedMissing;
    }
  }
  std::printf("# soak: posted (field, byte) pairs not reached: %d of %d; typed (field, key) pairs not reached: %d"
              " of %d\n",
              missing, kFieldCount * 255, typedMissing, kFieldCount * static_cast<int>(run.typedDeck.cards.size()));
  if (run.tally.posted >= kFieldCount * 255) {
    Expect(missing == 0, "%d (field, byte) pairs were never posted in %ld posts", missing, run.tally.posted);
  } else {
    std::printf("# soak: %ld posts are too few to reach every pair\n", run.tally.posted);
  }
}

void TestEscEndsWithExitCode2() {
  Run& run = *theRun;
  if (!run.appStarted) {
    Fail("the program did not start");
    return;
  }
  ExpectEscEndsWithExitCode2(&run.app, 10000);
}

const TestCase kTests[] = {
    {"soak_window_opens_with_its_limits", TestWindowOpensWithItsLimits},
    {"soak_random_events", TestRandomEvents},
    {"soak_every_byte_into_every_field", TestEveryByteIntoEveryField},
    {"soak_esc_ends_with_exit_code_2", TestEscEndsWithExitCode2},
};

}  // namespace

int main(int argc, char** argv) {
  if (!HasArguments(argc, 1, "soak QUENVAR_EXE [EVENTS [SEED]]")) return 2;
  quenvarPath = argv[1];
  theRun.reset(new Run());  // value-initialised: every count and flag starts at zero
  Run& run = *theRun;
  run.eventTarget = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5000;
  run.seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  if (!CodePageIs936()) return 1;
  // Posted characters go through the code page of the keyboard's language.
  char codePage[16] = {};
  GetLocaleInfoA(LOWORD(GetKeyboardLayout(0)), LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage);
  run.inputCodePage = static_cast<unsigned>(std::strtoul(codePage, nullptr, 10));
  return RunTestsToTheEnd(kTests, "");
}
