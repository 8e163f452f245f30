// The converter form on the in-memory store of the tests: start-up, then a
// sequence of field texts and commands read from the input. The harness keeps
// its own copy of what every field must hold and, after each command, checks
//   - which fields the command read (and with which buffer) and wrote, in order;
//   - the shape of every text written: 8 or 16 capital hex digits, a decimal
//     integer, a six-decimal text or one of the infinity and NaN words;
//   - the values: the double pattern is what the engine reads from the first
//     99 characters only; the single pattern is the hardware's rounding of the
//     double; the decimal text, the hex integer and the six-decimal text agree
//     with models and the exact reference, from the first 99 or 9 characters;
//   - every field holds what the harness expects, so nothing changes that the
//     command table does not write; the limits stay as start-up set them.
//
// Input records, one after another:
//   00-7F  a command from kCommands[op & 0x0F]; with bit 0x10 set, two more
//          bytes give a notification code for the high half
//   80-BF  a command identifier from the next four bytes, little-endian
//   C0-DF  field kFields[(op & 7) % 5] gets the bytes up to the next 00 (or
//          the end of the input): any text of bytes 01-FF
//   E0-FF  field kFields[(op & 7) % 5] gets a long text: three bytes give the
//          length (modulo 100001), the bytes up to the next 00 the pattern
//          repeated to fill it ("0" when empty)
// Command 1 or 2 closes the window and ends the sequence.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bit_casts.h"
#include "converter_form.h"
#include "fixed6_reference.h"
#include "float_convert.h"
#include "fuzz_checks.h"
#include "memory_store.h"

