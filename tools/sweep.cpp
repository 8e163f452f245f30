// The full sweep: every binary32 pattern through ConvertHexToReal against the
// digits the C library prints (fixed6_reference), and every unsigned 32-bit
// value through ConvertDecToHex and back through ConvertHexToDec against
// "%08X" and "%u". All cores by default; exit status 1 on any mismatch.
//
//   quenvar_sweep [--threads N] [--start P] [--count N] [--stride K] [--only float|int]
//
// Patterns checked are start + i * stride (modulo 2^32) for i < count; by
// default every pattern once. Numbers may be decimal or 0x-prefixed hex.
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "fixed6_reference.h"
#include "float_convert.h"
#include "int_convert.h"

namespace {

// Worker threads claim chunks of the index range 0 to count - 1 from one atomic counter, turn each
// index into a pattern and compare the conversions with the reference as text. The options must be
// complete before the first worker starts, since workers read them without a lock. Meanwhile main
// polls the shared totals to report progress, then joins the workers and makes the exit status
// from the mismatch counts.
constexpr uint64_t kAllPatterns = uint64_t{1} << 32;
// About 50 ms of work for one thread: small enough to balance the cores at
// the end, large enough that the shared counter is no bottleneck.
constexpr uint64_t kChunk = uint64_t{1} << 16;
// Limits the output only; mismatches beyond it are still counted.
constexpr uint64_t kPrintedMismatchCap = 100;
constexpr double kProgressSeconds = 5.0;

// ReadOptions replaces a zero in threads or count with a real value, so the workers and the
// progress figures never see one.
struct Options {
  unsigned threads = 0;
  uint64_t start = 0;
  uint64_t count = 0;  // 0: up to the last pattern
  uint64_t stride = 1;
  bool checkFloat = true;
  bool checkInt = true;
};

// nextIndex tells what has been handed out and may run past count; done tells what has been
// finished. The totals change once per chunk, so progress moves in steps.
struct Shared {
  Options options;
  std::atomic<uint64_t> nextIndex{0};
  std::atomic<uint64_t> done{0};
  std::atomic<uint64_t> floatMismatches{0};
  std::atomic<uint64_t> intMismatches{0};
  std::atomic<uint64_t> printed{0};
  std::atomic<unsigned> running{0};
  std::mutex printLock;
};

void ReportMismatch(Shared& shared, const char* what, uint32_t pattern, const char* got, const char* want) {
  // The slot is taken before the lock, so exactly the first 100 callers print. The counter keeps
  // rising after that, which is how main knows that some were left out.
  if (shared.printed.fetch_add(1) >= kPrintedMismatchCap) return;
  std::lock_guard<std::mutex> hold(shared.printLock);
  std::printf("MISMATCH %s %08" PRIX32 ": got \"%s\", want \"%s\"\n", what, pattern, got, want);
  std::fflush(stdout);
}

void CheckRange(Shared& shared) {
  const Options& o = shared.options;
  char hexText[kReferenceHex32Size];
  char got[kFixed6Size];
  char want[kReferenceFixed6Size];
  char gotHex[kHex32Size];
  char gotDec[kDec32Size];
  char wantDec[kReferenceDec32Size];
  for (;;) {
    // Each claim moves the counter by a whole chunk, so no two threads get the same index. A
    // thread ends on its first claim at or beyond count.
    const uint64_t first = shared.nextIndex.fetch_add(kChunk);
    if (first >= o.count) break;
    // The last chunk may be short: with count 100000 the second one runs from 65536 to 99999.
    const uint64_t end = first + kChunk < o.count ? first + kChunk : o.count;
    uint64_t floatBad = 0, intBad = 0;
    for (uint64_t i = first; i < end; ++i) {
      // The options keep i, start and stride below 2^32, so the sum fits in 64 bits and the cast
      // alone does the modulo.
      const uint32_t pattern = static_cast<uint32_t>(o.start + i * o.stride);
      ReferenceHex32(pattern, hexText);
      if (o.checkFloat) {
        ConvertHexToReal(hexText, got);
        ReferenceFixed6Single(pattern, want);
        if (std::strcmp(got, want) != 0) {
          ++floatBad;
          ReportMismatch(shared, "ConvertHexToReal", pattern, got, want);
        }
      }
      if (o.checkInt) {
        ConvertDecToHex(pattern, gotHex);
        ConvertHexToDec(gotHex, gotDec);
        ReferenceDec32(pattern, wantDec);
        // The decimal text is made from gotHex, so a wrong hex text would spoil it too; the else
        // counts such a pattern once.
        if (std::strcmp(gotHex, hexText) != 0) {
          ++intBad;
          ReportMismatch(shared, "ConvertDecToHex", pattern, gotHex, hexText);
        } else if (std::strcmp(gotDec, wantDec) != 0) {
          ++intBad;
          ReportMismatch(shared, "ConvertHexToDec", pattern, gotDec, wantDec);
        }
      }
    }
    shared.floatMismatches += floatBad;
    shared.intMismatches += intBad;
    shared.done += end - first;
  }
  // This comes after the last totals are added, so main sees final counts once it reads 0 here.
  --shared.running;
}

void PrintUsage() {
  std::fprintf(stderr,
               "usage: quenvar_sweep [--threads N] [--start P] [--count N] [--stride K] [--only float|int]\n"
               "  checks start + i*stride (mod 2^32) for i < count; default: all 2^32 patterns,\n"
               "  both the float and the integer conversions, one thread per core\n");
}

// Base 0 also reads a leading 0 as octal: "010" is 8. strtoull negates a number with a minus
// instead of refusing it, hence the test for '-'. On overflow it returns its largest value, which
// is above each limit passed here. The target is written only on success.
bool ReadNumber(const char* text, uint64_t low, uint64_t high, uint64_t* value) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 0);
  if (end == text || *end != '\0' || text[0] == '-' || v < low || v > high) return false;
  *value = v;
  return true;
}

