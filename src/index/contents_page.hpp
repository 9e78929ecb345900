// 목차.html: the archive's own contents, every post under its category linked to its list page, with
// a search over the posts' titles and bodies that works from the folder alone.
#pragma once

#include "blog/blog_posts.hpp"
#include "text/text.hpp"

namespace plimo {

// Writes 목차.html into the archive root, a post at a time; false when it could not be written. The
// script file of its search index is written beside it as the book is (index/search_index.hpp).
bool WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts);

// Appends to index.html the line that leads to 목차.html; false when it could not be written.
bool AppendContentsLink(const Text& backupDir);

}  // namespace plimo
