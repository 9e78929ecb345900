// Titles, categories, anchors and dates of the posts on a list page.
#pragma once

#include "archiver/backup_run.hpp"
#include "text/text.hpp"

namespace plimo {

// Appends the page's posts and new categories to the run's, moves the overall progress, and
// returns the page's titles, each followed by "/".
Text AnalyseListPage(BackupRun& run, const Text& text, int page);

// Keeps in the run's variables the newest and the oldest real date among the posts of the pages so
// far, whatever order the service lists them in.
void CollectPostDates(RunVariables& vars, const Text& text);

// The posts of a list page as one text, title and date of each in page order: two pages that show
// the same posts give the same text. Empty for a page without a post.
struct PagePosts {
  Text titlesAndDates;
  int count = 0;
};
PagePosts PostsOfPage(const Text& text);

}  // namespace plimo
