// The WordPress file that a backup run leaves, read by the programs that import it: xmllint and a strict
// parse of its structure, Hexo's WordPress migrator into a site that Hexo then builds, and
// wordpress-export-to-markdown. Each must find every post of the simulated blog with its title, date,
// category, body and pictures; the parse finds the comments threaded, the relays and the attachments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "export/korean_time.hpp"
#include "export/wordpress_file.hpp"
#include "sim/blog_model.hpp"
#include "support/golden_file.hpp"
#include "support/run_command.hpp"
#include "support/sim_backup.hpp"
#include "support/temp_folder.hpp"
#include "support/xpath_document.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// The backup and Posts() build the blog from this one shape, so the counts the tests expect match
// what the export holds.
const sim::BlogShape kShape{.listPages = 2,
                            .postsPerPage = 3,
                            .categories = 3,
                            .commentsPerPost = 2,
                            .relaysPerPost = 1,
                            .imagesPerPost = 2,
                            .attachmentsPerPost = 1,
                            .repliesPerComment = 1};

// The search resumes one past each match, so overlapping matches count: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Joins the pages' posts in page order.
std::vector<sim::Post> PostsOf(const sim::GeneratedBlog& blog) {
  std::vector<sim::Post> posts;
  for (const auto& page : blog.pages) posts.insert(posts.end(), page.begin(), page.end());
  return posts;
}

class WordPressReaders : public testing::Test {
 protected:
  // A single backup run serves the whole suite; all three tests read the same export file, and a
  // failed ASSERT here stops it from being used.
  static void SetUpTestSuite() {
    backup = std::make_unique<test::SimBackup>(kShape);
    ASSERT_EQ(backup->Run(), StartResult::Started);
    ASSERT_EQ(backup->End(), RunEnd::Completed);
    ASSERT_TRUE(fs::is_regular_file(WordPressFile()));
  }
  static void TearDownTestSuite() { backup.reset(); }

  static fs::path WordPressFile() { return backup->archive() / "내보내기" / kWordPressFileName; }
  // The model is rebuilt from the same spec instead of being read from the backup's simulator; the
  // checks rely on it giving the same posts that were served.
  static std::vector<sim::Post> Posts() {
    return PostsOf(sim::GenerateBlog({"blogger", "secret", "시험 블로그", sim::BlogKind::Normal, kShape}));
  }
  // Builds a node command for a script under the readers folder, with the script path quoted for
  // the shell.
  static std::string Node(const std::string& script) {
    return std::string(PLIMO_NODE) + " " +
           test::ShellQuoted(std::string(PLIMO_EXPORT_READERS) + "/" + script);
  }

  static std::unique_ptr<test::SimBackup> backup;
};

std::unique_ptr<test::SimBackup> WordPressReaders::backup;

TEST_F(WordPressReaders, XmllintAndAStrictParseFindEveryPostWithItsThreadedCommentsRelaysAndAttachments) {
  // xmllint --noout prints nothing on a good parse and exits 0 only if the file parses; its output
  // is shown on failure.
  const test::CommandResult checked = test::RunCommand(std::string(PLIMO_XMLLINT) + " --noout " +
                                                       test::ShellQuoted(WordPressFile().string()));
  EXPECT_EQ(checked.exitStatus, 0) << checked.output;

  const test::XPathDocument file(WordPressFile());
  ASSERT_TRUE(file.wellFormed());
  EXPECT_EQ(file.One("/rss/channel/title"), "시험 블로그");
  const std::vector<sim::Post> posts = Posts();
  EXPECT_EQ(file.All("//item[wp:post_type='post']").size(), posts.size());
  for (const sim::Post& post : posts) {
    const sim::PostModel& model = post.model;
    SCOPED_TRACE(model.titleUtf8);
    // Each post's item is found by its post_name, which must equal the post's logNo.
    const std::string item = "//item[wp:post_type='post'][wp:post_name='" + model.logNo + "']";
    EXPECT_EQ(file.One(item + "/title"), model.titleUtf8);
    // The model's dates stop at minutes, so ":00" adds the seconds; if UtcOf fails, "?" makes the
    // comparison fail visibly.
    EXPECT_EQ(file.One(item + "/wp:post_date"), model.date + ":00");
    EXPECT_EQ(file.One(item + "/wp:post_date_gmt"), UtcOf(model.date + ":00").value_or("?"));
    EXPECT_EQ(file.One(item + "/category"), model.categoryNameUtf8);
    // The post's nicename must also name an entry in the channel's category list whose name is the
    // same category.
    EXPECT_EQ(file.One(item + "/category/@nicename"), CategoryNicename(model.categoryNameUtf8));
    EXPECT_EQ(file.One("//wp:category[wp:category_nicename=" + std::string("'") +
                       CategoryNicename(model.categoryNameUtf8) + "']/wp:cat_name"),
              model.categoryNameUtf8);
    const std::string body = file.One(item + "/content:encoded");
    for (const std::string& paragraph : post.paragraphsUtf8)
      EXPECT_NE(body.find(paragraph), std::string::npos);
    EXPECT_EQ(Count(body, "<img "), model.imageUrls.size()) << body;

    std::vector<std::string> authors, types, parents;
    int lastComment = 0;
    // Comment ids are taken to run on from the first one in the file, one per comment or reply;
    // relays do not advance them.
    int id = std::stoi(file.All(item + "/wp:comment/wp:comment_id").at(0));
    for (const sim::ListEntry& comment : post.comments) {
      authors.push_back(comment.authorUtf8);
      types.push_back("comment");
      // A reply's parent is the latest top-level comment; with ids from 10, the entries comment,
      // reply, comment, reply give parents 0, 10, 0, 12.
      parents.push_back(comment.reply ? std::to_string(lastComment) : "0");
      if (!comment.reply) lastComment = id;
      ++id;
    }
    // Relays come after all comments, as trackbacks with no parent.
    for (const sim::ListEntry& relay : post.relays) {
      authors.push_back(relay.authorUtf8);
      types.push_back("trackback");
      parents.push_back("0");
    }
    EXPECT_EQ(file.All(item + "/wp:comment/wp:comment_author"), authors);
    EXPECT_EQ(file.All(item + "/wp:comment/wp:comment_type"), types);
    EXPECT_EQ(file.All(item + "/wp:comment/wp:comment_parent"), parents) << "each reply after its parent";
    EXPECT_EQ(file.All(item + "/wp:comment/wp:comment_date_gmt").size(), authors.size());

    const std::string postId = file.One(item + "/wp:post_id");
    // Attachments are tied to the post through post_parent; one is expected for each image and one
    // for each attached file.
    EXPECT_EQ(file.All("//item[wp:post_type='attachment'][wp:post_parent='" + postId + "']/wp:attachment_url")
                  .size(),
              model.imageUrls.size() + model.attachmentUrls.size());
  }
}

