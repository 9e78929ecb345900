// What the list pages of a run tell of the blog's posts and categories, in list order: collected
// while the pages are analysed, read when the help project and the book are written.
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

  // Empty between runs.
  void EmptyCollectedArrays();
};

}  // namespace plimo
