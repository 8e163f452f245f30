// The line reader against a plain split of the same bytes, fed in pieces of
// every size so that lines, CRs and LFs fall on every block boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "line_reader.h"

namespace {

struct Feed {
  std::string data;
  size_t at = 0;
  size_t piece;  // the most bytes one read hands out
};

size_t ReadFeed(void* context, char* buffer, size_t size) {
  Feed* feed = static_cast<Feed*>(context);
  size_t n = std::min({size, feed->piece, feed->data.size() - feed->at});
  feed->data.copy(buffer, n, feed->at);
  feed->at += n;
  return n;
}

struct Seen {
  std::string text;
  bool tooLong;
  size_t length;
};

std::vector<Seen> ReadAll(const std::string& data, size_t piece, size_t maxLength) {
  Feed feed{data, 0, piece};
  cli::LineReader reader(ReadFeed, &feed, maxLength);
  std::vector<Seen> lines;
  cli::Line line;
  while (reader.Next(&line)) lines.push_back({std::string(line.text), line.tooLong, line.length});
  return lines;
}

// The rule, written the slow way: split at LF, drop one CR at a line's end,
// no line after a final LF.
std::vector<Seen> Expected(const std::string& data, size_t maxLength) {
  std::vector<Seen> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    size_t end = lf == std::string::npos ? data.size() : lf;
    std::string text = data.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t length = text.size();
    bool tooLong = length > maxLength;
    lines.push_back({tooLong ? "" : text, tooLong, length});
    start = end + 1;
  }
  return lines;
}

void ExpectSame(const std::string& data, size_t maxLength) {
  std::vector<Seen> want = Expected(data, maxLength);
  for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{4096}, size_t{65535}, size_t{65536},
                       size_t{65537}, size_t{1} << 20}) {
    std::vector<Seen> got = ReadAll(data, piece, maxLength);
    ASSERT_EQ(got.size(), want.size()) << "piece " << piece;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].text, want[i].text) << "line " << i << ", piece " << piece;
      EXPECT_EQ(got[i].tooLong, want[i].tooLong) << "line " << i << ", piece " << piece;
      EXPECT_EQ(got[i].length, want[i].length) << "line " << i << ", piece " << piece;
    }
  }
}

TEST(LineReader, ShortLinesOfEveryKind) {
  const char* streams[] = {"", "\n", "\n\n", "1", "1\n", "1\r\n2\r\n", "1\r", "a\rb\n", "\r\r\n",
                           "x\n\ny", "no newline at the end"};
  for (const char* s : streams) ExpectSame(s, 100);
  ExpectSame(std::string("1\0002\n\0\n", 6), 100);  // NUL bytes belong to their lines
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  ExpectSame(everyByte + "\n" + everyByte, 1000);
}

TEST(LineReader, LinesAcrossBlockBoundaries) {
  // 65536 is the reader's block: put CR, LF and line starts on either side of it.
  for (size_t length : {size_t{65534}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200000}}) {
    std::string line(length, '7');
    ExpectSame(line + "\r\n" + line + "\n" + line, 1 << 20);
    ExpectSame("1\n" + line + "\r\n2", 1 << 20);
  }
}

TEST(LineReader, LinesPastTheLimitAreSkippedAndCounted) {
  // Limit 100: 100 bytes is a line, 101 is not; a CR before the LF does not count.
  std::string hundred(100, '5');
  ExpectSame(hundred + "\n" + hundred + "\r\n" + hundred + "6\n" + hundred + "6\r\nok", 100);
  std::string big(300000, '8');
  ExpectSame("a\n" + big + "\nb\n" + big, 100);
}

}  // namespace
