// 목차.html: the archive's own contents, every post under its category linked to its list page, with
// a search over the posts' titles and bodies that works from the folder alone.
#pragma once

#include "net/blog_posts.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Writes 목차.html into the archive root, a post at a time. The
// script file of its search index is written beside it as the book is (index/search_index.hpp).
WriteResult WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts);

// Appends to index.html the line that leads to 목차.html.
WriteResult AppendContentsLink(const Text& backupDir);

}  // namespace plimo
