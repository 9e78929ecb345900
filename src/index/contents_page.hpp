// 목차.html: the archive's own contents, every post under its category linked to its list page, with
// a search over the posts' titles and bodies that works from the folder alone.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "blog/blog_posts.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

using PostPlace = std::pair<int, int>;  // list page and place among its titles
// The service's anchor of each post in its saved list page, by the post's place.
using PostAnchors = std::map<PostPlace, std::string>;

// Writes 목차.html into the archive root, a post at a time. The script file of its search index is
// written beside it as the book is (index/search_index.hpp). A post links to its anchor in its list
// page where the page has one, to the page's top elsewhere.
WriteResult WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts,
                              const PostAnchors& anchors);

// Appends to index.html the line that leads to 목차.html.
WriteResult AppendContentsLink(const Text& backupDir);

}  // namespace plimo
