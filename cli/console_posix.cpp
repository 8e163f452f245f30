// The streams and the locale on Linux and other POSIX systems.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "charset.h"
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

// The character set the locale's name asks for (LC_ALL, LC_CTYPE, LANG: the
// first set and not empty) is GB18030's, so text must be converted.
bool NeedsGb18030() {
  static const bool needs = [] {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(name);
      if (value != nullptr && *value != '\0') return LocaleIsGb18030(value);
    }
    return false;
  }();
  return needs;
}

// Writes text in the locale's character set. The machine formats are ASCII
// and go through as they are, as does any other text without a UTF-8 byte.
void WriteText(int fd, std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || !NeedsGb18030()) return WriteAll(fd, text);
  WriteAll(fd, Utf8ToGb18030(text));
}

}  // namespace

void WriteOut(std::string_view text) { WriteText(STDOUT_FILENO, text); }
void WriteError(std::string_view text) { WriteText(STDERR_FILENO, text); }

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
