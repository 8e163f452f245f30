#include "charset.h"

#include <iconv.h>

#include <cerrno>

namespace cli {

bool LocaleIsGb18030(std::string_view locale) {
  size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1, locale.find('@') == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : locale.find('@') - dot - 1);
  std::string name;
  for (char c : codeset)
    if (c != '-' && c != '_') name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  for (const char* known : {"gb18030", "gbk", "gb2312", "euccn", "cp936"})
    if (name == known) return true;
  return false;
}

std::string Utf8ToGb18030(std::string_view text) {
  std::string out;
  // iconv converts by a named pair of character sets, whatever the locale.
  iconv_t converter = iconv_open("GB18030", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text);  // no converter: the text unchanged
  // Every Unicode character is one to four bytes of GB18030: never more
  // than its UTF-8 takes, apart from a two-byte sequence that becomes four.
  out.resize(text.size() * 2 + 4);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* to = &out[0];
  size_t toLeft = out.size();
  while (inLeft > 0) {
    if (iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG cannot happen with the room given
    // Not UTF-8 here: this byte as it is, and on.
    *to++ = *in++;
    --inLeft;
    --toLeft;
  }
  out.resize(out.size() - toLeft);
  iconv_close(converter);
  return out;
}

}  // namespace cli
