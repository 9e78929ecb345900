// What the list pages of a run tell of the blog: its posts and categories in list order, collected
// while the pages are analysed and read when the help project is written, and the run's figures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/text.hpp"

namespace plimo {

struct PostEntry {
  Text pszCategory;
  Text pszTitle;
  int32_t nPage = 0;
  int32_t nAnchor = 0;
  int32_t nCategoryKey = 0;
};

struct CollectedPosts {
  std::vector<Text> m_arrCategoryName;
  std::vector<Text> m_arrCategoryKey;
  std::vector<std::unique_ptr<PostEntry>> m_arrPosts;
};

// The run variables that the page steps hand to each other and that the index's statistics are
// made of.
struct RunVariables {
  int32_t nListPage = 0;
  int32_t nPostTotal = 0;
  int32_t nPostsFound = 0;
  int32_t nCommentCount = 0;
  Text strBlogTitle;
  Text strNewestDate;
  Text strOldestDate;
};

}  // namespace plimo
