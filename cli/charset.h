// Text in the character set of the user's locale where that is not UTF-8.
// The program words everything in UTF-8; a terminal under a GB18030 (or
// GBK, GB2312) locale gets the same text converted. The locale is known by
// its name alone: no locale-dependent call is made.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Whether the locale named (as in LC_ALL or LANG) has a Chinese national
// character set, which GB18030 covers. The codeset is the part after '.',
// in any case, with or without '-'.
// Example: "zh_CN.GB18030" -> true; "zh_CN.gbk" -> true; "zh_CN.UTF-8" -> false.
bool LocaleIsGb18030(std::string_view locale);

// UTF-8 text in GB18030. A byte that starts no valid UTF-8 sequence goes
// through as it is; ASCII is the same in both.
// Example: "阶码 (-4)" -> "\xBD\xD7\xC2\xEB (-4)".
std::string Utf8ToGb18030(std::string_view text);

}  // namespace cli
