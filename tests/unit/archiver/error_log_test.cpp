/*
 * Checks the error log's three parts. LoggedUrl escapes the URL bytes that could act on a
 * terminal. LogMissingFile appends one CRLF-ended line per file that did not arrive.
 * KeepOnlyFilesStillMissing tidies the log at the end of a run, given its length from before the
 * run: it keeps earlier lines whose files are still absent, plus a line not in the log's format,
 * adds this run's lines once each, and deletes the log when nothing is left.
 */
#include "archiver/error_log.hpp"

#include <gtest/gtest.h>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/golden_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

TEST(ErrorLog, UrlBytesThatWouldActOnATerminalAreWrittenEscaped) {
  // Control bytes, DEL and any byte 0x80 to 0xFF that does not open a full two-byte character
  // become %XX with uppercase hex. "\x9b" "31m" is split so the hex escape cannot swallow "31",
  // and the line-end case passes a length of 9 because of its embedded NUL.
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
  // The escape byte of the first URL shows up in the file as %1B, while the rest of the line keeps
  // its format.
  LogMissingFile(folder.program(), "http://x/\x1b[2J.jpg", localPath);
  LogMissingFile(folder.program(), "http://x/b.jpg", localPath);
  EXPECT_EQ(test::ReadAll(NativePath(folder.program() + "\\" + Cp949("에러정보.txt"))),
            "http://x/%1B[2J.jpg" + Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(localPath) +
                Cp949("으로 링크되었습니다.") + "\r\nhttp://x/b.jpg" + Cp949("파일을 다운로드하지 못했습니다. ") +
                DisplayPath(localPath) + Cp949("으로 링크되었습니다.") + "\r\n");
}

// Media paths use ASCII names, so no code-page conversion is needed; images must exist before
// Arrive can write into it.
class ErrorLogAtTheEnd : public ::testing::Test {
 protected:
  Text LogPath() const { return folder.program() + "\\" + Cp949("에러정보.txt"); }
  Text MediaPath(const char* name) const { return folder.program() + "\\images\\" + name; }
  // The exact line LogMissingFile writes for name, used to check the rewritten log byte for byte.
  Text LineOf(const char* name) const {
    return Text("http://x/") + name + Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(MediaPath(name)) +
           Cp949("으로 링크되었습니다.") + "\r\n";
  }
  void Log(const char* name) const { LogMissingFile(folder.program(), Text("http://x/") + name, MediaPath(name)); }
  // Writing the file makes its earlier log line stale for KeepOnlyFilesStillMissing.
  void Arrive(const char* name) const { ASSERT_TRUE(WriteTextFile(MediaPath(name), "x", WriteMode::Create)); }

  test::TempFolder folder;
  void SetUp() override { ASSERT_TRUE(CreateFolder(folder.program() + "\\images")); }
};

// Before the run the log holds arrived, absent and a foreign line. The run logs failed, absent and
// failed again, after arrived.jpg has come in. The result keeps absent at its earlier place, drops
// arrived and the repeats, and ends with failed once.
TEST_F(ErrorLogAtTheEnd, KeepsThisRunsLinesAndTheEarlierFilesStillMissingEachOnce) {
  const Text foreign = Cp949("손으로 적은 줄") + "\r\n";
  Log("arrived.jpg");
  Log("absent.jpg");
  ASSERT_TRUE(WriteTextFile(LogPath(), foreign, WriteMode::Append));
  // Measured after the earlier lines and before this run's, so it marks where this run begins.
  const uint64_t earlier = ErrorLogLength(folder.program());
  Arrive("arrived.jpg");
  Log("failed.jpg");
  Log("absent.jpg");
  Log("failed.jpg");

  ASSERT_TRUE(KeepOnlyFilesStillMissing(folder.program(), earlier));
  EXPECT_EQ(test::ReadAll(NativePath(LogPath())), LineOf("absent.jpg") + foreign + LineOf("failed.jpg"));
  // The rewrite leaves no file whose name contains ".part-".
  for (const auto& entry : std::filesystem::directory_iterator(folder.native()))
    EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
}

TEST_F(ErrorLogAtTheEnd, ARunThatLeavesNothingMissingLeavesNoLog) {
  Log("a.jpg");
  Log("b.jpg");
  const uint64_t earlier = ErrorLogLength(folder.program());
  Arrive("a.jpg");
  Arrive("b.jpg");
  ASSERT_TRUE(KeepOnlyFilesStillMissing(folder.program(), earlier));
  EXPECT_FALSE(FileExists(LogPath()));
  // With no log and a starting length of 0, the call still reports success.
  EXPECT_TRUE(KeepOnlyFilesStillMissing(folder.program(), 0)) << "a run without any log";
}

}  // namespace
}  // namespace plimo
