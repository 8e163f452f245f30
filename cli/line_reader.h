// Lines of a byte stream, one at a time, in memory that does not grow with
// the stream: a fixed read buffer, and a line buffer that grows only up to
// the longest line the caller accepts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// Fills buffer with up to size bytes of the stream and answers how many it
// wrote; 0 means the stream has ended (or failed: the caller tells apart).
using ReadBytes = size_t (*)(void* context, char* buffer, size_t size);

struct Line {
  std::string_view text;  // without its LF, and without one CR at its end
  bool tooLong = false;   // longer than maxLength: text is empty, the line was skipped
  size_t length = 0;      // the line's length in bytes, counted even when it was skipped
};

// Splits a stream at LF bytes. One CR at a line's end belongs to the line
// end (CRLF files); any other byte, NUL included, belongs to the line. A last
// line without an LF is still a line; an empty stream has no lines, and an
// LF at the very end opens no extra one.
// Example: "1\r\n\n2" -> "1", "", "2".
class LineReader {
 public:
  LineReader(ReadBytes read, void* context, size_t maxLength);
  // Answers the next line, or false at the end of the stream. line.text
  // stays valid until the next call.
  bool Next(Line* line);
  // Whether the next line can start without reading: false means Next may
  // wait for the stream (a person typing, a slow pipe).
  bool Buffered() const { return begin_ < end_; }

 private:
  bool Refill();

  ReadBytes read_;
  void* context_;
  size_t maxLength_;
  // Reads arrive in blocks of this size; a line that lies within one block
  // is handed out in place, without a copy.
  static constexpr size_t kBlockSize = 1 << 16;
  char block_[kBlockSize];
  size_t begin_ = 0;  // first unread byte of block_
  size_t end_ = 0;    // one past the last byte read into block_
  bool ended_ = false;
  std::string long_;  // a line that crosses a block boundary, assembled
};

}  // namespace cli
