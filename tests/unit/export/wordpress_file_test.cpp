/*
 * Writes posts through MakeWordPressFile and reads the output back with XPath queries. The checks
 * cover the categories and their nicenames, the post with its dates, body and category, its
 * threaded comments and trackbacks, and one attachment item per media entry tied to the post.
 * Written drives the writer through Begin, AddPost and Finish and returns where the file lands.
 * Further tests feed hostile text, clashing category names, leftovers of an earlier export and an
 * output folder that cannot be used.
 */
#include "export/wordpress_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_folder.hpp"
#include "support/xpath_document.hpp"

namespace plimo {
namespace {

using ReadFile = test::XPathDocument;

// The title and body hold a CDATA end marker and markup, and the attachment's name holds a bare
// percent sign.
ExportedPost Post() {
  ExportedPost post;
  post.id = 128890053;
  post.title = "주말 ]]> 등산 <후기>";
  post.date = "2007-01-01 08:30:00";
  post.category = "여행 이야기";
  post.bodyHtml =
      "<p>본문 ]]> 끝</p><img src=\"images/7a.jpg\" alt=\"\" /><a href=\"files/4%b.gif\">첨부</a>";
  post.serviceAddress = "http://blog.plimo.kr/demo/128890053";
  post.media = {{"images/7a.jpg", "http://blogfiles7.plimo.kr/a.jpg", true},
                {"files/4%b.gif", "http://mfiles4.plimo.kr/b.gif", false}};
  post.comments = {{1, 0, false, "나그네", "", "2007-01-02 10:00:00", "첫 덧글"},
                   {2, 1, false, "demo", "", "2007-01-02 11:00:00", "답글"},
                   {3, 0, true, "음악 다락방", "", "", "엮인 글\n요약"}};
  return post;
}

// outFolder is a program path joined with a backslash, while the returned path is the native form
// of the same folder.
std::filesystem::path Written(const test::TempFolder& folder, const std::string& baseUrl,
                              const ExportedPost& post) {
  const std::unique_ptr<ExportWriter> writer =
      MakeWordPressFile({.outFolder = folder.program() + "\\out", .archiveFolder = {}, .baseUrl = baseUrl});
  EXPECT_TRUE(writer->Begin({"demo", "데모 블로그", {"일상", "여행 이야기"}}));
  EXPECT_TRUE(writer->AddPost(post));
  EXPECT_TRUE(writer->Finish());
  return folder.native() / "out" / kWordPressFileName;
}

TEST(WordPressFile, WritesPostsCategoriesThreadedCommentsTrackbacksAndAttachmentsWithTheirPost) {
  const test::TempFolder folder;
  // An empty base address keeps the media service addresses.
  const ReadFile read(Written(folder, "", Post()));
  ASSERT_TRUE(read.wellFormed());
  EXPECT_EQ(read.One("/rss/channel/wp:wxr_version"), "1.2");
  EXPECT_EQ(read.All("//wp:category/wp:cat_name"), (std::vector<std::string>{"일상", "여행 이야기"}));
  // A non-ASCII category name becomes its lowercased, percent-encoded UTF-8 bytes, with the space
  // turned into a hyphen.
  EXPECT_EQ(read.One("//wp:category[wp:cat_name='여행 이야기']/wp:category_nicename"),
            "%ec%97%ac%ed%96%89-%ec%9d%b4%ec%95%bc%ea%b8%b0");

  const std::string post = "//item[wp:post_type='post']";
  EXPECT_EQ(read.One(post + "/title"), "주말 ]]> 등산 <후기>");
  EXPECT_EQ(read.One(post + "/wp:post_date"), "2007-01-01 08:30:00");
  // The GMT date is nine hours before the local post date, which crosses back into the previous
  // year.
  EXPECT_EQ(read.One(post + "/wp:post_date_gmt"), "2006-12-31 23:30:00");
  EXPECT_EQ(read.One(post + "/wp:post_name"), "128890053");
  EXPECT_EQ(read.One(post + "/category[@domain='category']"), "여행 이야기");
  EXPECT_EQ(read.One(post + "/category/@nicename"),
            read.One("//wp:category[wp:cat_name='여행 이야기']/wp:category_nicename"));
  // With no base address, the archive-relative src and href are replaced by each media entry's
  // service address.
  EXPECT_EQ(read.One(post + "/content:encoded"),
            "<p>본문 ]]> 끝</p><img src=\"http://blogfiles7.plimo.kr/a.jpg\" alt=\"\" />"
            "<a href=\"http://mfiles4.plimo.kr/b.gif\">첨부</a>");

  EXPECT_EQ(read.All(post + "/wp:comment/wp:comment_id"), (std::vector<std::string>{"1", "2", "3"}));
  // The reply keeps its parent id, and the trackback is a top-level comment.
  EXPECT_EQ(read.All(post + "/wp:comment/wp:comment_parent"), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(read.All(post + "/wp:comment/wp:comment_type"),
            (std::vector<std::string>{"comment", "comment", "trackback"}));
  EXPECT_EQ(read.All(post + "/wp:comment/wp:comment_date_gmt"),
            (std::vector<std::string>{"2007-01-02 01:00:00", "2007-01-02 02:00:00", "2006-12-31 23:30:00"}))
      << "a relay without a date takes its post's";
  EXPECT_EQ(read.One(post + "/wp:comment[3]/wp:comment_content"), "엮인 글\n요약");

  // Both attachments hang under the post by its id.
  const std::string postId = read.One(post + "/wp:post_id");
  EXPECT_EQ(read.All("//item[wp:post_type='attachment']/wp:post_parent"),
            (std::vector<std::string>{postId, postId}));
  EXPECT_EQ(read.All("//item[wp:post_type='attachment']/wp:attachment_url"),
            (std::vector<std::string>{"http://blogfiles7.plimo.kr/a.jpg", "http://mfiles4.plimo.kr/b.gif"}));
}

TEST(WordPressFile, PointsBodyAndAttachmentsAtTheServedArchiveUnderTheBaseAddress) {
  const test::TempFolder folder;
  const ReadFile read(Written(folder, "http://localhost:8080", Post()));
  ASSERT_TRUE(read.wellFormed());
  // Archive paths are joined to the base address, and the % in 4%b.gif is escaped to %25 because
  // the path is taken literally.
  EXPECT_EQ(read.All("//item[wp:post_type='attachment']/wp:attachment_url"),
            (std::vector<std::string>{"http://localhost:8080/images/7a.jpg",
                                      "http://localhost:8080/files/4%25b.gif"}));
  const std::string body = read.One("//item[wp:post_type='post']/content:encoded");
  EXPECT_NE(body.find("src=\"http://localhost:8080/images/7a.jpg\""), std::string::npos) << body;
  EXPECT_NE(body.find("href=\"http://localhost:8080/files/4%25b.gif\""), std::string::npos) << body;
}

TEST(WordPressFile, StaysWellFormedWhateverThePostHolds) {
  ExportedPost post = Post();
  // A 10 KiB title followed by control bytes, invalid UTF-8 and closing tags.
  post.title = std::string(10 * 1024, 'x') + "\x0b\x01\xff\xfe" + "</title><script>";
  post.bodyHtml = std::string("]]>\0]]]]><![CDATA[", 18) + "\xed\xa0\x80" + "</content:encoded>";
  post.category = "\x1b[31m";
  post.comments.front().text = "]]>\x0c";
  post.comments.front().author = "<wp:comment>";
  const test::TempFolder folder;
  const ReadFile read(Written(folder, "", post));
  ASSERT_TRUE(read.wellFormed());
  EXPECT_EQ(read.One("//item[wp:post_type='post']/title"), std::string(10 * 1024, 'x') + "</title><script>");
  // The NUL and the invalid bytes are dropped, while every CDATA end marker still reads back
  // intact.
  EXPECT_EQ(read.One("//item[wp:post_type='post']/content:encoded"), "]]>]]]]><![CDATA[</content:encoded>");
  EXPECT_EQ(read.One("//item[wp:post_type='post']/wp:comment[1]/wp:comment_author"), "<wp:comment>");
  // The escape byte and the bracket are dropped from the nicename, leaving 31m.
  EXPECT_EQ(read.One("//item[wp:post_type='post']/category/@nicename"), "31m");
}

TEST(WordPressFile, NamesCategoriesApartThatWouldMeetOnOneNicename) {
  // Letters are lowercased, spaces become hyphens, and other punctuation goes.
  EXPECT_EQ(CategoryNicename("My Trip!"), "my-trip");
  EXPECT_EQ(CategoryNicename("일상"), "%ec%9d%bc%ec%83%81");
  const test::TempFolder folder;
  const std::unique_ptr<ExportWriter> writer =
      MakeWordPressFile({.outFolder = folder.program() + "\\out", .archiveFolder = {}, .baseUrl = ""});
  ASSERT_TRUE(writer->Begin({"demo", "데모", {"My Trip", "my-trip"}}));
  ASSERT_TRUE(writer->Finish());
  const ReadFile read(folder.native() / "out" / kWordPressFileName);
  // Both names reduce to my-trip, so the second one gets the -2 suffix.
  EXPECT_EQ(read.All("//wp:category/wp:category_nicename"),
            (std::vector<std::string>{"my-trip", "my-trip-2"}));
}

TEST(WordPressFile, ClearsWhatAKilledExportLeftInItsFolder) {
  const test::TempFolder folder;
  std::filesystem::create_directory(folder.native() / "out");
  // The pending name of a writer whose process is gone: no process has the largest id.
  const std::filesystem::path abandoned = folder.native() / "out" / "wordpress.xml.part-4194304-1";
  std::ofstream(abandoned) << "<?xml";
  // Writing a new export clears the stale part file.
  Written(folder, "", Post());
  EXPECT_FALSE(std::filesystem::exists(abandoned));
}

TEST(WordPressFile, SaysWhenTheExportFolderCannotBeMadeAndLeavesNothing) {
  const test::TempFolder folder;
  std::ofstream(folder.native() / "taken") << "a file, not a folder";
  const std::unique_ptr<ExportWriter> writer =
      MakeWordPressFile({.outFolder = folder.program() + "\\taken", .archiveFolder = {}, .baseUrl = ""});
  const ExportResult begun = writer->Begin({"demo", "데모", {}});
  ASSERT_FALSE(begun);
  // The error names the path that blocked the folder.
  EXPECT_NE(begun.error().find("taken"), std::string::npos);

  std::filesystem::create_directory_symlink(folder.native(), folder.native() / "link");
  // A link is refused even though it points at an existing directory.
  EXPECT_FALSE(
      MakeWordPressFile({.outFolder = folder.program() + "\\link", .archiveFolder = {}, .baseUrl = ""})
          ->Begin({"demo", "데모", {}}))
      << "a link to a folder elsewhere is no export folder";
  // Nothing was written through the link into its target.
  EXPECT_FALSE(std::filesystem::exists(folder.native() / kWordPressFileName));
}

}  // namespace
}  // namespace plimo
