// What the program needs of its platform: its standard streams, and the
// language its user reads. console_posix.cpp and console_win32.cpp define
// these and the entry point, which hands the arguments, as UTF-8, to RunCli.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

namespace cli {

// Writes UTF-8 text to standard output or standard error: as wide text to a
// Windows console, as the bytes themselves to anything else.
void WriteOut(std::string_view text);
void WriteError(std::string_view text);

// Reads up to size bytes of standard input (a cli::ReadBytes); 0 at its end
// or on a failure, which InputFailed then tells.
size_t ReadInput(void* context, char* buffer, size_t size);
bool InputFailed();

// The language of the user's locale (Linux: LC_ALL, LC_MESSAGES, LANG) or of
// the user's interface (Windows).
Language UserLanguage();

// The program: args[0] is its name. Returns the exit status.
int RunCli(const std::vector<std::string>& args);

}  // namespace cli
