/*
 * Checks WriteHelpProject, which writes a help project (.hhp) and a contents file (.hhc), both
 * named 블로그, into the archive folder. Each fixture test builds CollectedPosts with AddCategory and
 * AddPost, writes the files, and reads them back as UTF-8. Entries pulls each contents entry's
 * name and page, so the checks compare what a reader sees rather than the exact markup. Cases
 * cover the title line, line breaks and quotes in names, a category spread over pages, a second
 * write and an unwritable folder.
 */
#include "index/help_project.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "blog/blog_posts.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// The file is read as raw bytes and then converted from CP949 to UTF-8, so the checks can compare
// against UTF-8 literals.
std::string ReadUtf8(const Text& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  return Cp949ToUtf8Lossy(Text(std::istreambuf_iterator<char>(in), {}));
}

void AddCategory(CollectedPosts& posts, const char* name, const char* key) {
  posts.categoryNames.push_back(Cp949(name));
  posts.categoryKeys.push_back(key);
}

// page and anchor choose the target, which the tests expect as P<page>.html#<anchor>. key ties the
// post to the category added with the same key, and a key with no category, such as 0, keeps the
// post out of the contents.
void AddPost(CollectedPosts& posts, const char* title, int32_t page, int32_t anchor, int32_t key) {
  posts.entries.push_back(std::make_unique<PostEntry>(PostEntry{"", Cp949(title), page, anchor, key}));
}

// The contents as the reader of the book sees them: each entry's name, and its page when it has one.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& contents) {
  const std::string name = "<param name=\"Name\" value=\"";
  const std::string local = "<param name=\"Local\" value=\"";
  std::vector<std::pair<std::string, std::string>> entries;
  // Each search restarts one byte after the previous match, so every Name parameter is found once.
  // An entry ends at the next </OBJECT>, and a Local parameter counts only if it comes before that
  // end, so a category folder with no page gets an empty page instead of borrowing the next
  // entry's.
  for (size_t at = contents.find(name); at != std::string::npos; at = contents.find(name, at + 1)) {
    const size_t nameStart = at + name.size();
    std::string entryName = contents.substr(nameStart, contents.find('"', nameStart) - nameStart);
    const size_t entryEnd = contents.find("</OBJECT>", at);
    const size_t localAt = contents.find(local, at);
    std::string page;
    if (localAt < entryEnd) {
      const size_t pageStart = localAt + local.size();
      page = contents.substr(pageStart, contents.find('"', pageStart) - pageStart);
    }
    entries.emplace_back(std::move(entryName), std::move(page));
  }
  return entries;
}

class HelpProject : public ::testing::Test {
 protected:
  // Both readers reopen the file on every call, so a check made after a second write sees the new
  // contents.
  std::string Project() const { return ReadUtf8(folder.program() + "\\" + Cp949("블로그.hhp")); }
  std::string Contents() const { return ReadUtf8(folder.program() + "\\" + Cp949("블로그.hhc")); }

  test::TempFolder folder;
  // Declared after folder so it is initialised from a folder that already exists. A test may point
  // it elsewhere before writing.
  Text root = folder.program();
  CollectedPosts posts;
};

// The title is written as given, with its trailing space kept. An empty title still yields a
// Title= line, and in both cases that line is the last option before the [INFOTYPES] section.
TEST_F(HelpProject, TitleEndsTheOptionsAsItWasFound) {
  const struct {
    const char* title;
    const char* line;
  } cases[] = {{"나의 블로그 ", "\r\nTitle=나의 블로그 \r\n\r\n[INFOTYPES]"},
               {"", "\r\nTitle=\r\n\r\n[INFOTYPES]"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteHelpProject(root, posts, Cp949(c.title)));
    EXPECT_TRUE(Project().starts_with("[OPTIONS]\r\nCompatibility=1.1 or later\r\n")) << c.title;
    EXPECT_TRUE(Project().ends_with(c.line)) << c.title;
  }
}

