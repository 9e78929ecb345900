// The archive's entry page: its head with the blog's title, and the statistics at the end; and
// the page after the last list page, which leads back to the entry page.
#pragma once

#include <cstdint>
#include <optional>

#include "blog/blog_posts.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// The blog's title as its home page shows it; nothing when the page does not.
std::optional<Text> FindBlogTitle(const Text& homePage);

WriteResult WriteIndexHead(const Text& backupDir, const Text& blogTitle);
// Without this run's title, the head an earlier run wrote stays, cut before its statistics, and
// gives blogTitle; nothing changes where there is none.
WriteResult KeepEarlierIndexHead(const Text& backupDir, Text& blogTitle);
WriteResult WritePageAfterLast(const Text& backupDir, int32_t endPage);
// The statistics of the run appended to the head, the whole index written under a temporary name.
WriteResult AppendStatistics(const Text& backupDir, const RunVariables& vars);

}  // namespace plimo