namespace {

constexpr int kFields[5] = {IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_DEC_VALUE, IDC_HEX_VALUE};
// The window's commands, then identifiers that are none (fields among them).
constexpr unsigned kCommands[16] = {kCommandOk,     kCommandCancel, IDC_TO_HEX,     IDC_TO_REAL,
                                    IDC_APP_ICON,   IDC_DEC_TO_HEX, IDC_HEX_TO_DEC, IDC_CONTACT,
                                    0,              IDC_REAL_TEXT,  IDC_SINGLE_HEX, IDC_DOUBLE_HEX,
                                    IDC_DEC_VALUE,  IDC_HEX_VALUE,  IDC_CONTACT + 1, 0xFFFF};

// The limit start-up sets on a field: the form's own table, 0 (none) for the
// real-number field.
int StartUpLimit(int field) {
  for (const FieldLimit& entry : kFieldLimits)
    if (entry.field == field) return entry.limit;
  return 0;
}
constexpr size_t kLongestText = 100000;
// Bounds one input's work: long texts are copied and compared after each
// command, so their total and the number of records are capped.
constexpr size_t kLongTextBudget = 400000;
constexpr int kMaxRecords = 128;

struct Run {
  const uint8_t* data;
  size_t size;
  MemoryStore store;
  FormHost host;
  std::string expected[5];  // what each field must hold
};

std::string Prefix(const std::string& text, size_t characters) { return text.substr(0, characters); }

void CheckFields(Run& run, const char* after) {
  for (int i = 0; i < 5; ++i) {
    const MemoryStore::Field& field = *run.store.Find(kFields[i]);
    if (field.text != run.expected[i])
      fuzz::Fail(run.data, run.size, "after %s field %d holds \"%.200s\", expected \"%.200s\"", after, field.id,
                 field.text.c_str(), run.expected[i].c_str());
    if (field.limit != StartUpLimit(kFields[i]))
      fuzz::Fail(run.data, run.size, "after %s field %d has limit %d", after, field.id, field.limit);
  }
  if (run.store.unknownFieldAccesses != 0)
    fuzz::Fail(run.data, run.size, "after %s: %d accesses to ids that are not fields", after,
               run.store.unknownFieldAccesses);
}

// The reads, writes and messages one command left behind.
struct Trace {
  std::vector<int> reads, readSizes, writes;
  size_t messages;
};

Trace TraceSince(const MemoryStore& store, size_t reads, size_t writes, size_t messages) {
  Trace trace;
  trace.reads.assign(store.reads.begin() + static_cast<long>(reads), store.reads.end());
  trace.readSizes.assign(store.readSizes.begin() + static_cast<long>(reads), store.readSizes.end());
  trace.writes.assign(store.writes.begin() + static_cast<long>(writes), store.writes.end());
  trace.messages = store.messages.size() - messages;
  return trace;
}

std::string Join(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return "[" + text + "]";
}

void ExpectTrace(Run& run, unsigned command, const Trace& trace, std::vector<int> reads, std::vector<int> readSizes,
                 std::vector<int> writes, size_t messages) {
  if (trace.reads != reads || trace.readSizes != readSizes || trace.writes != writes || trace.messages != messages)
    fuzz::Fail(run.data, run.size,
               "command %08X read %s with buffers %s, wrote %s, showed %zu messages; expected %s, %s, %s, %zu",
               command, Join(trace.reads).c_str(), Join(trace.readSizes).c_str(), Join(trace.writes).c_str(),
               trace.messages, Join(reads).c_str(), Join(readSizes).c_str(), Join(writes).c_str(), messages);
}

void ExpectText(Run& run, unsigned command, int field, bool shapeOk, const std::string& expected) {
  const std::string& text = run.store.Text(field);
  if (!shapeOk || text != expected)
    fuzz::Fail(run.data, run.size, "command %08X wrote \"%.200s\" into %d, expected \"%.200s\"", command, text.c_str(),
               field, expected.c_str());
}

uint64_t ParseHex64(const std::string& text) {
  uint64_t value = 0;
  for (char c : text) value = value * 16 + static_cast<uint64_t>(fuzz::HexValue(static_cast<unsigned char>(c)));
  return value;
}

// Runs one command and checks everything it did. Returns false once the
// window has closed.
bool RunCommand(Run& run, unsigned command) {
  MemoryStore& store = run.store;
  const size_t reads = store.reads.size(), writes = store.writes.size(), messages = store.messages.size();
  // run.expected still holds the texts the command found.
  const std::string* const before = run.expected;
  const bool closed = DispatchFormCommand(&run.host, command);
  const Trace trace = TraceSince(store, reads, writes, messages);
  const unsigned id = command & 0xFFFFu;

  if (closed != (id == kCommandOk || id == kCommandCancel))
    fuzz::Fail(run.data, run.size, "command %08X answered %d", command, closed);
  char buffer[kReferenceFixed6Size];
  switch (id) {
    case kCommandOk:
    case kCommandCancel:
      ExpectTrace(run, command, trace, {}, {}, {}, 0);
      if (store.closedWith != static_cast<int>(id))
        fuzz::Fail(run.data, run.size, "command %08X closed with %d", command, store.closedWith);
      break;
    case IDC_TO_HEX: {
      ExpectTrace(run, command, trace, {IDC_REAL_TEXT}, {kRealReadSize}, {IDC_SINGLE_HEX, IDC_DOUBLE_HEX}, 0);
      char singleHex[kSingleHexSize], doubleHex[kDoubleHexSize];
      ConvertRealToHex(Prefix(before[0], 99).c_str(), singleHex, doubleHex);
      ExpectText(run, command, IDC_DOUBLE_HEX, IsCapitalHexText(store.Text(IDC_DOUBLE_HEX), kDoubleHexSize - 1),
                 doubleHex);
      // The single comes from the double; on x86-64 the conversion rounds
      // to nearest, ties to even, with gradual underflow.
      const uint64_t doubleBits = ParseHex64(store.Text(IDC_DOUBLE_HEX));
      const double value = DoubleOfBits(doubleBits);
      if (value != value) fuzz::Fail(run.data, run.size, "the reader gave a NaN");
      std::snprintf(buffer, sizeof buffer, "%08X", NarrowWithHardware(doubleBits));
      ExpectText(run, command, IDC_SINGLE_HEX, IsCapitalHexText(store.Text(IDC_SINGLE_HEX), kSingleHexSize - 1),
                 buffer);
      run.expected[1] = store.Text(IDC_SINGLE_HEX);
      run.expected[2] = store.Text(IDC_DOUBLE_HEX);
      break;
    }
    case IDC_TO_REAL: {
      ExpectTrace(run, command, trace, {IDC_SINGLE_HEX}, {kSingleReadSize}, {IDC_REAL_TEXT}, 0);
      ReferenceFixed6Single(fuzz::ModelHexPattern32(Prefix(before[1], 99).c_str()), buffer);
      ExpectText(run, command, IDC_REAL_TEXT, IsFixed6Text(store.Text(IDC_REAL_TEXT)), buffer);
      run.expected[0] = buffer;
      break;
    }
    case IDC_APP_ICON:
    case IDC_CONTACT:
      ExpectTrace(run, command, trace, {}, {}, {}, 1);
      if (store.messages.back() != kAboutText || store.captions.back() != kAboutCaption)
        fuzz::Fail(run.data, run.size, "command %08X showed another message", command);
      break;
    case IDC_DEC_TO_HEX:
      ExpectTrace(run, command, trace, {IDC_DEC_VALUE}, {0}, {IDC_HEX_VALUE}, 0);
      std::snprintf(buffer, sizeof buffer, "%08X", ReadUnsignedLikeDialog(before[3]));
      ExpectText(run, command, IDC_HEX_VALUE, IsCapitalHexText(store.Text(IDC_HEX_VALUE), kHex32Size - 1), buffer);
      run.expected[4] = buffer;
      break;
    case IDC_HEX_TO_DEC: {
      ExpectTrace(run, command, trace, {IDC_HEX_VALUE}, {kHexValueReadSize}, {IDC_DEC_VALUE}, 0);
      const std::string dec = std::to_string(fuzz::ModelAccumulateHex(Prefix(before[4], 9).c_str()));
      ExpectText(run, command, IDC_DEC_VALUE, IsUnsignedDecimalText(store.Text(IDC_DEC_VALUE)), dec);
      run.expected[3] = dec;
      break;
    }
    default:
      ExpectTrace(run, command, trace, {}, {}, {}, 0);
      break;
  }
  CheckFields(run, "a command");
  return !closed;
}

}  // namespace

