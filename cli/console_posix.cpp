// The streams, the processors and the locale on Linux and other POSIX systems.
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console_failure.h"

#ifdef __GLIBC__  // defined by the headers above
#include <malloc.h>
#endif

#include "charset.h"

namespace cli {
namespace {

// errno values by their reason; anything else is kOther with its number.
// The C library's own texts follow the locale, so the program keeps its own.
const CodeReason kErrnoReasons[] = {
    {EPIPE, FailureReason::kReaderGone},    {ENOSPC, FailureReason::kNoSpace},
    {EDQUOT, FailureReason::kQuota},        {EFBIG, FailureReason::kTooLarge},
    {EBADF, FailureReason::kBadDescriptor}, {EISDIR, FailureReason::kIsDirectory},
    {EACCES, FailureReason::kPermission},   {EPERM, FailureReason::kPermission},
    {EIO, FailureReason::kIo},              {EINVAL, FailureReason::kInvalid},
};

void Fail(Text stream, int code) { NoteFailure(stream, code, kErrnoReasons); }

// A stream opened non-blocking answers EAGAIN while it is not ready: wait
// for it rather than take that for a failure.
bool WaitFor(int fd, short events) {
  pollfd p{fd, events, 0};
  while (poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  return true;
}

bool WriteAll(int fd, Text stream, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT)) continue;
    if (written <= 0) {
      Fail(stream, written < 0 ? errno : EIO);
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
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
bool WriteText(int fd, Text stream, std::string_view text) {
  // The bytes are looked at only where the locale asks for a conversion.
  if (!NeedsGb18030()) return WriteAll(fd, stream, text);
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return WriteAll(fd, stream, text);
  return WriteAll(fd, stream, Utf8ToGb18030(text));
}

}  // namespace

bool WriteOut(std::string_view text) { return WriteText(STDOUT_FILENO, Text::kStandardOutput, text); }
bool WriteError(std::string_view text) { return WriteText(STDERR_FILENO, Text::kStandardError, text); }

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

size_t ReadInput(void*, char* buffer, size_t size) {
  while (!StreamFailed()) {
    ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(STDIN_FILENO, POLLIN)) continue;
    Fail(Text::kStandardInput, errno);
  }
  return 0;
}

unsigned UsableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

Language UserLanguage() {
  // The first of these that is set and not empty names the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return Language::kEnglish;
}

}  // namespace cli

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Each thread would get a malloc arena of its own, 64 MiB of address space
  // apiece: two keep the workers' memory within a limit (ulimit -v) that
  // holds their stacks and batches.
  mallopt(M_ARENA_MAX, 2);
#endif
  return cli::RunCli(std::vector<std::string>(argv, argv + argc));
}
