#include "platform/codepage.hpp"

#include <gtest/gtest.h>

namespace plimo {
namespace {

TEST(Codepage, RoundTripsKorean) {
  const Text& text = Cp949("블로그백업");
  EXPECT_EQ(text, "\xBA\xED\xB7\xCE\xB1\xD7\xB9\xE9\xBE\xF7");
  EXPECT_EQ(Cp949ToUtf8(text), "블로그백업");
  EXPECT_EQ(&Cp949("블로그백업"), &text);
}

// Windows' own table of the code page holds a few characters more than the C library's; both
// builds refuse them, so that one archive never differs by the system that made it.
TEST(Codepage, RefusesWhatCp949CannotHold) {
  const char* const utf8Refused[] = {
      "emoji \xF0\x9F\x98\x80", "\xFF broken utf-8", "\xED\xA0\x80 encoded surrogate",
      "\xC0\x80 overlong",      "\xC2\x80 U+0080",   "\xEE\x80\x80 U+E000",
      "\xEF\xA3\xB7 U+F8F7",
  };
  for (const char* utf8 : utf8Refused) EXPECT_FALSE(Utf8ToCp949(utf8)) << utf8;
  const Text cp949Refused[] = {"\xFF\xFF", "\x80", "\xC9\xA1 user-defined", "\xFE\xFE user-defined",
                               "lead at end \xB0"};
  for (const Text& cp949 : cp949Refused) EXPECT_FALSE(Cp949ToUtf8(cp949)) << cp949;
}

TEST(Codepage, LossyConversionReplacesByteByByte) {
  const struct {
    Text cp949;
    std::string utf8;
  } cases[] = {
      {"a\xFF", "a\xEF\xBF\xBD"},
      {"\xC9\xA1", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xB0\x20" + Cp949("값"), "\xEF\xBF\xBD 값"},
      {"\x80\xB0", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp949ToUtf8Lossy(c.cp949), c.utf8) << c.cp949;
}

}  // namespace
}  // namespace plimo
