/*
 * Backs up simulated blogs, checks the EPUB the run leaves with epubcheck, and reads it back with
 * a Python script. The lines that script prints must equal lines built from the simulator's own
 * post models, order included. Each BookCase runs the one test with its own blog shape and names
 * the instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.hpp"
#include "support/sim_backup.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// getline drops each '\n' and adds no empty line after a final newline; a '\r' would stay in its
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a reader must find in the book of the simulated blog, in the reader's order: the contents by
// category first, then every post with its pictures, comments and relays, and nothing missing.
std::vector<std::string> ExpectedReading(const std::vector<std::vector<sim::PostModel>>& pages) {
  // Categories keep the order in which posts first name them, found by linear search: posts A (key
  // 1), B (key 2) and C (key 1) give "category\tname1\tA | C", then "category\tname2\tB".
  std::vector<std::string> lines = {"title\t시험 블로그", "language\tko"};
  std::vector<std::pair<std::string, std::string>> categories;  // key, the line so far
  std::vector<std::string> posts;
  for (const auto& page : pages)
    for (const sim::PostModel& post : page) {
      auto category = std::find_if(categories.begin(), categories.end(),
                                   [&](const auto& known) { return known.first == post.categoryKey; });
      if (category == categories.end())
        categories.push_back(
            {post.categoryKey, "category\t" + post.categoryNameUtf8 + "\t" + post.titleUtf8});
      else
        category->second += " | " + post.titleUtf8;
      // One tab-separated line per post: title, category name, date, image count, comment count
      // and relay count.
      posts.push_back("post\t" + post.titleUtf8 + "\t" + post.categoryNameUtf8 + "\t" + post.date + "\t" +
                      std::to_string(post.imageUrls.size()) + "\t" + std::to_string(post.comments) + "\t" +
                      std::to_string(post.relays));
    }
  // Every category line comes before the first post line, as the contents come before the posts in
  // the book.
  for (const auto& category : categories) lines.push_back(category.second);
  lines.insert(lines.end(), posts.begin(), posts.end());
  return lines;
}

struct BookCase {
  const char* name;
  sim::BlogShape shape;
};

class EpubBook : public testing::TestWithParam<BookCase> {};

TEST_P(EpubBook, PassesEpubcheckAndAnotherReaderFindsEveryPostCategoryAndPicture) {
  test::SimBackup backup(GetParam().shape);
  ASSERT_EQ(backup.Run(), StartResult::Started);
  ASSERT_EQ(backup.End(), RunEnd::Completed);
  const fs::path book = backup.archive() / "블로그.epub";
  ASSERT_TRUE(fs::is_regular_file(book));

  const test::CommandResult checked =
      test::RunCommand("java -jar /usr/share/java/epubcheck.jar " + test::ShellQuoted(book));
  // A zero exit alone is not enough; the output must also report no warnings.
  EXPECT_EQ(checked.exitStatus, 0) << checked.output;
  EXPECT_NE(checked.output.find("No errors or warnings detected."), std::string::npos) << checked.output;

  const test::CommandResult read = test::RunCommand(
      std::string(PLIMO_SYSTEM_PYTHON) + " -W ignore " +
      test::ShellQuoted(PLIMO_CONSUMER_SCRIPTS "/read_book.py") + " " + test::ShellQuoted(book));
  ASSERT_EQ(read.exitStatus, 0) << read.output;
  // Pages lists posts in list-page order, and the comparison is exact, so the book's order is
  // checked too.
  EXPECT_EQ(Lines(read.output), ExpectedReading(backup.sim.Pages("blogger")));
}

INSTANTIATE_TEST_SUITE_P(Blogs, EpubBook,
                         testing::Values(BookCase{"SmallBlog",
                                                  {.listPages = 2,
                                                   .postsPerPage = 3,
                                                   .categories = 2,
                                                   .commentsPerPost = 3,
                                                   .relaysPerPost = 1,
                                                   .imagesPerPost = 2,
                                                   .attachmentsPerPost = 1}},
                                         BookCase{"SampleBlogShape", {}}),
                         [](const testing::TestParamInfo<BookCase>& blog) {
                           // The case name becomes the instance's test name.
                           return std::string(blog.param.name);
                         });

}  // namespace
}  // namespace plimo
