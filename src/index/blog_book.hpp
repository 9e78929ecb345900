// 블로그.epub, the book of the whole archive that any EPUB reader opens, and 목차.html, the archive's
// searchable contents: both read from the saved pages at the end of a completed run.
#pragma once

#include <chrono>
#include <vector>

#include "blog/blog_posts.hpp"
#include "index/statistics.hpp"
#include "text/text.hpp"

namespace plimo {

struct BlogBookSource {
  const Text& backupDir;
  const Text& blogId;
  const Text& blogTitle;     // as the home page wrote it; empty when it was not found
  const RunVariables& vars;  // the figures of the index page's statistics
  const CollectedPosts& posts;
  std::chrono::system_clock::time_point finishedAt;
  // P1.html to this one; 0 for an archive whose count is not known, read up to the first page that is
  // missing or holds no post.
  int savedListPages = 0;
};

struct BlogBookResult {
  bool written = false;  // both files; an earlier book stays as it was when the book could not be
  // Posts that the saved list pages or the run's list of posts hold and the book and the search do
  // not, and the list pages they stand on.
  int postsLeftOut = 0;
  std::vector<int> pagesWithPostsLeftOut;
};

[[nodiscard]] BlogBookResult WriteBlogBook(const BlogBookSource& source);

}  // namespace plimo