// CR and LF in a category name, post title or project title become spaces: "\r\n" turns into two
// spaces and a lone "\n" or "\r" into one. None of the embedded text can then begin its own line
// and be read as an option or a section.
TEST_F(HelpProject, LineBreaksInNamesNeverStartALineOfTheirOwn) {
  AddCategory(posts, "여행\r\n[FILES]", "7");
  AddPost(posts, "글\nDefault topic=x.html", 1, 1, 7);
  const Text title = Cp949("제목\r\nCompiled file=C:\\Users\\Public\\evil.chm\n[FILES]\r..\\passwords.txt");
  ASSERT_TRUE(WriteHelpProject(root, posts, title));
  EXPECT_TRUE(Project().ends_with("\r\nTitle=제목  Compiled file=C:\\Users\\Public\\evil.chm [FILES] ..\\passwords.txt"
                                  "\r\n\r\n[INFOTYPES]"))
      << Project();
  EXPECT_EQ(Project().find("\nCompiled file=C:"), std::string::npos);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"블로그 스토리", "index.html"}, {"여행  [FILES]", ""}, {"글 Default topic=x.html", "P1.html#1"}};
  EXPECT_EQ(Entries(Contents()), expected);
  EXPECT_EQ(Contents().find("\n[FILES]"), std::string::npos);
}

// Posts of one category met on pages 1 to 3 end up under a single folder in entry order. A title's
// markup and ampersand appear in the reader's view just as written.
TEST_F(HelpProject, CategoryMetOnThreePagesIsOneFolderWithItsPostsInReadingOrder) {
  AddCategory(posts, "일기", "12");
  AddCategory(posts, "여행", "7");
  AddPost(posts, "첫 글", 1, 1, 12);
  AddPost(posts, "바다", 1, 2, 7);
  AddPost(posts, "둘째 날", 2, 1, 12);
  AddPost(posts, "산", 2, 2, 7);
  AddPost(posts, "<b>셋째</b> & 끝", 3, 2, 12);
  ASSERT_TRUE(WriteHelpProject(root, posts, ""));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"블로그 스토리", "index.html"},   {"일기", ""}, {"첫 글", "P1.html#1"}, {"둘째 날", "P2.html#1"},
      {"<b>셋째</b> & 끝", "P3.html#2"}, {"여행", ""}, {"바다", "P1.html#2"},  {"산", "P2.html#2"},
  };
  EXPECT_EQ(Entries(Contents()), expected);
}

// A double quote is written as &quot;, so the value attribute ends only at its real end.
TEST_F(HelpProject, DoubleQuoteInANameDoesNotEndItsAttribute) {
  AddCategory(posts, "\"여행\"", "7");
  AddPost(posts, "그가 \"안녕\" 했다", 1, 1, 7);
  ASSERT_TRUE(WriteHelpProject(root, posts, ""));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"블로그 스토리", "index.html"},
      {"&quot;여행&quot;", ""},
      {"그가 &quot;안녕&quot; 했다", "P1.html#1"},
  };
  EXPECT_EQ(Entries(Contents()), expected);
}

// A post whose key matches no category gets no entry, and the file still ends with the closing
// tags of the root entry's list.
TEST_F(HelpProject, WithoutCategoriesTheContentsHoldOnlyTheRootEntry) {
  AddPost(posts, "분류 없는 글", 1, 1, 0);
  ASSERT_TRUE(WriteHelpProject(root, posts, ""));
  const std::string contents = Contents();
  EXPECT_EQ(Entries(contents),
            (std::vector<std::pair<std::string, std::string>>{{"블로그 스토리", "index.html"}}));
  EXPECT_TRUE(contents.ends_with("\t</OBJECT></UL></BODY></HTML>"));
}

// posts = {} clears every category and post, so after the second write there must be only the root
// entry and no trace of the first title.
TEST_F(HelpProject, RunIntoTheSameArchiveReplacesBothFiles) {
  AddCategory(posts, "일기", "12");
  AddPost(posts, "첫 글", 1, 1, 12);
  ASSERT_TRUE(WriteHelpProject(root, posts, Cp949("예전 제목")));
  posts = {};
  ASSERT_TRUE(WriteHelpProject(root, posts, Cp949("새 제목")));
  EXPECT_EQ(Project().find("예전"), std::string::npos);
  EXPECT_EQ(Entries(Contents()).size(), 1u);
}

// The subfolder does not exist, and the failure to write is reported as false.
TEST_F(HelpProject, ReportsAFolderThatCannotBeWritten) {
  root = folder.program() + "\\missing";
  EXPECT_FALSE(WriteHelpProject(root, posts, ""));
}

}  // namespace
}  // namespace plimo
