/*
 * Checks the EPUB navigation built from collected posts. Collected supplies category names, keys
 * and post entries, and kPages supplies the pages with their anchors and titles. Outline flattens
 * each contents tree into indented lines, so a single vector comparison checks labels, targets and
 * nesting together. BookIdentifier is checked to give one lower-cased, percent-encoded identifier
 * for a blog id, whatever case the id is typed in.
 */
#include "index/book_navigation.hpp"

#include <gtest/gtest.h>

#include "index/book_documents.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

// Labels and targets, one line per entry, indented by depth.
std::vector<std::string> Outline(const std::vector<ContentsEntry>& entries, const std::string& indent = "") {
  // Depth first: each entry's line comes before its children's lines, and the indent grows by two
  // spaces per level. An empty target adds no arrow, as for a category heading.
  std::vector<std::string> lines;
  for (const ContentsEntry& entry : entries) {
    lines.push_back(indent + entry.label + (entry.target.empty() ? "" : " -> " + entry.target));
    for (const std::string& line : Outline(entry.children, indent + "  ")) lines.push_back(line);
  }
  return lines;
}

CollectedPosts Collected() {
  CollectedPosts posts;
  // The third category, key "30", is used only by a post on page 4, which kPages lacks, so the
  // first test expects that category to be left out. The second name carries an escaped ampersand,
  // which the expected label shows as a plain "&".
  for (const auto& [name, key] : {std::pair{"일기", "12"}, {"여행 &amp; 사진", "7"}, {"빈 분류", "30"}}) {
    posts.categoryNames.push_back(Cp949(name));
    posts.categoryKeys.push_back(key);
  }
  // The fourth title carries markup while kPages holds it as plain text. The fifth title is empty,
  // and both tests expect it to read as "제목 없음".
  const struct {
    const char* title;
    int page;
    int anchor;
    int key;
  } entries[] = {{"첫 글", 1, 1, 12},    {"바다", 1, 2, 7}, {"둘째 날", 2, 1, 12},
                 {"<b>산</b>", 2, 2, 7}, {"", 3, 1, 12},    {"사라진 글", 4, 1, 30}};
  for (const auto& entry : entries)
    posts.entries.push_back(
        std::make_unique<PostEntry>(PostEntry{"", Cp949(entry.title), entry.page, entry.anchor, entry.key}));
  return posts;
}

// Each page lists its anchors with their titles in reading order. Page 3's only post has an empty
// title, and there is no page 4.
const std::vector<BookPage> kPages = {
    {1, {{1, "첫 글"}, {2, "바다"}}}, {2, {{1, "둘째 날"}, {2, "산"}}}, {3, {{1, ""}}}};

// The root entry pointing at title.xhtml comes first, then the categories in the order of
// categoryNames, each followed by its posts in entry order. Targets take the form
// P<page>.xhtml#p<page>-<anchor>, so page 2, anchor 1 gives P2.xhtml#p2-1.
TEST(BookNavigation, CategoriesFollowTheHelpContentsWithTheirPostsInListOrder) {
  EXPECT_EQ(Outline(ContentsByCategory(Collected(), kPages)), (std::vector<std::string>{
                                                                  "블로그 스토리 -> title.xhtml",
                                                                  "일기",
                                                                  "  첫 글 -> P1.xhtml#p1-1",
                                                                  "  둘째 날 -> P2.xhtml#p2-1",
                                                                  "  제목 없음 -> P3.xhtml#p3-1",
                                                                  "여행 & 사진",
                                                                  "  바다 -> P1.xhtml#p1-2",
                                                                  "  산 -> P2.xhtml#p2-2",
                                                              }))
      << "a category whose posts the book does not hold is left out";
}

// Without categories, each page becomes a level that points at its own file, with its posts nested
// below it in anchor order.
TEST(BookNavigation, TheTableOfContentsGoesInReadingOrder) {
  EXPECT_EQ(Outline(ContentsByPage(kPages)), (std::vector<std::string>{
                                                 "블로그 스토리 -> title.xhtml",
                                                 "1 페이지 -> P1.xhtml",
                                                 "  첫 글 -> P1.xhtml#p1-1",
                                                 "  바다 -> P1.xhtml#p1-2",
                                                 "2 페이지 -> P2.xhtml",
                                                 "  둘째 날 -> P2.xhtml#p2-1",
                                                 "  산 -> P2.xhtml#p2-2",
                                                 "3 페이지 -> P3.xhtml",
                                                 "  제목 없음 -> P3.xhtml#p3-1",
                                             }));
}

// Ids typed in mixed case give the same identifier, and a space and an ampersand are
// percent-encoded as %20 and %26.
TEST(BookNavigation, TheBookOfABlogKeepsItsIdentifierWhateverCaseItsIdIsTypedIn) {
  EXPECT_EQ(BookIdentifier("MyBlog_1"), "http://blog.plimo.kr/myblog_1");
  EXPECT_EQ(BookIdentifier("myblog_1"), BookIdentifier("MYBLOG_1"));
  EXPECT_EQ(BookIdentifier("a b&"), "http://blog.plimo.kr/a%20b%26");
}

}  // namespace
}  // namespace plimo
