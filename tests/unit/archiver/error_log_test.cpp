#include "archiver/error_log.hpp"

#include <gtest/gtest.h>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/golden_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

TEST(ErrorLog, UrlBytesThatWouldActOnATerminalAreWrittenEscaped) {
  const struct {
    const char* why;
    Text url;
    Text logged;
  } cases[] = {
      {"plain", "http://blogfiles3.plimo.kr/a%20b.jpg?x=1&y=2", "http://blogfiles3.plimo.kr/a%20b.jpg?x=1&y=2"},
      {"Korean stays in its code page", Cp949("http://blogfiles3.plimo.kr/사진.jpg"),
       Cp949("http://blogfiles3.plimo.kr/사진.jpg")},
      {"title and screen sequences", "http://x/\x1b]0;owned\x07\x1b[2J.jpg", "http://x/%1B]0;owned%07%1B[2J.jpg"},
      {"line ends, tab, NUL and DEL", Text("a\r\nb\tc\0d\x7f", 9), "a%0D%0Ab%09c%00d%7F"},
      {"a lone eight-bit CSI", "http://x/\x9b" "31m", "http://x/%9B31m"},
      {"a lead byte before a control byte hides nothing", "http://x/\xb0\x1b[2J", "http://x/%B0%1B[2J"},
      {"a lead byte at the end", "http://x/\xb0", "http://x/%B0"},
      {"bytes that open no character", "\x80\xff", "%80%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoggedUrl(c.url), c.logged) << c.why;
}

TEST(ErrorLog, KeepsItsLineFormatWithTheUrlEscaped) {
  test::TempFolder folder;
  const Text localPath = folder.program() + "\\images\\" + Cp949("사진.jpg");
  LogMissingFile(folder.program(), "http://x/\x1b[2J.jpg", localPath);
  LogMissingFile(folder.program(), "http://x/b.jpg", localPath);
  EXPECT_EQ(test::ReadAll(NativePath(folder.program() + "\\" + Cp949("에러정보.txt"))),
            "http://x/%1B[2J.jpg" + Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(localPath) +
                Cp949("으로 링크되었습니다.") + "\r\nhttp://x/b.jpg" + Cp949("파일을 다운로드하지 못했습니다. ") +
                DisplayPath(localPath) + Cp949("으로 링크되었습니다.") + "\r\n");
}

}  // namespace
}  // namespace plimo
