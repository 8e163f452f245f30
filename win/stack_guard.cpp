// The stack protector's runtime for the GNU build: the guard value that
// -fstack-protector-strong compares and the routine it calls on a mismatch.
// GCC's own (libssp) seeds the guard with CryptGenRandom and would bring
// ADVAPI32.dll into a program that otherwise needs only KERNEL32, USER32,
// COMCTL32 and msvcrt; this one mixes what those give, the same sources the
// platform's own compilers use for their security cookie. This file itself
// is compiled without the protector: it changes the guard while running.
#include <windows.h>

#include <cstdint>

namespace {

// Windows' code for a detected overrun; the process ends with it at once,
// without running any handler that a corrupted stack could have redirected.
constexpr UINT kStackBufferOverrun = 0xC0000409u;

uintptr_t MakeStackGuard() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  uint64_t seed = static_cast<uint64_t>(counter.QuadPart);
  seed ^= (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  seed ^= static_cast<uint64_t>(GetCurrentProcessId()) << 16;
  seed ^= static_cast<uint64_t>(GetCurrentThreadId()) << 40;
  seed ^= reinterpret_cast<uintptr_t>(&counter);  // the stack's place is randomised
  // A 64-bit mix (the finaliser of splitmix64) spreads every input bit.
  seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9u;
  seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBu;
  seed ^= seed >> 31;
  // A zero byte first stops a string overrun from copying the guard through.
  return static_cast<uintptr_t>(seed) & ~static_cast<uintptr_t>(0xFF);
}

}  // namespace

extern "C" {

// Set by the start-up code's constructors, before WinMain runs any
// protected function.
uintptr_t __stack_chk_guard = MakeStackGuard();

[[noreturn]] void __stack_chk_fail() {
  TerminateProcess(GetCurrentProcess(), kStackBufferOverrun);
  for (;;) {
  }
}

}  // extern "C"
