// One list page of the archive as a chapter of the book: its posts, each followed by its comments
// and relays.
#pragma once

#include <string>
#include <vector>

#include "index/book_images.hpp"
#include "index/book_xhtml.hpp"
#include "index/post_blocks.hpp"
#include "index/search_index.hpp"
#include "text/text.hpp"

namespace plimo {

// The id by which the contents reach a post of a list page.
std::string PostId(int page, int anchor);
std::string ChapterName(int page);

struct ChapterPost {
  int anchor = 0;
  std::string title;
  std::string serviceAnchor;  // where the saved list page shows the post; may be empty
};

// Where a chapter goes as it is made: its XHTML page, and each post's text as a search finds it
// (title, category, body and comments, without markup).
struct ChapterOutput {
  XhtmlSink& xhtml;
  SearchIndexWriter& search;
};

// The posts written, those whose block the parser could read, in page order.
std::vector<ChapterPost> WriteChapter(int page, const std::vector<PostBlock>& blocks, const Text& archiveRoot,
                                      BookImages& images, const ChapterOutput& output);

}  // namespace plimo
