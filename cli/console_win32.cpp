// The streams, the processors and the interface language on Windows. A
// console gets wide text, so Chinese shows right under code page 936 and
// under UTF-8 alike; a pipe or a file gets the UTF-8 bytes, the same as on
// Linux.
#include <windows.h>

#include "console_failure.h"

namespace cli {
namespace {

// Windows errors by their reason; anything else is kOther with its number.
const CodeReason kErrorReasons[] = {
    {ERROR_BROKEN_PIPE, FailureReason::kReaderGone},        {ERROR_NO_DATA, FailureReason::kReaderGone},
    {ERROR_PIPE_NOT_CONNECTED, FailureReason::kReaderGone}, {ERROR_INVALID_FUNCTION, FailureReason::kInvalid},
    {ERROR_DISK_FULL, FailureReason::kNoSpace},             {ERROR_HANDLE_DISK_FULL, FailureReason::kNoSpace},
    {ERROR_FILE_TOO_LARGE, FailureReason::kTooLarge},       {ERROR_INVALID_HANDLE, FailureReason::kBadDescriptor},
    {ERROR_ACCESS_DENIED, FailureReason::kPermission},      {ERROR_INVALID_PARAMETER, FailureReason::kInvalid},
};

void Fail(Text stream, DWORD code) { NoteFailure(stream, static_cast<long>(code), kErrorReasons); }

// A closed standard handle (a program started with none) is NULL.
HANDLE StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool WriteTo(DWORD which, Text stream, std::string_view text) {
  if (text.empty()) return true;
  HANDLE handle = StandardHandle(which);
  if (handle == nullptr) {
    Fail(stream, ERROR_INVALID_HANDLE);
    return false;
  }
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) {
    // The program writes whole records, so no UTF-8 sequence is ever split.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    std::wstring_view rest(wide);
    while (!rest.empty()) {
      DWORD written = 0;
      if (!WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0) {
        Fail(stream, GetLastError());
        return false;
      }
      rest.remove_prefix(written);
    }
    return true;
  }
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
      DWORD error = GetLastError();
      Fail(stream, error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT);
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

std::string Utf8(const wchar_t* wide) {
  int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
  text.pop_back();  // the terminator
  return text;
}

}  // namespace

bool WriteOut(std::string_view text) { return WriteTo(STD_OUTPUT_HANDLE, Text::kStandardOutput, text); }
bool WriteError(std::string_view text) { return WriteTo(STD_ERROR_HANDLE, Text::kStandardError, text); }

bool OutputIsTerminal() {
  DWORD mode;
  HANDLE handle = StandardHandle(STD_OUTPUT_HANDLE);
  return handle != nullptr && GetConsoleMode(handle, &mode);
}

size_t ReadInput(void*, char* buffer, size_t size) {
  if (StreamFailed()) return 0;
  HANDLE handle = StandardHandle(STD_INPUT_HANDLE);
  if (handle == nullptr) {
    Fail(Text::kStandardInput, ERROR_INVALID_HANDLE);
    return 0;
  }
  DWORD got = 0;
  if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &got, nullptr)) {
    // The writer closing its end of a pipe is the pipe's end, not a failure.
    DWORD error = GetLastError();
    if (error != ERROR_BROKEN_PIPE) Fail(Text::kStandardInput, error);
    return 0;
  }
  return got;
}

unsigned UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  unsigned count = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    for (; process != 0; process &= process - 1) ++count;
  if (count > 0) return count;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::kChinese : Language::kEnglish;
}

}  // namespace cli

// Wide arguments, so a pasted non-ASCII text arrives whole, as UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(cli::Utf8(argv[i]));
  return cli::RunCli(args);
}
