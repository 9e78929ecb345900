/*
 * Exports posts into a site folder through MakeHugoSite and checks the files it leaves behind.
 * Each post becomes a bundle folder holding its media and an index.html with JSON front matter.
 * Beside the bundles the writer leaves the site configuration, layouts, a stylesheet and pages
 * under the old archive addresses that map anchors to posts. The fixture builds a temporary
 * archive, and Export drives the writer in its required order: Begin, then one AddPost per post,
 * then Finish. The tests read the written files back and look for expected fragments, so they
 * check content and relative order rather than whole files.
 */
#include "export/hugo_site.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/golden_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

void PutFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Builds the path from UTF-8 code units, so the Korean file name is not read in the platform's
// narrow encoding.
fs::path Utf8Path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// An archive with one post's picture and attachment, and a picture that is a link out of it.
class HugoSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PutFile(archive() / "images" / "a.png", "PNG bytes");
    PutFile(archive() / "files" / Utf8Path("보고서.hwp"), "HWP bytes");
    PutFile(root_.native() / "secret.png", "outside the archive");
    // The link sits inside the archive but points outside it, so following it would copy a file
    // from beyond the archive into the bundle.
    fs::create_symlink(root_.native() / "secret.png", archive() / "images" / "link.png");
  }

  fs::path archive() const { return root_.native() / "archive"; }
  fs::path exportFolder() const { return root_.native() / "export"; }
  fs::path site() const { return exportFolder() / "hugo"; }
  // Turns a folder into the Text form the writer takes, by way of the path's UTF-8 bytes.
  Text Program(const fs::path& path) const {
    const std::u8string utf8 = path.u8string();
    return *ProgramPath(std::string(utf8.begin(), utf8.end()));
  }

  static ExportedPost Post() {
    ExportedPost post;
    post.id = 128889434;
    post.title = "첫 글";
    post.date = "2007-01-09 14:02:00";
    post.category = "일상";
    post.archiveAddress = "P1.html#128889434";
    post.serviceAddress = "http://blog.plimo.kr/demo/128889434";
    post.bodyHtml =
        "<p><img src=\"images/a.png\"><img src='images/link.png'><img src=\"../secret.png\">"
        "<img src=\"images/gone.png\"><a href=\"files/%EB%B3%B4%EA%B3%A0%EC%84%9C.hwp\">보고서</a></p>";
    // The media cases in turn: a picture listed twice, a link out of the archive, a path that
    // climbs out of it, a file the archive lacks, and the attachment, which is the only entry with
    // false in its third field.
    post.media = {{"images/a.png", "http://blogfiles1.plimo.kr/a.png", true},
                  {"images/a.png", "http://blogfiles1.plimo.kr/a.png", true},
                  {"images/link.png", "http://blogfiles1.plimo.kr/link.png", true},
                  {"../secret.png", "http://blogfiles1.plimo.kr/secret.png", true},
                  {"images/gone.png", "http://blogfiles1.plimo.kr/gone.png", true},
                  {"files/보고서.hwp", "http://mfiles1.plimo.kr/r.hwp", false}};
    // 3 answers 1 and 4 answers 3; 6 answers a comment that is not there.
    post.comments = {{1, 0, false, "가", "", "2007-01-09 15:00:00", "첫 덧글"},
                     {2, 0, false, "나", "", "2007-01-09 15:01:00", "둘째\n줄"},
                     {3, 1, false, "다", "", "2007-01-09 15:02:00", "답글"},
                     {4, 3, false, "라", "", "2007-01-09 15:03:00", "답글의 답글"},
                     {5, 0, true, "엮은이", "http://blog.plimo.kr/other/5", "2007-01-10 09:00:00", "엮인글"},
                     {6, 99, false, "마", "", "2007-01-09 15:04:00", "떨어진 답글"}};
    return post;
  }

  // A fatal assertion here only returns from this helper, so the calling test goes on and then
  // fails on the files it reads next.
  void Export(const std::vector<ExportedPost>& posts) {
    const std::unique_ptr<ExportWriter> writer = MakeHugoSite(Program(exportFolder()), Program(archive()));
    // The quotes in the blog title exercise escaping in the configuration file.
    ExportedBlog blog{"demo", "데모 \"블로그\"", {"일상"}};
    ASSERT_TRUE(writer->Begin(blog));
    for (const ExportedPost& post : posts) ASSERT_TRUE(writer->AddPost(post));
    ASSERT_TRUE(writer->Finish());
  }

  test::TempFolder root_;
};

TEST_F(HugoSiteTest, BundlesThePostWithItsMediaAndRewritesItsLinks) {
  Export({Post()});
  // The bundle folder is named by the post id.
  const fs::path bundle = site() / "content" / "posts" / "128889434";
  EXPECT_EQ(test::ReadAll(bundle / "a.png"), "PNG bytes");
  EXPECT_FALSE(fs::exists(bundle / "a-2.png")) << "a picture listed twice is copied once";
  EXPECT_EQ(test::ReadAll(bundle / Utf8Path("보고서.hwp")), "HWP bytes");
  EXPECT_FALSE(fs::exists(bundle / "link.png"));
  EXPECT_FALSE(fs::exists(bundle / "secret.png"));

  const std::string page = test::ReadAll(bundle / "index.html");
  // The front matter is JSON, so the page opens with a brace.
  ASSERT_EQ(page.front(), '{');
  // Among these fragments, the date gains the +09:00 zone and the alias is the path of the service
  // address. The attachment is listed as a bundle resource, and its percent-encoded link now names
  // the plain file.
  for (const char* expected :
       {R"("title": "첫 글")", R"("date": "2007-01-09T14:02:00+09:00")", R"("categories": ["일상"])",
        R"("/demo/128889434")", R"({"name": "보고서.hwp", "file": "보고서.hwp"})", R"(<img src="a.png">)",
        R"(<a href="보고서.hwp">)"})
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
  // A link out of the archive or a file it lacks points at the service, which may still hold it.
  // A path out of the archive, a link out of it or a file it lacks points at the service, which may
  // still hold it.
  for (const char* expected :
       {"src='http://blogfiles1.plimo.kr/link.png'", "src=\"http://blogfiles1.plimo.kr/secret.png\"",
        "src=\"http://blogfiles1.plimo.kr/gone.png\""})
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
}

