// The About text and caption are stored as GBK bytes; check them against a
// conversion of the UTF-8 wording made here with iconv.
#include <string>

#include <gtest/gtest.h>

#include "about_wording.h"
#include "converter_form.h"
#include "resource.h"

#if __has_include(<iconv.h>)
#include <iconv.h>
#define QUENVAR_HAVE_ICONV 1
#endif

namespace {

#ifdef QUENVAR_HAVE_ICONV
std::string Utf8ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv has no GBK>";
  std::string in = utf8;
  std::string out(in.size() * 2 + 16, '\0');
  char* inPtr = &in[0];
  size_t inLeft = in.size();
  char* outPtr = &out[0];
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return "<not convertible>";
  out.resize(out.size() - outLeft);
  return out;
}
#endif

TEST(AboutText, IsTheGbkFormOfItsWording) {
#ifndef QUENVAR_HAVE_ICONV
  GTEST_SKIP() << "no iconv here; the host build checks the bytes";
#else
  EXPECT_EQ(Utf8ToGbk(about_wording::kText), std::string(kAboutText));
  EXPECT_EQ(Utf8ToGbk(about_wording::kCaption), std::string(kAboutCaption));
  // No line break after the last line.
  EXPECT_NE('\n', std::string(kAboutText).back());
#endif
}

}  // namespace
