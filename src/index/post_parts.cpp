#include "index/post_parts.hpp"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace plimo {
namespace {

// The class attributes of the service's markers around a post's title, category name and date.
constexpr const char* kTitleClass = "pcol1 itemSubjectBoldfont";
constexpr const char* kCategoryClass = "ct";
constexpr const char* kDateClass = "date fil5 pcol2";

bool HasClass(const xmlNode* node, const char* element, const char* classes) {
  return IsElement(node, element) && AttributeOf(node, "class") == classes;
}

// Elements below node in document order, node itself excluded.
template <class Visit>
void ForEachElement(const xmlNode* node, Visit&& visit) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    visit(child);
    ForEachElement(child, visit);
  }
}

const xmlNode* FirstElement(const xmlNode* node, const char* element, const char* classes) {
  const xmlNode* found = nullptr;
  ForEachElement(node, [&](const xmlNode* candidate) {
    if (found == nullptr && HasClass(candidate, element, classes)) found = candidate;
  });
  return found;
}

bool Contains(const xmlNode* ancestor, const xmlNode* node) {
  for (; node != nullptr; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

const xmlNode* CommonAncestor(const xmlNode* first, const xmlNode* second) {
  for (const xmlNode* node = first; node != nullptr; node = node->parent)
    if (Contains(node, second)) return node;
  return nullptr;
}

// The comment link's kind, read from onclick="sublayer('1','3','123456789')"; 0 when it is none.
int CommentLinkKind(const xmlNode* node) {
  const std::string onclick = AttributeOf(node, "onclick");
  int kind = 0;
  if (onclick.rfind("sublayer(", 0) != 0 || std::sscanf(onclick.c_str(), "sublayer('%d'", &kind) != 1)
    return 0;
  return kind;
}

struct PageMarks {
  std::vector<const xmlNode*> titles;
  // The posts' comment links and the hidden links to the saved pages that the comment step appends to
  // the list page, one for each comment link, in the same order.
  std::vector<const xmlNode*> commentLinks;
  std::vector<std::string> savedCommentPages;
};

PageMarks MarksOf(const xmlNode* body) {
  PageMarks marks;
  ForEachElement(body, [&](const xmlNode* element) {
    if (HasClass(element, "span", kTitleClass)) marks.titles.push_back(element);
    if (CommentLinkKind(element) != 0) marks.commentLinks.push_back(element);
    const std::string href = AttributeOf(element, "href");
    if (IsElement(element, "a") && element->children == nullptr && href.rfind("comment/", 0) == 0)
      marks.savedCommentPages.push_back(href);
  });
  return marks;
}

// The post's own element: the outermost one around its title that holds no other post's title. The
// body never is one, so that a page's single post does not take the page's frame with it.
const xmlNode* ContainerOf(const xmlNode* title, const std::unordered_map<const xmlNode*, int>& titlesBelow,
                           const xmlNode* body) {
  const xmlNode* container = title;
  while (container->parent != nullptr && container->parent != body && titlesBelow.at(container->parent) == 1)
    container = container->parent;
  return container;
}

std::vector<const xmlNode*> ShownApart(const xmlNode* container, const xmlNode* title,
                                       const xmlNode* category, const xmlNode* date) {
  const xmlNode* categoryLink =
      category != nullptr && IsElement(category->parent, "a") ? category->parent : category;
  const xmlNode* head = date != nullptr ? CommonAncestor(title, date) : nullptr;
  if (head != nullptr && head != container && Contains(head, categoryLink ? categoryLink : title))
    return {head};
  std::vector<const xmlNode*> apart{title};
  if (categoryLink != nullptr) apart.push_back(categoryLink);
  if (date != nullptr) apart.push_back(date);
  return apart;
}

}  // namespace

std::vector<PostParts> ReadPostParts(const HtmlDocument& page) {
  const xmlNode* body = page.Body();
  if (body == nullptr) return {};
  const PageMarks marks = MarksOf(body);

  std::unordered_map<const xmlNode*, int> titlesBelow;
  for (const xmlNode* title : marks.titles)
    for (const xmlNode* node = title; node != nullptr; node = node->parent) ++titlesBelow[node];

  std::vector<PostParts> posts;
  for (const xmlNode* title : marks.titles) {
    PostParts post;
    post.anchor = static_cast<int>(posts.size()) + 1;
    post.container = ContainerOf(title, titlesBelow, body);
    const xmlNode* category = FirstElement(post.container, "span", kCategoryClass);
    const xmlNode* date = FirstElement(post.container, "p", kDateClass);
    post.title = VisibleText(title);
    if (category != nullptr) post.category = VisibleText(category);
    if (date != nullptr) post.date = VisibleText(date);
    post.shownApart = ShownApart(post.container, title, category, date);
    const size_t linked = std::min(marks.commentLinks.size(), marks.savedCommentPages.size());
    for (size_t link = 0; link < linked; ++link)
      if (Contains(post.container, marks.commentLinks[link]))
        post.commentPages.push_back(
            {CommentLinkKind(marks.commentLinks[link]), marks.savedCommentPages[link]});
    posts.push_back(std::move(post));
  }
  return posts;
}

}  // namespace plimo
