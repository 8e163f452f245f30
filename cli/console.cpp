// The first failure of a standard stream, kept for the whole program: the
// part of the console both platforms share.
#include "console_failure.h"

#include <atomic>
#include <mutex>

namespace cli {
namespace {

std::atomic<bool> failed{false};
std::mutex failureMutex;
Failure first;

}  // namespace

void NoteFailure(Text stream, long code, const CodeReason* reasons, size_t count) {
  FailureReason reason = reasons == nullptr ? FailureReason::kNoMemory : FailureReason::kOther;
  for (size_t i = 0; i < count; ++i)
    if (reasons[i].code == code) reason = reasons[i].reason;
  std::lock_guard<std::mutex> lock(failureMutex);
  if (failed.load(std::memory_order_relaxed)) return;
  first = Failure{reason, stream, code};
  failed.store(true, std::memory_order_release);
}

void NoteOutOfMemory() { NoteFailure(Text::kStandardOutput, 0, nullptr, 0); }

Failure StreamFailure() {
  std::lock_guard<std::mutex> lock(failureMutex);
  return first;
}

bool StreamFailed() { return failed.load(std::memory_order_acquire); }

}  // namespace cli
