// The streams and the interface language on Windows. A console gets wide
// text, so Chinese shows right under code page 936 and under UTF-8 alike;
// a pipe or a file gets the UTF-8 bytes, the same as on Linux.
#include <windows.h>

#include "console.h"

namespace cli {
namespace {

bool inputFailed = false;

void WriteTo(DWORD which, std::string_view text) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || text.empty()) return;
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) {
    // The program writes whole records, so no UTF-8 sequence is ever split.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    DWORD written;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

std::string Utf8(const wchar_t* wide) {
  int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
  text.pop_back();  // the terminator
  return text;
}

}  // namespace

void WriteOut(std::string_view text) { WriteTo(STD_OUTPUT_HANDLE, text); }
void WriteError(std::string_view text) { WriteTo(STD_ERROR_HANDLE, text); }

size_t ReadInput(void*, char* buffer, size_t size) {
  DWORD got = 0;
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got, nullptr)) {
    // The writer closing its end of a pipe is the pipe's end, not a failure.
    if (GetLastError() != ERROR_BROKEN_PIPE) inputFailed = true;
    return 0;
  }
  return got;
}

bool InputFailed() { return inputFailed; }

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
