#include "line_reader.h"

#include <algorithm>
#include <cstring>

namespace cli {

LineReader::LineReader(ReadBytes read, void* context, size_t maxLength)
    : read_(read), context_(context), maxLength_(maxLength) {}

bool LineReader::Refill() {
  if (ended_) return false;
  begin_ = 0;
  end_ = read_(context_, block_, kBlockSize);
  if (end_ == 0) ended_ = true;
  return end_ != 0;
}

bool LineReader::Next(Line* line) {
  if (begin_ == end_ && !Refill()) return false;

  // Most lines end in the block they start in: hand them out in place.
  const char* start = block_ + begin_;
  const void* lf = std::memchr(start, '\n', end_ - begin_);
  size_t length;
  if (lf != nullptr) {
    length = static_cast<size_t>(static_cast<const char*>(lf) - start);
    begin_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    if (length <= maxLength_) {
      *line = Line{std::string_view(start, length), false, length};
      return true;
    }
    *line = Line{std::string_view(), true, length};
    return true;
  }

  // The line goes on past this block: gather it, keeping no more than
  // maxLength + 1 bytes (the one more tells a line of exactly maxLength
  // bytes plus a CR from one that is too long).
  // Room for the longest line kept, taken once: the memory is the system's
  // until a line fills it, and a long line is never copied on its way to
  // its full length (each doubling would hold it twice).
  long_.clear();
  long_.reserve(maxLength_ + 1);
  length = 0;
  char last = '\0';
  bool ended = false;
  while (!ended) {
    const char* from = block_ + begin_;
    size_t available = end_ - begin_;
    const void* stop = std::memchr(from, '\n', available);
    size_t piece = stop != nullptr ? static_cast<size_t>(static_cast<const char*>(stop) - from) : available;
    if (long_.size() <= maxLength_) long_.append(from, std::min(piece, maxLength_ + 1 - long_.size()));
    length += piece;
    if (piece > 0) last = from[piece - 1];
    begin_ += piece;
    if (stop != nullptr) {
      ++begin_;
      ended = true;
    } else if (!Refill()) {
      ended = true;
    }
  }
  if (length > 0 && last == '\r') {
    if (long_.size() == length) long_.pop_back();
    --length;
  }
  if (length > maxLength_) {
    // A skipped line leaves no large buffer behind it.
    std::string().swap(long_);
    *line = Line{std::string_view(), true, length};
    return true;
  }
  *line = Line{std::string_view(long_), false, length};
  return true;
}

}  // namespace cli
