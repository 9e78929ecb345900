/*
 * Reads a finished backup folder and passes what it holds to an ExportWriter: the blog first, then
 * each post with its body, media, comments and relays, then Finish. SetUp writes a small archive
 * in code page 949: an index page, one list page with two posts, a list page that only redirects,
 * comment and relay pages, saved media and a help contents file. RecordingWriter keeps whatever
 * the reader hands over, so tests can compare it with what SetUp wrote. Other tests change that
 * archive or swap in a writer that fails.
 */
#include "export/archive_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codepage.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Each call succeeds and is stored, so ReadArchive is never stopped by this writer.
class RecordingWriter final : public ExportWriter {
 public:
  ExportResult Begin(const ExportedBlog& begun) override {
    blog = begun;
    return {};
  }
  ExportResult AddPost(ExportedPost post) override {
    posts.push_back(std::move(post));
    return {};
  }
  ExportResult Finish() override {
    finished = true;
    return {};
  }
  ExportedBlog blog;
  std::vector<ExportedPost> posts;
  bool finished = false;
};

// A post as the service's list page writes it, with its comment and relay links.
std::string PostRow(const std::string& title, const std::string& category, const std::string& date,
                    const std::string& body, const std::string& logNo, int number) {
  // The comment link passes '1' and the relay link '2', with the post's number and log number.
  // SetUp's page names follow that pattern: R + kind + number + log number, so R11100 holds the
  // comments of post 1 with log number 100, and R21100 its relays.
  const std::string no = std::to_string(number);
  return "<tr><td><a name=\"" + logNo + "\"></a><table><tr><td><span class=\"pcol1 itemSubjectBoldfont\">" +
         title +
         "</span></td><td><a href=\"javascript:parent.blogNev('/post/postList.jsp','blogger','7');\"><span "
         "class=\"ct\">" +
         category + "</span></a></td></tr><tr><td><p class=\"date fil5 pcol2\">" + date +
         "</p></td></tr></table><div class=\"post-body\">" + body +
         "</div><div class=\"post-foot\"><a href=\"#\" onclick=\"sublayer('1','" + no + "','" + logNo +
         "'); return false;\">덧글 3</a> |<a href=\"#\" onclick=\"sublayer('2','" + no + "','" + logNo +
         "'); return false;\">엮인글 1</a> |</div></td></tr>";
}

// Three comments; the second is marked as a reply and so takes the first as parent. The third
// keeps its date on the same line as the author.
const char* kComments =
    "<link rel='stylesheet' href=../paper.css type='text/css'><body scroll='yes' ><div "
    "class=\"cmt-list\"><ul>\r\n"
    "<li class=\"cmt-item\"><div class=\"cmt-head\"><img src=\"../avicon/1.gif\"> <b "
    "class=\"pcol1\">나그네</b>\r\n"
    "2007-01-11 04:11</div><div class=\"cmt-text\">좋은 글<br>잘 보고 갑니다.</div></li>\r\n"
    "<li class=\"cmt-item cmt-reply\"><div class=\"cmt-head\"><b class=\"pcol1\">blogger</b>\r\n"
    "2007-01-11 05:00</div><div class=\"cmt-text\">고맙습니다</div></li>\r\n"
    "<li class=\"cmt-item\"><div class=\"cmt-head\"><b class=\"pcol1\">산들바람</b> 2007-01-12 06:00</div>"
    "<div class=\"cmt-text\">또 올게요</div></li>\r\n"
    "</ul></div>[<a href='../P1.html' target='_top'>원본글</a>]<title>덧글 (P1)</title>";
// One relay: a linked title, the name of the other blog, a date and an excerpt.
const char* kRelays =
    "<body><div class=\"rew-list\"><ul><li class=\"rew-item\"><img src='../avicon/2.gif'> <a href=\"#\" "
    "class=\"pcol1\">비슷한 경험</a> <span class=\"pcol2\">음악 다락방</span>\r\n2007-01-13 12:27\r\n"
    "<p>길을 잃었답니다.</p></li></ul></div>[<a href='../P1.html' target='_top'>원본글</a>]";

