// A saved list page read back into its posts: what the book shows of each and where its comments are.
#pragma once

#include <string>
#include <vector>

#include "index/html_document.hpp"

namespace plimo {

struct CommentPageLink {
  int kind = 0;          // 1 the comments, any other the relays
  std::string location;  // relative to the archive root, as the list page links it
};

struct PostParts {
  int anchor = 0;  // the post's place among the page's titles, from 1, as the contents count it
  std::string title;
  std::string category;
  std::string date;
  // The element that holds the post and, within it, what the book shows apart (title, category and
  // date) or not at all: nodes of the page's document, valid while it lives.
  const xmlNode* container = nullptr;
  std::vector<const xmlNode*> shownApart;
  std::vector<CommentPageLink> commentPages;
};

std::vector<PostParts> ReadPostParts(const HtmlDocument& page);

}  // namespace plimo
