/*
 * Clears the collected post and category arrays so that collecting starts again empty.
 */
#include "blog/blog_posts.hpp"

namespace plimo {

void CollectedPosts::EmptyCollectedArrays() {
  m_arrPosts.clear();
  m_arrCategoryName.clear();
  m_arrCategoryKey.clear();
}

}  // namespace plimo
