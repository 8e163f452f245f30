// Inside the console: what both platforms' stream code calls when a stream
// fails.
#pragma once

#include <cstddef>

#include "console.h"

namespace cli {

// A platform's error code (an errno value, a Windows error) and its reason.
struct CodeReason {
  long code;
  FailureReason reason;
};

// Keeps the failure of stream with code, its reason looked up in reasons
// (kOther where the code is not there), unless a failure is kept already:
// the first one is the one the program reports.
// Example: NoteFailure(Text::kStandardOutput, ENOSPC, kErrnoReasons) -> kNoSpace.
void NoteFailure(Text stream, long code, const CodeReason* reasons, size_t count);
template <size_t N>
void NoteFailure(Text stream, long code, const CodeReason (&reasons)[N]) {
  NoteFailure(stream, code, reasons, N);
}

}  // namespace cli
