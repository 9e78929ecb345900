// A saved list page cut into its posts before it is parsed: at the service's title markers, by which
// the run counted the posts, each post's markup apart, so that what one post holds cannot change how
// another one is read.
#pragma once

#include <string>
#include <vector>

#include "text/text.hpp"

namespace plimo {

struct CommentPageLink {
  int kind = 0;          // 1 the comments, any other the relays
  std::string location;  // relative to the archive root, as the list page links it
};

struct PostBlock {
  int anchor = 0;  // the post's place among the page's titles, from 1, as the contents count it
  Text markup;     // code page 949: the post's own element, from the page's markup around its title
  std::vector<CommentPageLink> commentPages;
};

// One block for each title marker of the page, in page order; none for a page without posts.
std::vector<PostBlock> CutIntoPostBlocks(const Text& savedPage);

}  // namespace plimo