TEST_F(HugoSiteTest, ListsCommentsInThreadOrderWithTheirDepthAndRelaysApart) {
  Export({Post()});
  const std::string page = test::ReadAll(site() / "content" / "posts" / "128889434" / "index.html");
  // Replies follow their parent depth first: 1, then 3 at depth 1, then 4 at depth 2, then 2.
  // Comment 6, whose parent 99 is absent, falls back to depth 0. Times are cut to minutes, a line
  // break stays escaped, and relays come in their own list after the comments.
  const std::vector<std::string> threaded = {
      R"("author": "가", "date": "2007-01-09 15:00", "depth": 0)",
      R"("author": "다", "date": "2007-01-09 15:02", "depth": 1)",
      R"("author": "라", "date": "2007-01-09 15:03", "depth": 2)",
      R"("author": "나", "date": "2007-01-09 15:01", "depth": 0, "text": "둘째\n줄")",
      R"("author": "마", "date": "2007-01-09 15:04", "depth": 0)",
      R"("relays": [)",
      R"("author": "엮은이", "date": "2007-01-10 09:00", "url": "http://blog.plimo.kr/other/5")"};
  // Starting at 0 also requires the first entry to come after the opening brace.
  size_t previous = 0;
  for (const std::string& entry : threaded) {
    const size_t at = page.find(entry);
    ASSERT_NE(at, std::string::npos) << entry << "\n" << page;
    EXPECT_GT(at, previous) << entry;
    previous = at;
  }
}

TEST_F(HugoSiteTest, WritesConfigurationLayoutAndOldArchivePages) {
  ExportedPost second = Post();
  // The second post keeps the first one's id, so its bundle must take another folder name.
  second.title = "같은 번호의 <글>";
  second.archiveAddress = "P1.html#2";
  second.media.clear();
  Export({Post(), second});

  const std::string configuration = test::ReadAll(site() / "hugo.toml");
  for (const char* expected :
       {"languageCode = \"ko\"", R"(title = "데모 \"블로그\"")", "category = \"categories\""})
    EXPECT_NE(configuration.find(expected), std::string::npos) << expected;
  for (const char* layout : {"baseof", "single", "list", "taxonomy", "terms"})
    EXPECT_TRUE(fs::exists(site() / "layouts" / "_default" / (std::string(layout) + ".html"))) << layout;
  EXPECT_TRUE(fs::exists(site() / "static" / "style.css"));

  // The clashing id gets the -2 suffix, and the old page maps each anchor to its own bundle.
  EXPECT_TRUE(fs::exists(site() / "content" / "posts" / "128889434-2" / "index.html"));
  const std::string oldPage = test::ReadAll(site() / "static" / "P1.html");
  EXPECT_NE(oldPage.find(R"("128889434": "posts/128889434/", "2": "posts/128889434-2/")"), std::string::npos)
      << oldPage;
  // The title is HTML-escaped on the old page.
  EXPECT_NE(oldPage.find("같은 번호의 &lt;글&gt;"), std::string::npos);
}

TEST_F(HugoSiteTest, WritesNothingOutsideTheSiteFolder) {
  const fs::path elsewhere = root_.native() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directories(site());
  // The content folder is a link to a folder elsewhere, so writing posts through it would leave
  // the site.
  fs::create_directory_symlink(elsewhere, site() / "content");

  const std::unique_ptr<ExportWriter> writer = MakeHugoSite(Program(exportFolder()), Program(archive()));
  const ExportResult begun = writer->Begin(ExportedBlog{"demo", "데모", {}});
  ASSERT_FALSE(begun);
  EXPECT_NE(Cp949ToUtf8Lossy(begun.error()).find("내보낼 폴더를 만들지 못했습니다"), std::string::npos);
  // Nothing reached the link's target.
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(HugoSiteTest, RefusesOldAddressesThatWouldClimbOrMeetTheSitesOwnPages) {
  ExportedPost post = Post();
  post.media.clear();
  // These addresses climb out, name the site's own index page, sit in a subfolder, or start with a
  // dot.
  for (const char* address : {"../../P9.html#1", "index.html#1", "sub/P2.html#1", ".P3.html#1"}) {
    post.archiveAddress = address;
    // A new id in each round gives each export its own bundle.
    post.id++;
    // The service address climbs as well, so no alias may come of it.
    post.serviceAddress = "http://blog.plimo.kr/demo/../../../x";
    Export({post});
  }
  // Each round runs a fresh writer over the same site, and none of them left an old page beside
  // the stylesheet.
  EXPECT_EQ(std::distance(fs::directory_iterator(site() / "static"), fs::directory_iterator()), 1)
      << "style.css only";
  EXPECT_FALSE(fs::exists(root_.native() / "P9.html"));
  const std::string page =
      test::ReadAll(site() / "content" / "posts" / std::to_string(post.id) / "index.html");
  EXPECT_EQ(page.find("aliases"), std::string::npos);
}

}  // namespace
}  // namespace plimo