class ArchiveReader : public testing::Test {
 protected:
  // R12200 is a symbolic link to a page outside the archive, and must not be followed. R22200 is
  // linked by a full Windows path, as an earlier backup wrote it, and must still be found by its
  // name.
  void SetUp() override {
    for (const char* name : {"images", "files", "comment"}) fs::create_directories(archive() / name);
    Save("index.html", "<p align=\"center\"><a href='P1.html'>시험 &amp; 블로그</a></td>");
    Save("paper.css", "");
    Save("블로그.hhc", "");
    Save("images/720070110_26a_1.jpg", "GIF89a");
    Save("images/ico_disk.gif", "GIF89a");
    Save("comment/R11100.html", kComments);
    Save("comment/R21100.html", kRelays);
    Save("comment/R22200.html", kRelays);
    std::ofstream(folder.native() / "outside.html") << kComments;
    fs::create_symlink(folder.native() / "outside.html", archive() / "comment" / "R12200.html");
    Save("P1.html",
         "<TITLE>첫 글/둘째 글/</TITLE><table>" +
             PostRow("첫 글", "일기", "2007-01-10 20:57",
                     "<p>본문</p><img src=\"images/720070110_26a_1.jpg\" onload=\"fitImage(this)\">"
                     "<script>showImage('images/720070110_26a_1.jpg', 400);</script>"
                     "<div class=\"attach\"><a href=\"files/420070110_26b_1.gif\"><img "
                     "src=\"images/ico_disk.gif\"> "
                     "b.gif</a></div><iframe src=\"http://x/\"></iframe>",
                     "100", 1) +
             PostRow("둘째 글", "여행", "2007-01-09 08:00", "<p>둘째</p>", "200", 2) +
             "</table><a href='comment/R11100.html'></a><a href='comment/R21100.html'></a>"
             "<a href='comment/R12200.html'></a><a href='C:\\Documents and "
             "Settings\\me\\블로그백업\\comment\\R22200.html'></a>");
    // This list page only redirects to P1.html, so the reader still counts a single list page.
    Save("P2.html", "<script>location.href='P1.html';</script>");
  }

  fs::path archive() const { return folder.native() / "블로그백업"; }
  // The same folder as archive(), in the program's code page 949 text with backslashes, which is
  // the form the reader takes.
  Text archiveRoot() const { return folder.program() + "\\" + Cp949("블로그백업"); }
  void Save(const std::string& name, const std::string& utf8) const {
    fs::create_directories(archive());
    // Contents are written as code page 949 bytes, in binary so line endings stay as given.
    std::ofstream(archive() / name, std::ios::binary) << *Utf8ToCp949(utf8);
  }

  test::TempFolder folder;
};

TEST_F(ArchiveReader, ReadsEachPostWithItsBodyMediaCommentsRepliesAndRelays) {
  RecordingWriter writer;
  const auto reading = ReadArchive(archiveRoot(), writer);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->posts, 2);
  EXPECT_EQ(reading->listPages, 1);
  EXPECT_FALSE(reading->cutShort);
  EXPECT_TRUE(writer.finished);
  EXPECT_EQ(writer.blog.blogId, "blogger");
  EXPECT_EQ(writer.blog.title, "시험 & 블로그");
  EXPECT_EQ(writer.blog.categories, (std::vector<std::string>{"일기", "여행"}));
  ASSERT_EQ(writer.posts.size(), 2u);

  const ExportedPost& first = writer.posts[0];
  EXPECT_EQ(first.id, 100);
  EXPECT_EQ(first.title, "첫 글");
  // Dates gain seconds: "2007-01-10 20:57" becomes "2007-01-10 20:57:00".
  EXPECT_EQ(first.date, "2007-01-10 20:57:00");
  EXPECT_EQ(first.category, "일기");
  EXPECT_EQ(first.archiveAddress, "P1.html#100");
  EXPECT_EQ(first.serviceAddress, "http://blog.plimo.kr/blogger/100");
  // The showImage script turns into a second img, and onload is dropped. The attachment's file is
  // not in files/, so its link is rebuilt on the service: "420070110_26b_1.gif" becomes mfiles4,
  // then "20070110_26", then "b_1.gif".
  EXPECT_EQ(first.bodyHtml,
            "<div><p>본문</p><img src=\"images/720070110_26a_1.jpg\" alt=\"\" /><img "
            "src=\"images/720070110_26a_1.jpg\" "
            "alt=\"\" /><div><a href=\"http://mfiles4.plimo.kr/20070110_26/b_1.gif\"> b.gif</a></div></div>")
      << "scripts, frames, layout images and the service's controls are gone; the missing attachment "
         "leads to the service";
  ASSERT_EQ(first.media.size(), 1u) << "each saved file once, none that is missing";
  EXPECT_EQ(first.media[0].archivePath, "images/720070110_26a_1.jpg");
  // The original address is rebuilt from the saved name in the same way: a leading 7 gives
  // blogfiles7, then the "20070110_26" folder, then "a_1.jpg".
  EXPECT_EQ(first.media[0].originalUrl, "http://blogfiles7.plimo.kr/20070110_26/a_1.jpg");

  ASSERT_EQ(first.comments.size(), 4u);
  // Comments and relays share one numbering from 1, in the order read; a reply points at the
  // comment above it; a line break becomes "\n", and a relay joins its title and excerpt.
  const std::tuple<int, int, bool, std::string, std::string, std::string> expected[] = {
      {1, 0, false, "나그네", "2007-01-11 04:11:00", "좋은 글\n잘 보고 갑니다."},
      {2, 1, false, "blogger", "2007-01-11 05:00:00", "고맙습니다"},
      {3, 0, false, "산들바람", "2007-01-12 06:00:00", "또 올게요"},
      {4, 0, true, "음악 다락방", "2007-01-13 12:27:00", "비슷한 경험\n길을 잃었답니다."},
  };
  for (size_t index = 0; index < first.comments.size(); ++index) {
    const ExportedComment& comment = first.comments[index];
    EXPECT_EQ(
        std::tie(comment.id, comment.parentId, comment.relay, comment.author, comment.date, comment.text),
        expected[index])
        << index;
  }
  ASSERT_EQ(writer.posts[1].comments.size(), 1u)
      << "a comment page planted as a link is not followed; a relay list that an earlier version linked "
         "by its full path is read";
  EXPECT_TRUE(writer.posts[1].comments[0].relay);
}