TEST_F(WordPressReaders, HexosMigratorImportsEveryPostAndHexoBuildsTheSite) {
  const test::TempFolder folder;
  const fs::path site = folder.native() / "site";
  // The site template is copied fresh for each run, while node_modules is linked rather than
  // copied.
  fs::copy(fs::path(PLIMO_EXPORT_READERS) / "hexo_site", site, fs::copy_options::recursive);
  fs::create_directory_symlink(fs::path(PLIMO_EXPORT_READERS) / "node_modules", site / "node_modules");
  // The site's dates are Korean time, and the migrator writes them in the time zone it runs in.
  const test::CommandResult imported =
      test::RunCommand("TZ=Asia/Seoul timeout 300 " + Node("hexo_import.cjs") + " " +
                       test::ShellQuoted(site.string()) + " " + test::ShellQuoted(WordPressFile().string()));
  ASSERT_EQ(imported.exitStatus, 0) << imported.output;

  for (const sim::Post& post : Posts()) {
    const sim::PostModel& model = post.model;
    SCOPED_TRACE(model.titleUtf8);
    // The migrator names each source file after the post's logNo.
    const std::string source = test::ReadAll(site / "source" / "_posts" / (model.logNo + ".md"));
    EXPECT_NE(source.find("title: " + model.titleUtf8), std::string::npos) << source;
    EXPECT_NE(source.find("date: " + model.date + ":00"), std::string::npos) << source;
    EXPECT_NE(source.find("  - - " + model.categoryNameUtf8), std::string::npos) << source;
    for (const std::string& paragraph : post.paragraphsUtf8)
      EXPECT_NE(source.find(paragraph), std::string::npos);
    EXPECT_EQ(Count(source, "![]("), model.imageUrls.size()) << source;

    // A date "2015-03-07 14:05" gives the built page's path 2015/03/07/<logNo>/index.html.
    const std::string day =
        model.date.substr(0, 4) + "/" + model.date.substr(5, 2) + "/" + model.date.substr(8, 2);
    const std::string page = test::ReadAll(site / "public" / day / model.logNo / "index.html");
    EXPECT_NE(page.find("<h1 class=\"title\">" + model.titleUtf8 + "</h1>"), std::string::npos) << page;
    // The built page shows the model's date as it stands, without the seconds.
    EXPECT_NE(page.find("<p class=\"date\">" + model.date + "</p>"), std::string::npos) << page;
    EXPECT_NE(page.find("<span class=\"category\">" + model.categoryNameUtf8 + "</span>"), std::string::npos);
    EXPECT_EQ(Count(page, "<img "), model.imageUrls.size());
  }
}

TEST_F(WordPressReaders, WordPressExportToMarkdownWritesEveryPostWithItsKoreanCategory) {
  const test::TempFolder folder;
  const fs::path out = folder.native() / "markdown";
  // The flags turn off the wizard and all image downloads, so the converter reads only the export
  // file.
  const test::CommandResult converted = test::RunCommand(
      "timeout 300 " + Node("node_modules/wordpress-export-to-markdown/index.js") +
      " --wizard=false --input " + test::ShellQuoted(WordPressFile().string()) + " --output " +
      test::ShellQuoted(out.string()) + " --save-attached-images=false --save-scraped-images=false");
  ASSERT_EQ(converted.exitStatus, 0) << converted.output;

  for (const sim::Post& post : Posts()) {
    const sim::PostModel& model = post.model;
    SCOPED_TRACE(model.titleUtf8);
    const std::string markdown = test::ReadAll(out / model.logNo / "index.md");
    EXPECT_NE(markdown.find("title: \"" + model.titleUtf8 + "\""), std::string::npos) << markdown;
    // It keeps the day in UTC and no time.
    EXPECT_NE(markdown.find("date: \"" + UtcOf(model.date + ":00").value_or("?").substr(0, 10) + "\""),
              std::string::npos)
        << markdown;
    // It names the category by its nicename, decoded: Korean, with '-' for a space.
    std::string category = model.categoryNameUtf8;
    // Matches the form in which the converter writes the category: the Korean name with '-' for
    // each space.
    std::replace(category.begin(), category.end(), ' ', '-');
    EXPECT_NE(markdown.find("  - \"" + category + "\""), std::string::npos) << markdown;
    for (const std::string& paragraph : post.paragraphsUtf8)
      EXPECT_NE(markdown.find(paragraph), std::string::npos);
    // Each picture must become one markdown image link, with none added and none lost.
    EXPECT_EQ(Count(markdown, "![]("), model.imageUrls.size()) << markdown;
  }
}

}  // namespace
}  // namespace plimo
