// The plain C++ loop the command line's batch is timed against: read a line,
// parse it with std::from_chars as a float and as a double, write the input
// and the two patterns in hex with std::to_chars. Standard input to standard
// output, in large blocks, as a careful hand-written filter would do it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// The bits as exactly `digits` capital hex digits.
char* WriteHex(uint64_t bits, int digits, char* out) {
  char lower[16];
  char* end = std::to_chars(lower, lower + sizeof lower, bits, 16).ptr;
  int length = static_cast<int>(end - lower);
  for (int i = length; i < digits; ++i) *out++ = '0';
  for (int i = 0; i < length; ++i) *out++ = lower[i] >= 'a' ? static_cast<char>(lower[i] - 'a' + 'A') : lower[i];
  return out;
}

template <typename Float, typename Bits>
char* WritePattern(const char* first, const char* last, char* out) {
  Float value{};
  std::from_chars_result r = std::from_chars(first, last, value);
  if (r.ec != std::errc()) return out;  // out of range or not a number: an empty field
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteHex(bits, 2 * sizeof bits, out);
}

}  // namespace

int main() {
  static char in[1 << 16];
  std::string pending;  // a line cut by the end of a block
  std::string out;
  out.reserve(1 << 17);
  char row[64];
  auto convert = [&](const char* first, const char* last) {
    if (last > first && last[-1] == '\r') --last;
    out.append(first, last);
    char* end = row;
    *end++ = '\t';
    end = WritePattern<float, uint32_t>(first, last, end);
    *end++ = '\t';
    end = WritePattern<double, uint64_t>(first, last, end);
    *end++ = '\n';
    out.append(row, end);
    if (out.size() >= (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  };
  size_t got;
  while ((got = std::fread(in, 1, sizeof in, stdin)) > 0) {
    const char* p = in;
    const char* end = in + got;
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (lf == nullptr) {
        pending.append(p, end);
        break;
      }
      if (!pending.empty()) {
        pending.append(p, lf);
        convert(pending.data(), pending.data() + pending.size());
        pending.clear();
      } else {
        convert(p, lf);
      }
      p = lf + 1;
    }
  }
  if (!pending.empty()) convert(pending.data(), pending.data() + pending.size());
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
