// 블로그.epub, the book of the whole archive that any EPUB reader opens, and 목차.html, the archive's
// searchable contents: both read from the saved pages at the end of a completed run.
#pragma once

#include <chrono>

#include "index/statistics.hpp"
#include "net/blog_posts.hpp"
#include "text/text.hpp"

namespace plimo {

struct BlogBookSource {
  const Text& backupDir;
  const Text& blogId;
  const Text& blogTitle;     // as the home page wrote it; empty when it was not found
  const RunVariables& vars;  // the figures of the index page's statistics
  const CollectedPosts& posts;
  std::chrono::system_clock::time_point finishedAt;
};

// Writes both; false when either could not be written (an earlier book then stays as it was).
bool WriteBlogBook(const BlogBookSource& source);

}  // namespace plimo