TEST_F(ArchiveReader, ReadsABodyThatKeepsNothingAsEmpty) {
  // Whitespace, frames, styles, scripts and an empty paragraph all count as nothing kept; each row
  // gets log number 100 times its number.
  const char* bodies[] = {"",
                          " \r\n\t ",
                          "<iframe src=\"http://x/\"></iframe>",
                          " <style>p {}</style> ",
                          "<script>alert(1)</script>",
                          "<p> </p>"};
  std::string rows;
  int number = 0;
  for (const char* body : bodies) {
    ++number;
    rows += PostRow("빈 글", "일기", "2007-01-10 20:57", body, std::to_string(100 * number), number);
  }
  Save("P1.html", "<TITLE>빈 글/</TITLE><table>" + rows + "</table>");
  RecordingWriter writer;
  const auto reading = ReadArchive(archiveRoot(), writer);
  ASSERT_TRUE(reading);
  ASSERT_EQ(writer.posts.size(), std::size(bodies));
  for (size_t index = 0; index < writer.posts.size(); ++index)
    EXPECT_EQ(writer.posts[index].bodyHtml, "") << bodies[index];
}

TEST_F(ArchiveReader, FindsTheArchiveInTheFolderChosenForTheBackupAndRefusesAnyOtherFolder) {
  // The folder chosen for the backup, or the archive folder inside it, both resolve to the archive
  // folder.
  EXPECT_EQ(FindArchiveFolder(folder.program()).value(), archiveRoot());
  EXPECT_EQ(FindArchiveFolder(archiveRoot()).value(), archiveRoot());
  // A folder inside the archive is refused as NotAnArchive, with a message a user can read; a
  // missing folder also fails.
  const auto notAnArchive = FindArchiveFolder(archiveRoot() + "\\images");
  ASSERT_FALSE(notAnArchive);
  EXPECT_EQ(notAnArchive.error().kind, ExportFailureKind::NotAnArchive);
  EXPECT_NE(Cp949ToUtf8Lossy(notAnArchive.error().message).find("백업 폴더가 아닙니다"), std::string::npos);
  EXPECT_FALSE(FindArchiveFolder(folder.program() + "\\missing"));
}

TEST_F(ArchiveReader, TellsAnArchiveThatARunLeftBeforeItsEnd) {
  // Without the help contents file and the second list page, the archive looks like a run that
  // stopped early, yet the posts saved are still read.
  fs::remove(archive() / "블로그.hhc");
  fs::remove(archive() / "P2.html");
  RecordingWriter writer;
  const auto reading = ReadArchive(archiveRoot(), writer);
  ASSERT_TRUE(reading);
  EXPECT_TRUE(reading->cutShort);
  EXPECT_EQ(reading->posts, 2) << "what was saved is read";
}

// A writer failure stops the reading and comes back as WriteFailed, with the writer's own message.
TEST_F(ArchiveReader, PassesOnTheWritersFailure) {
  class FailingWriter final : public ExportWriter {
    ExportResult Begin(const ExportedBlog&) override { return {}; }
    ExportResult AddPost(ExportedPost) override { return Unexpected(Text("disk full")); }
    ExportResult Finish() override { return {}; }
  } writer;
  const auto reading = ReadArchive(archiveRoot(), writer);
  ASSERT_FALSE(reading);
  EXPECT_EQ(reading.error().kind, ExportFailureKind::WriteFailed);
  EXPECT_EQ(reading.error().message, "disk full");
}

}  // namespace
}  // namespace plimo
