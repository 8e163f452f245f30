// The streams and the locale on Linux and other POSIX systems.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "console.h"

namespace cli {
namespace {

bool inputFailed = false;

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to write to
    text.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

void WriteOut(std::string_view text) { WriteAll(STDOUT_FILENO, text); }
void WriteError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

size_t ReadInput(void*, char* buffer, size_t size) {
  while (true) {
    ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno == EINTR) continue;
    inputFailed = true;
    return 0;
  }
}

bool InputFailed() { return inputFailed; }

Language UserLanguage() {
  // The first of these that is set and not empty names the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return Language::kEnglish;
}

}  // namespace cli

int main(int argc, char** argv) { return cli::RunCli(std::vector<std::string>(argv, argv + argc)); }
