// One input in, one answer record out: the fields each mode computes, and
// their three forms (the human text block, a TSV row under its header, a
// JSON Lines object). No I/O, no platform, no locale: the command line and
// the web edition build the same record from the same input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inspect.h"
#include "messages.h"

namespace cli {

enum class OutputFormat { kText, kTsv, kJson };

// What an input is, and what it turns into.
enum class Mode {
  kDecimal,        // a number text, read into each target format
  kPattern,        // a bit pattern of the source format, described, then converted to each target
  kWindowReal,     // the window's real-number field -> its single and double fields
  kWindowSingle,   // the window's single-precision field -> its real-number field
  kWindowDecimal,  // the window's unsigned decimal field -> its hex field
  kWindowHex,      // the window's hex field -> its unsigned decimal field
  kInteger,        // an integer of intWidth bits, decimal or 0x-hex, in every notation
  kOperation,      // operands of one operation (--op), its result a pattern of the source format
  kOperationToInteger,  // the same for an operation whose result is an integer (to-int32, ...)
};

struct Operation;

// Groups of a format's fields in the machine formats (--fields); the human
// text shows them all.
enum FieldGroup : unsigned {
  kGroupPattern = 1u << 0,
  kGroupLiteral = 1u << 1,
  kGroupBytes = 1u << 2,
  kGroupFields = 1u << 3,
  kGroupClass = 1u << 4,
  kGroupExact = 1u << 5,
  kGroupShortest = 1u << 6,
  kGroupHexFloat = 1u << 7,
  kGroupError = 1u << 8,
  kGroupFlags = 1u << 9,
  kGroupNeighbours = 1u << 10,
  kGroupUlp = 1u << 11,
  kGroupFromDouble = 1u << 12,
  kAllGroups = (1u << 13) - 1,
};

// Reads a comma-separated list of group names ("pattern,exact", "all").
// Example: "pattern,flags" -> kGroupPattern | kGroupFlags; "size" -> false.
bool FindFieldGroups(std::string_view list, unsigned* groups);
// The names FindFieldGroups knows, in the help's order, "all" last.
std::vector<std::string> FieldGroupNames();

struct RecordOptions {
  Mode mode = Mode::kDecimal;
  OutputFormat output = OutputFormat::kText;
  Language language = Language::kEnglish;
  const inspect::Format* source = nullptr;       // kPattern: the inputs' format
  std::vector<const inspect::Format*> targets;   // kDecimal, kPattern: in the order asked
  bool bytes = false;                            // kPattern: memory bytes, not hex digits
  bool littleEndian = true;                      // order of those bytes
  inspect::Rounding rounding = inspect::Rounding::kNearestEven;
  bool saturate = false;                         // overflow and infinity give the largest finite value
  unsigned groups = kAllGroups;
  int intWidth = 32;                             // kInteger: 8, 16, 32 or 64
  const Operation* operation = nullptr;          // kOperation*: which one (operation.h)
};

// Why an input was rejected; the machine formats carry the code.
enum class Rejection { kNone, kEmpty, kNotANumber, kTrailing, kBadExponent, kBadPayload, kWrongLength,
                       kUnusedBits, kOutOfRange, kTooLong, kOperandCount };
const char* RejectionCode(Rejection rejection);  // "not-a-number", "too-long", ...
Text RejectionText(Rejection rejection);          // its words for a person

struct Outcome {
  Rejection rejection = Rejection::kNone;
  size_t byte = 0;  // rejected: the first byte (from 1) that is not part of a number
  // A pattern of the wrong length: the format, and the hex digits the input
  // holds (memory bytes: bytes is set, and an odd count is half a byte).
  const inspect::Format* format = nullptr;
  int digits = 0;
  bool bytes = false;
};

// Why an input was rejected, in a person's words: RejectionText's, or for a
// pattern of the wrong length how long it is against its format.
// Example: "15 digits; binary64 has 16"; "3 bytes; binary64 has 8".
std::string RejectionWords(Language language, const Outcome& outcome);

// Builds the records of one run: its options stay fixed, and the working
// memory of one record serves the next, so a batch allocates next to nothing.
// Example (kDecimal, single, TSV, --fields pattern):
//   Header() -> "line\tinput\tstatus\terror\tbyte\tbinary32_pattern\n";
//   Append(1, "0.1", &out) appends "1\t0.1\tok\t\t\t3DCCCCCD\n".
class RecordWriter {
 public:
  explicit RecordWriter(const RecordOptions& options);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // The TSV header line, '\n' included; empty for the text and JSON forms.
  std::string Header() const;

  // Appends the record of input (numbered line, from 1) to out and answers
  // whether it was rejected, and where. With inputAt, the record leaves out
  // its copy of the input and *inputAt tells where it goes: a long input is
  // then written in pieces, each through AppendInput, and never held twice.
  // Example (TSV, pattern): Append(7, "0.1", &out, &at) appends
  // "7\t\tok\t\t\t3DCCCCCD\n" and sets at to 2.
  Outcome Append(uint64_t line, std::string_view input, std::string* out, size_t* inputAt = nullptr);

  // Appends a piece of an input as this writer's records show it (escaped
  // for the form): pieces cut anywhere give, one after another, the whole.
  // Example (TSV): AppendInput("a\tb", &out) appends "a\\tb".
  void AppendInput(std::string_view piece, std::string* out) const;

  // Appends the error record of a line too long to read (its bytes are not
  // kept: input shows empty, byte is one past the longest line read).
  void AppendTooLong(uint64_t line, size_t maxLength, std::string* out);

  struct State;

 private:
  State* state_;
};

// Pieces of a record for other records (the step-by-step evaluation):
// a pattern's block of every field (the human rows under the format's name,
// or a JSON object of the pattern record's fields), flags, text escaped for
// JSON (with its quotes) or TSV, a decimal as every record writes it
// (signedForm: "0" or with its sign, as errors are), and a labelled row.
// Example: AppendPatternBlock(binary32, 0x3DCCCCCD, nullptr, kJson, ...)
// appends {"pattern":"3DCCCCCD","literal":"0x3DCCCCCDu",...}.
void AppendPatternBlock(const inspect::Format& format, inspect::Pattern pattern, const inspect::Flags* flags,
                        OutputFormat output, Language language, std::string* out);
void AppendFlagNames(const inspect::Flags& flags, const Language* language, std::string* out);
void AppendJsonText(std::string_view text, std::string* out);
void AppendTsvText(std::string_view text, std::string* out);
std::string DecimalForm(const inspect::Decimal& decimal, bool signedForm);
void AppendLabelled(Language language, Text label, const std::string& value, std::string* out);

}  // namespace cli
