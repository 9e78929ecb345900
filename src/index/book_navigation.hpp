// The book's contents, twice: in reading order (블로그 스토리, then each list page with its posts), which
// readers follow as the book's table of contents; and in the order of the help contents (블로그 스토리,
// the categories as they were first met, each with its posts in list order), which interleaves the list
// pages and so stands beside it.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "blog/blog_posts.hpp"
#include "index/book_xhtml.hpp"

namespace plimo {

struct ContentsEntry {
  std::string label;   // plain text
  std::string target;  // a page of the book and the post's id; empty for a heading of entries
  std::vector<ContentsEntry> children;
};

struct BookPage {
  int page = 0;
  std::vector<std::pair<int, std::string>> posts;  // place among the page's titles, title
};

std::vector<ContentsEntry> ContentsByPage(const std::vector<BookPage>& pages);

// Only posts that the book holds are entered, and a category without any of them is left out.
std::vector<ContentsEntry> ContentsByCategory(const CollectedPosts& posts,
                                              const std::vector<BookPage>& pages);

// The navigation document of the book, written a piece at a time: for a blog of many posts it is
// the book's largest document.
void WriteNavigationDocument(const std::vector<ContentsEntry>& byPage,
                             const std::vector<ContentsEntry>& byCategory, XhtmlSink& xhtml);

}  // namespace plimo
