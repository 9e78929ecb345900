// The project and contents files of an HTML Help book of the archive.
#pragma once

#include "blog/blog_posts.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Writes 블로그.hhp and 블로그.hhc into the archive root; when both fail, the first is named.
WriteResult WriteHelpProject(const Text& backupDir, const CollectedPosts& posts, const Text& blogTitle);

}  // namespace plimo
