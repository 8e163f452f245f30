// What the program needs of its platform: its standard streams, the
// processors it may run on, and the language its user reads.
// console_posix.cpp and console_win32.cpp define these and the entry point,
// which hands the arguments, as UTF-8, to RunCli.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

namespace cli {

// Writes UTF-8 text to standard output or standard error: as wide text to a
// Windows console, as the bytes themselves to anything else. Answers false
// when the text could not all be written; the first such failure is kept
// (StreamFailure).
bool WriteOut(std::string_view text);
bool WriteError(std::string_view text);

// Whether standard output is a terminal (a Windows console), where a person
// reads each message beside its record.
bool OutputIsTerminal();

// Reads up to size bytes of standard input (a cli::ReadBytes); 0 at its end,
// on a failure, which StreamFailure then tells, and once any stream has
// failed (a program whose output is gone reads no further).
size_t ReadInput(void* context, char* buffer, size_t size);

// Why a standard stream failed: the reasons of the errno values (and the
// Windows errors) a stream meets in practice, in this program's own words,
// so the message does not depend on the C library's locale.
enum class FailureReason {
  kNone,
  kReaderGone,  // EPIPE, ERROR_BROKEN_PIPE, ERROR_NO_DATA: said by the exit status alone
  kNoSpace, kQuota, kTooLarge, kBadDescriptor, kIsDirectory, kPermission, kIo, kInvalid, kOther,
  kNoMemory,  // no stream's: the program could not get the memory it needed
};

struct Failure {
  FailureReason reason = FailureReason::kNone;
  Text stream = Text::kStandardOutput;  // kStandardInput, kStandardOutput or kStandardError
  long code = 0;                        // the errno or Windows error, shown for kOther
};
// The first failure of a standard stream since the program started, or one
// whose reason is kNone. Safe to call from any thread.
Failure StreamFailure();
// Whether some stream has failed: the cheap check a loop makes.
bool StreamFailed();
// Keeps the failure to get memory (std::bad_alloc), which stops the run as
// a failed stream does.
void NoteOutOfMemory();

// How many processors this process may run on (its affinity mask), at
// least 1. Example: under taskset -c 0 -> 1.
unsigned UsableProcessors();

// The language of the user's locale (Linux: LC_ALL, LC_MESSAGES, LANG) or of
// the user's interface (Windows).
Language UserLanguage();

// The program: args[0] is its name. Returns the exit status.
int RunCli(const std::vector<std::string>& args);

}  // namespace cli
