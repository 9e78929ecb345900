// 목차.html: the archive's own contents, every post under its category linked to its list page, with
// a search over the posts' titles and bodies that works from the folder alone.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "net/blog_posts.hpp"
#include "text/text.hpp"

namespace plimo {

// What the search looks through, by list page and place among the page's titles: the post's text.
using SearchTexts = std::map<std::pair<int, int>, std::string>;

// Writes 목차.html and the script file of its search index into the archive root; false when either
// could not be written.
bool WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts,
                       const SearchTexts& texts);

// Appends to index.html the line that leads to 목차.html; false when it could not be written.
bool AppendContentsLink(const Text& backupDir);

}  // namespace plimo