// LLVMFuzzerInitialize (reference_ready.cpp) checks the reference first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run run{data, size, MemoryStore(), FormHost(), {}};
  run.host = run.store.Host();

  StartConverterForm(&run.host);
  const char* const startUp[5] = {"3.141", "40490625", "400920C49BA5E354", "100", "00000064"};
  for (int i = 0; i < 5; ++i) run.expected[i] = startUp[i];
  const std::vector<int> startUpWrites = {IDC_REAL_TEXT, IDC_DEC_VALUE, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_HEX_VALUE};
  if (run.store.writes != startUpWrites || run.store.closedWith != 0 || !run.store.messages.empty())
    fuzz::Fail(data, size, "start-up wrote %s, closed with %d, showed %zu messages; expected %s, 0, 0",
               Join(run.store.writes).c_str(), run.store.closedWith, run.store.messages.size(),
               Join(startUpWrites).c_str());
  CheckFields(run, "start-up");

  size_t at = 0;
  size_t longTexts = 0;
  for (int record = 0; record < kMaxRecords && at < size; ++record) {
    const uint8_t op = data[at++];
    if (op < 0x80) {
      unsigned command = kCommands[op & 0x0F];
      if ((op & 0x10) != 0) {
        for (int i = 0; i < 2 && at < size; ++i) command |= static_cast<unsigned>(data[at++]) << (16 + 8 * i);
      }
      if (!RunCommand(run, command)) return 0;
    } else if (op < 0xC0) {
      unsigned command = 0;
      for (int i = 0; i < 4 && at < size; ++i) command |= static_cast<unsigned>(data[at++]) << (8 * i);
      if (!RunCommand(run, command)) return 0;
    } else {
      const int slot = (op & 7) % 5;
      size_t length = 0;
      if (op >= 0xE0) {
        for (int i = 0; i < 3 && at < size; ++i) length |= static_cast<size_t>(data[at++]) << (8 * i);
        length %= kLongestText + 1;
      }
      const size_t start = at;
      while (at < size && data[at] != 0) ++at;
      std::string text(reinterpret_cast<const char*>(data + start), at - start);
      if (at < size) ++at;  // the 00 that ended the text
      if (op >= 0xE0) {
        if (length > kLongTextBudget - longTexts) length = kLongTextBudget - longTexts;
        longTexts += length;
        if (text.empty()) text = "0";
        text.reserve(length);
        while (text.size() < length) text.append(text, 0, length - text.size());
        text.resize(length);
      }
      run.store.Text(kFields[slot]) = text;
      run.expected[slot] = text;
    }
  }
  return 0;
}
