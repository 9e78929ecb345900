// A post of a saved list page read back from its block: what the book shows of it and where its
// comments are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "index/html_document.hpp"
#include "index/post_blocks.hpp"

namespace plimo {

struct PostParts {
  int anchor = 0;  // the post's place among the page's titles, from 1, as the contents count it
  std::string title;
  std::string category;
  std::string date;
  // The name of the service's anchor before the post (its number on the service), by which the saved
  // list page is opened at the post; empty when the block has none.
  std::string serviceAnchor;
  // The element that holds the post and, within it, what the book shows apart (title, category and
  // date) or not at all: nodes of the block's document, valid while it lives.
  const xmlNode* container = nullptr;
  std::vector<const xmlNode*> shownApart;
  std::vector<CommentPageLink> commentPages;
};

// The block's markup parsed on its own.
HtmlDocument ParsePostBlock(const PostBlock& block);
// Nothing when the parser found no title in the block.
std::optional<PostParts> ReadPostParts(const PostBlock& block, const HtmlDocument& parsedBlock);

}  // namespace plimo
