// The text a GB18030 locale gets: which locale names ask for it, and the
// bytes of the conversion (those of the GB18030 code tables: two bytes for
// a character of GB2312, four for one outside GBK).
#include <gtest/gtest.h>

#include <string>

#include "charset.h"

namespace {

TEST(Charset, LocaleNames) {
  EXPECT_TRUE(cli::LocaleIsGb18030("zh_CN.GB18030"));
  EXPECT_TRUE(cli::LocaleIsGb18030("zh_CN.gb18030"));
  EXPECT_TRUE(cli::LocaleIsGb18030("zh_CN.GBK"));
  EXPECT_TRUE(cli::LocaleIsGb18030("zh_SG.GB2312@latin"));
  EXPECT_TRUE(cli::LocaleIsGb18030("zh_CN.EUC-CN"));
  EXPECT_FALSE(cli::LocaleIsGb18030("zh_CN.UTF-8"));
  EXPECT_FALSE(cli::LocaleIsGb18030("zh_CN"));  // a bare name says nothing of its codeset
  EXPECT_FALSE(cli::LocaleIsGb18030("C"));
  EXPECT_FALSE(cli::LocaleIsGb18030(""));
}

TEST(Charset, Conversion) {
  EXPECT_EQ(cli::Utf8ToGb18030("阶码 (-4)"), "\xBD\xD7\xC2\xEB (-4)");
  EXPECT_EQ(cli::Utf8ToGb18030("（）：、"), "\xA3\xA8\xA3\xA9\xA3\xBA\xA1\xA2");
  EXPECT_EQ(cli::Utf8ToGb18030("\xE2\x88\x92"), "\x81\x36\xD3\x31");  // U+2212, outside GBK: four bytes
  EXPECT_EQ(cli::Utf8ToGb18030("ascii only\n"), "ascii only\n");
  // Bytes that are no UTF-8 go through, and the text after them converts.
  EXPECT_EQ(cli::Utf8ToGb18030("\xFF" "错误\xE9"), "\xFF\xB4\xED\xCE\xF3\xE9");
  EXPECT_EQ(cli::Utf8ToGb18030(""), "");
}

}  // namespace
