// The blog pages of the service: the main page with the post count, the list pages, the home page.
#pragma once

#include <string>

#include "sim/blog_model.hpp"

namespace plimo::sim {

// The service lists the newest post first; a list the other way round turns every page and the
// posts on it.
enum class ListOrder { NewestFirst, OldestFirst };

// Each takes nullptr for a blog that does not exist and returns the page in code page 949.
std::string MainPage(const GeneratedBlog* blog);
// page counts from 1; past the last page of posts comes the end-of-list page.
std::string ListPage(const GeneratedBlog* blog, int page, ListOrder order = ListOrder::NewestFirst);
std::string HomePage(const GeneratedBlog* blog);

}  // namespace plimo::sim
