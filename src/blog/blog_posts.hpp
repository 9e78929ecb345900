// What the list pages of a run tell of the blog: its posts and categories in list order, collected
// while the pages are analysed and read when the help project is written, and the run's figures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/text.hpp"

namespace plimo {

struct PostEntry {
  Text category;
  Text title;
  int32_t page = 0;
  int32_t anchor = 0;
  int32_t categoryKey = 0;
};

struct CollectedPosts {
  std::vector<Text> categoryNames;
  std::vector<Text> categoryKeys;
  std::vector<std::unique_ptr<PostEntry>> entries;
};

// The run variables that the page steps hand to each other and that the index's statistics are
// made of.
struct RunVariables {
  int32_t listPage = 0;      // the list page the run has reached
  int32_t postTotal = 0;     // as the blog's main page announced it; 0 when it could not be read
  int32_t postsFound = 0;    // on the list pages so far
  int32_t commentCount = 0;  // for the statistics: the comments and relays the archive holds
  Text blogTitle;            // as the home page wrote it
  Text newestDate;           // "yyyy-mm-dd hh:mm", as the pages write a post's date
  Text oldestDate;
};

}  // namespace plimo
