// One list page of the archive as a chapter of the book: its posts, each followed by its comments
// and relays.
#pragma once

#include <string>
#include <vector>

#include "index/book_images.hpp"
#include "index/post_blocks.hpp"
#include "text/text.hpp"

namespace plimo {

// The id by which the contents reach a post of a list page.
std::string PostId(int page, int anchor);
std::string ChapterName(int page);

struct ChapterPost {
  int anchor = 0;
  std::string title;
  // The post's text as a search finds it: title, category and body, without markup.
  std::string searchText;
};

struct Chapter {
  std::string xhtml;
  std::vector<ChapterPost> posts;  // those whose block the parser could read, in page order
};

Chapter WriteChapter(int page, const std::vector<PostBlock>& blocks, const Text& archiveRoot,
                     BookImages& images);

}  // namespace plimo
