/*
 * Reads one saved post block back into its parts. ParsePostBlock parses the block's markup behind
 * an opening body tag, and ReadPostParts then searches that document. The title span is looked for
 * in the whole body; the category span and date paragraph are looked for only in the post's
 * container, which is the body or its one element. The container and shownApart point into the
 * HtmlDocument passed in, so that document must outlive the PostParts read from it.
 */
#include "index/post_parts.hpp"

#include <string_view>

namespace plimo {
namespace {

// The class attributes of the service's markers around a post's title, category name and date.
constexpr const char* kTitleClass = "pcol1 itemSubjectBoldfont";
constexpr const char* kCategoryClass = "ct";
constexpr const char* kDateClass = "date fil5 pcol2";

bool HasClass(const xmlNode* node, const char* element, const char* classes) {
  // The whole class attribute must equal the given text exactly, so the same classes in another
  // order or with other spacing do not match.
  return IsElement(node, element) && AttributeOf(node, "class") == classes;
}

// Elements below node in document order, node itself excluded.
template <class Visit>
void ForEachElement(const xmlNode* node, Visit&& visit) {
  // Depth-first and pre-order, recursing only into element children, so recursion goes as deep as
  // the elements nest.
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    visit(child);
    ForEachElement(child, visit);
  }
}

const xmlNode* FirstElement(const xmlNode* node, const char* element, const char* classes) {
  const xmlNode* found = nullptr;
  // The walk cannot stop early, so the whole subtree is visited; the null check keeps the first
  // match in document order.
  ForEachElement(node, [&](const xmlNode* candidate) {
    if (found == nullptr && HasClass(candidate, element, classes)) found = candidate;
  });
  return found;
}

bool Contains(const xmlNode* ancestor, const xmlNode* node) {
  // A node counts as contained in itself, so a node is its own common ancestor with a descendant.
  for (; node != nullptr; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

const xmlNode* CommonAncestor(const xmlNode* first, const xmlNode* second) {
  // Gives the nearest ancestor of first, first included, that holds second. It gives nullptr when
  // either node is null or the two share no tree.
  for (const xmlNode* node = first; node != nullptr; node = node->parent)
    if (Contains(node, second)) return node;
  return nullptr;
}

bool IsBlank(const xmlNode* node) {
  // Comments count as blank, so a comment beside the post's element does not make the body the
  // container.
  if (node->type == XML_COMMENT_NODE) return true;
  if (node->type != XML_TEXT_NODE) return false;
  const char* text = reinterpret_cast<const char*>(node->content);
  // Only space, tab, CR and LF are blank; text holding any other character, a non-breaking space
  // included, is not.
  return text == nullptr || std::string_view(text).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The post's own element: the block's only one, or the block itself when the parser made more of it.
const xmlNode* ContainerOf(const xmlNode* body) {
  const xmlNode* only = nullptr;
  for (const xmlNode* child = body->children; child != nullptr; child = child->next) {
    if (IsBlank(child)) continue;
    // A second non-blank child, or one non-blank text node, means the post is not a single
    // element. For example, "<div>…</div>\n" gives the div, while "<div>…</div>tail" gives the
    // body.
    if (only != nullptr || child->type != XML_ELEMENT_NODE) return body;
    only = child;
  }
  // A body with no non-blank child is its own container.
  return only != nullptr ? only : body;
}

// The first named link of the block: the service puts its post's anchor before the post's head.
std::string ServiceAnchorOf(const xmlNode* body) {
  std::string name;
  ForEachElement(body, [&](const xmlNode* candidate) {
    // An anchor whose name reads empty leaves name empty, so the search goes on to later anchors.
    if (name.empty() && IsElement(candidate, "a")) name = AttributeOf(candidate, "name");
  });
  return name;
}

std::vector<const xmlNode*> ShownApart(const xmlNode* container, const xmlNode* title,
                                       const xmlNode* category, const xmlNode* date) {
  // A category span wrapped in a link is taken with its link, so the whole link is shown apart.
  const xmlNode* categoryLink =
      category != nullptr && IsElement(category->parent, "a") ? category->parent : category;
  const xmlNode* head = date != nullptr ? CommonAncestor(title, date) : nullptr;
  // The shared head of title and date stands for all the parts only when it is not the whole
  // container and it also holds the category link. When there is no category, the check falls back
  // to the title, which the head always holds.
  if (head != nullptr && head != container && Contains(head, categoryLink ? categoryLink : title))
    return {head};
  // Otherwise each part goes separately: always the title, then the category link and the date
  // where they were found.
  std::vector<const xmlNode*> apart{title};
  if (categoryLink != nullptr) apart.push_back(categoryLink);
  if (date != nullptr) apart.push_back(date);
  return apart;
}

}  // namespace

HtmlDocument ParsePostBlock(const PostBlock& block) {
  // The block is parsed as a page whose body opens before it, so Body() yields the element holding
  // the block's nodes.
  return HtmlDocument::FromPage("<body>" + block.markup);
}

std::optional<PostParts> ReadPostParts(const PostBlock& block, const HtmlDocument& parsedBlock) {
  const xmlNode* body = parsedBlock.Body();
  // A parse with no body gives nothing, as a block without a title does.
  if (body == nullptr) return std::nullopt;
  const xmlNode* title = FirstElement(body, "span", kTitleClass);
  if (title == nullptr) return std::nullopt;
  PostParts post;
  // The anchor comes from the block as listed, not from its markup.
  post.anchor = block.anchor;
  post.container = ContainerOf(body);
  const xmlNode* category = FirstElement(post.container, "span", kCategoryClass);
  const xmlNode* date = FirstElement(post.container, "p", kDateClass);
  post.title = VisibleText(title);
  // A missing category or date leaves its field empty.
  if (category != nullptr) post.category = VisibleText(category);
  if (date != nullptr) post.date = VisibleText(date);
  post.serviceAnchor = ServiceAnchorOf(body);
  // Each node pointer refers into parsedBlock.
  post.shownApart = ShownApart(post.container, title, category, date);
  post.commentPages = block.commentPages;
  return post;
}

}  // namespace plimo
