#include "index/blog_book.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codepage.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

std::string SavedPage(const std::vector<std::string>& titles) {
  std::string page = "<TITLE>";
  for (const std::string& title : titles) page += title + "/";
  page += "</TITLE><table class=\"post-list\">";
  for (const std::string& title : titles)
    page += "<tr><td><span class=\"pcol1 itemSubjectBoldfont\">" + title + "</span><p>본문</p></td></tr>";
  return page + "</table>";
}

void AddPost(CollectedPosts& posts, int page, int anchor) {
  auto entry = std::make_unique<PostEntry>();
  entry->title = "t";
  entry->page = page;
  entry->anchor = anchor;
  posts.entries.push_back(std::move(entry));
}

// Whatever keeps a post of the archive out of the book and its search is counted and named by page,
// never passed over.
TEST(BlogBook, CountsEveryPostOfTheArchiveThatTheBookLeavesOut) {
  test::TempFolder archive;
  std::ofstream(archive.native() / "P1.html") << *Utf8ToCp949(SavedPage({"첫 글", "둘째 글"}));
  // P2.html could not be written; P3.html holds a post the run's list does not know of.
  std::ofstream(archive.native() / "P3.html") << *Utf8ToCp949(SavedPage({"셋째 글"}));
  CollectedPosts posts;
  AddPost(posts, 1, 1);
  AddPost(posts, 1, 2);
  AddPost(posts, 2, 1);
  AddPost(posts, 2, 2);
  const RunVariables figures;
  const Text blogId = "blogger";
  const Text title;

  const BlogBookResult result =
      WriteBlogBook({archive.program(), blogId, title, figures, posts, std::chrono::system_clock::now(), 3});
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.postsLeftOut, 2);
  EXPECT_EQ(result.pagesWithPostsLeftOut, std::vector<int>{2});

  const BlogBookResult walked =
      WriteBlogBook({archive.program(), blogId, title, figures, posts, std::chrono::system_clock::now(), 0});
  EXPECT_EQ(walked.postsLeftOut, 2) << "an archive of unknown count is read up to its first missing page";
}

}  // namespace
}  // namespace plimo