bool ReadOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    // Every other option takes a value, so a name at the end of the line is refused as well.
    if (std::strcmp(name, "--help") == 0 || i + 1 >= argc) return false;
    const char* value = argv[++i];
    uint64_t n = 0;
    if (std::strcmp(name, "--threads") == 0) {
      if (!ReadNumber(value, 1, 1024, &n)) return false;
      o->threads = static_cast<unsigned>(n);
    } else if (std::strcmp(name, "--start") == 0) {
      if (!ReadNumber(value, 0, kAllPatterns - 1, &o->start)) return false;
    } else if (std::strcmp(name, "--count") == 0) {
      if (!ReadNumber(value, 1, kAllPatterns, &o->count)) return false;
    } else if (std::strcmp(name, "--stride") == 0) {
      if (!ReadNumber(value, 1, kAllPatterns - 1, &o->stride)) return false;
    } else if (std::strcmp(name, "--only") == 0) {
      // The word must match one of the two; any other leaves both flags false and is refused.
      o->checkFloat = std::strcmp(value, "float") == 0;
      o->checkInt = std::strcmp(value, "int") == 0;
      if (!o->checkFloat && !o->checkInt) return false;
    } else {
      return false;
    }
  }
  // Done after the loop so that the order of the options does not matter. Counts the patterns from
  // start up to FFFFFFFF: start FFFFFFF0 with stride 4 gives 15 / 4 + 1 = 4.
  if (o->count == 0) o->count = (kAllPatterns - 1 - o->start) / o->stride + 1;
  if (o->threads == 0) {
    o->threads = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number of cores is unknown.
    if (o->threads == 0) o->threads = 1;
  }
  return true;
}

void FormatDuration(double seconds, char* out, size_t size) {
  // Rounding comes before the split into units, so 59.6 seconds gives 1m00s and not 0m60s.
  const long s = static_cast<long>(seconds + 0.5);
  if (s >= 3600) {
    std::snprintf(out, size, "%ldh%02ldm%02lds", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(out, size, "%ldm%02lds", s / 60, s % 60);
  }
}

}  // namespace

int main(int argc, char** argv) {
  static Shared shared;
  if (!ReadOptions(argc, argv, &shared.options)) {
    PrintUsage();
    return 2;
  }
  // Without exact digits the wanted texts would themselves be wrong. Status 2 keeps this apart
  // from the 1 for mismatches.
  if (!ReferencePrintsExactDigits()) {
    std::fprintf(stderr, "quenvar_sweep: this C library does not print exact digits; no reference\n");
    return 2;
  }
  const Options& o = shared.options;
  std::fprintf(stderr, "sweep: %" PRIu64 " patterns from %08" PRIX64 " stride %" PRIu64 ", checking %s, %u threads\n",
               o.count, o.start, o.stride,
               o.checkFloat && o.checkInt ? "float and integer" : (o.checkFloat ? "float" : "integer"), o.threads);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = Clock::now();
  // Set before any thread exists: a worker that finished first would otherwise take the unsigned
  // count below 0, and the loop below could end too early.
  shared.running = o.threads;
  std::vector<std::thread> workers;
  // std::thread copies its arguments, and Shared cannot be copied because of its atomics and
  // mutex, so it goes by reference.
  for (unsigned t = 0; t < o.threads; ++t) workers.emplace_back(CheckRange, std::ref(shared));

  double nextReport = kProgressSeconds;
  while (shared.running.load() != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    if (elapsed < nextReport) continue;
    // Steps from the planned time, not from now, so late wake-ups do not add up.
    nextReport += kProgressSeconds;
    const uint64_t done = shared.done.load();
    const double rate = done / elapsed;
    char left[32];
    // Until the first chunk is finished the rate is 0, and the test avoids dividing by it.
    FormatDuration(rate > 0 ? (o.count - done) / rate : 0, left, sizeof left);
    std::fprintf(stderr, "sweep: %" PRIu64 " / %" PRIu64 " (%.1f%%), %.2f M/s, %s left, %" PRIu64 " mismatches\n",
                 done, o.count, 100.0 * done / o.count, rate / 1e6, left,
                 shared.floatMismatches.load() + shared.intMismatches.load());
  }
  for (std::thread& w : workers) w.join();

  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  const uint64_t floatBad = shared.floatMismatches.load();
  const uint64_t intBad = shared.intMismatches.load();
  if (shared.printed.load() > kPrintedMismatchCap) {
    std::printf("(only the first %" PRIu64 " mismatches printed)\n", kPrintedMismatchCap);
  }
  std::printf("checked %" PRIu64 " patterns in %.1f s on %u threads: ", shared.done.load(), elapsed, o.threads);
  if (o.checkFloat) std::printf("%" PRIu64 " ConvertHexToReal mismatches", floatBad);
  if (o.checkFloat && o.checkInt) std::printf(", ");
  if (o.checkInt) std::printf("%" PRIu64 " ConvertDecToHex/ConvertHexToDec mismatches", intBad);
  std::printf("\n");
  return floatBad + intBad == 0 ? 0 : 1;
}
