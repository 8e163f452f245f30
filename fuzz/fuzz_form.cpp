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

#include "converter_form.h"
#include "fixed6_reference.h"
#include "float_convert.h"
#include "fuzz_checks.h"
#include "memory_store.h"

namespace {

constexpr int kFields[5] = {1000, 1001, 1002, 1006, 1007};
constexpr unsigned kCommands[16] = {1, 2, 1003, 1004, 1005, 1008, 1009, 1010,
                                    0, 1000, 1001, 1002, 1006, 1007, 1011, 0xFFFF};
// The start-up limits; the real-number field keeps none.
constexpr int kLimits[5] = {0, 8, 16, 10, 8};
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
    if (field.limit != kLimits[i])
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

  if (closed != (id == 1 || id == 2)) fuzz::Fail(run.data, run.size, "command %08X answered %d", command, closed);
  char buffer[kReferenceFixed6Size];
  switch (id) {
    case 1:
    case 2:
      ExpectTrace(run, command, trace, {}, {}, {}, 0);
      if (store.closedWith != static_cast<int>(id))
        fuzz::Fail(run.data, run.size, "command %08X closed with %d", command, store.closedWith);
      break;
    case 1003: {
      ExpectTrace(run, command, trace, {1000}, {kRealReadSize}, {1001, 1002}, 0);
      char singleHex[kSingleHexSize], doubleHex[kDoubleHexSize];
      ConvertRealToHex(Prefix(before[0], 99).c_str(), singleHex, doubleHex);
      ExpectText(run, command, 1002, fuzz::IsCapitalHexText(store.Text(1002).c_str(), 16), doubleHex);
      // The single comes from the double; on x86-64 the conversion rounds
      // to nearest, ties to even, with gradual underflow.
      const uint64_t doubleBits = ParseHex64(store.Text(1002));
      double value;
      std::memcpy(&value, &doubleBits, sizeof value);
      if (value != value) fuzz::Fail(run.data, run.size, "the reader gave a NaN");
      const float single = static_cast<float>(value);
      uint32_t singleBits;
      std::memcpy(&singleBits, &single, sizeof singleBits);
      std::snprintf(buffer, sizeof buffer, "%08X", singleBits);
      ExpectText(run, command, 1001, fuzz::IsCapitalHexText(store.Text(1001).c_str(), 8), buffer);
      run.expected[1] = store.Text(1001);
      run.expected[2] = store.Text(1002);
      break;
    }
    case 1004: {
      ExpectTrace(run, command, trace, {1001}, {kSingleReadSize}, {1000}, 0);
      ReferenceFixed6Single(fuzz::ModelHexPattern32(Prefix(before[1], 99).c_str()), buffer);
      const char* text = store.Text(1000).c_str();
      ExpectText(run, command, 1000, fuzz::IsSixDecimalText(text) || fuzz::IsNonFiniteWord(text), buffer);
      run.expected[0] = buffer;
      break;
    }
    case 1005:
    case 1010:
      ExpectTrace(run, command, trace, {}, {}, {}, 1);
      if (store.messages.back() != kAboutText || store.captions.back() != kAboutCaption)
        fuzz::Fail(run.data, run.size, "command %08X showed another message", command);
      break;
    case 1008:
      ExpectTrace(run, command, trace, {1006}, {0}, {1007}, 0);
      std::snprintf(buffer, sizeof buffer, "%08X", ReadUnsignedLikeDialog(before[3]));
      ExpectText(run, command, 1007, fuzz::IsCapitalHexText(store.Text(1007).c_str(), 8), buffer);
      run.expected[4] = buffer;
      break;
    case 1009: {
      ExpectTrace(run, command, trace, {1007}, {kHexValueReadSize}, {1006}, 0);
      const std::string dec = std::to_string(fuzz::ModelAccumulateHex(Prefix(before[4], 9).c_str()));
      ExpectText(run, command, 1006, fuzz::IsUnsignedDecimalText(store.Text(1006).c_str()), dec);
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
  if (run.store.writes != std::vector<int>{1000, 1006, 1001, 1002, 1007} || run.store.closedWith != 0 ||
      !run.store.messages.empty())
    fuzz::Fail(data, size, "start-up wrote %s, closed with %d, showed %zu messages; expected "
               "[1000,1006,1001,1002,1007], 0, 0",
               Join(run.store.writes).c_str(), run.store.closedWith, run.store.messages.size());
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
