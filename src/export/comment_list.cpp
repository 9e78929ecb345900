/*
 * Reads a saved comment page into comments: the page is cut before its back link and parsed, and
 * every li element carrying cmt-item or rew-item becomes a comment or a relay, in document order.
 * Each entry is numbered after those already in the vector, and a reply is tied to the last
 * comment without a parent appended by the same call.
 */
#include "export/comment_list.hpp"

#include <string_view>

#include "export/korean_time.hpp"
#include "index/html_document.hpp"

namespace plimo {
namespace {

// The comment step closes each saved list with a link back to its list page and the page's title.
constexpr std::string_view kBackLinkStart = "[<a href='../P";

bool HasClass(const xmlNode* node, std::string_view wanted) {
  const std::string classes = AttributeOf(node, "class");
  // Splits the class attribute on single spaces; empty tokens from doubled spaces match nothing.
  for (size_t at = 0; at < classes.size();) {
    const size_t end = std::min(classes.find(' ', at), classes.size());
    if (std::string_view(classes).substr(at, end - at) == wanted) return true;
    at = end + 1;
  }
  return false;
}

const xmlNode* FirstWithClass(const xmlNode* node, std::string_view element, std::string_view wanted) {
  // Depth-first over the descendants, not node itself, so the first match in document order wins.
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (IsElement(child, element) && HasClass(child, wanted)) return child;
    if (const xmlNode* found = FirstWithClass(child, element, wanted)) return found;
  }
  return nullptr;
}

// The text as its lines read: a break or the end of a paragraph ends a line.
void AppendLines(const xmlNode* node, std::string& text) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE && child->content != nullptr) {
      text += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE && !IsElement(child, "script") && !IsElement(child, "style")) {
      const bool block = IsElement(child, "p") || IsElement(child, "div") || IsElement(child, "br");
      // The break goes before the element's content, so "a<br>b" reads "a\nb", and no text starts
      // with an empty line.
      if (block && !text.empty() && text.back() != '\n') text += '\n';
      AppendLines(child, text);
    }
  }
}

std::string LinesOf(const xmlNode* node) {
  if (node == nullptr) return {};
  std::string raw;
  AppendLines(node, raw);
  // Each line trimmed, runs of blank space as one, no empty line at either end.
  std::string lines;
  size_t start = 0;
  // The <= lets the text after the last line feed, or an empty raw, make one final line.
  while (start <= raw.size()) {
    const size_t end = std::min(raw.find('\n', start), raw.size());
    std::string line;
    bool space = false;
    for (size_t at = start; at < end; ++at) {
      const char character = raw[at];
      if (character == ' ' || character == '\t' || character == '\r') {
        // A space is remembered only after a character, so leading and trailing blanks vanish;
        // e.g. " a  b \n\n c" gives "a b\nc", with the empty line dropped.
        space = !line.empty();
        continue;
      }
      if (space) line += ' ';
      space = false;
      line += character;
    }
    if (!line.empty()) lines += (lines.empty() ? "" : "\n") + line;
    start = end + 1;
  }
  return lines;
}

template <class Visit>
void ForEachItem(const xmlNode* node, Visit&& visit) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // An li inside another li is visited too, after its outer one.
    if (IsElement(child, "li")) visit(child);
    ForEachItem(child, visit);
  }
}

ExportedComment CommentOf(const xmlNode* item) {
  ExportedComment comment;
  const xmlNode* head = FirstWithClass(item, "div", "cmt-head");
  comment.author =
      VisibleText(FirstWithClass(item, "b", "pcol1") ? FirstWithClass(item, "b", "pcol1") : item);
  comment.date = FindKoreanTime(VisibleText(head ? head : item)).value_or("");
  comment.text = LinesOf(FirstWithClass(item, "div", "cmt-text"));
  return comment;
}

// A relay is another blog's post: its title and its excerpt make the text.
ExportedComment RelayOf(const xmlNode* item) {
  ExportedComment relay;
  relay.relay = true;
  const xmlNode* title = FirstWithClass(item, "a", "pcol1");
  const xmlNode* blog = FirstWithClass(item, "span", "pcol2");
  relay.author = blog ? VisibleText(blog) : std::string();
  relay.date = FindKoreanTime(VisibleText(item)).value_or("");
  const std::string titleText = title ? VisibleText(title) : std::string();
  std::string excerpt;
  for (const xmlNode* child = item->children; child != nullptr; child = child->next)
    if (IsElement(child, "p")) excerpt += (excerpt.empty() ? "" : "\n") + LinesOf(child);
  relay.text = titleText.empty() ? excerpt : excerpt.empty() ? titleText : titleText + "\n" + excerpt;
  // A relay with no blog name is credited to its title.
  if (relay.author.empty()) relay.author = titleText;
  return relay;
}

}  // namespace

void AppendCommentList(const Text& savedList, std::vector<ExportedComment>& comments) {
  Text page = savedList;
  // rfind finds the last back link; everything from it on, the title included, is dropped before
  // parsing.
  if (const size_t backLink = page.rfind(kBackLinkStart); backLink != Text::npos) page.resize(backLink);
  const HtmlDocument document = HtmlDocument::FromPage(std::move(page));
  if (document.Body() == nullptr) return;
  int lastTopLevel = 0;
  ForEachItem(document.Body(), [&](const xmlNode* item) {
    const bool relay = HasClass(item, "rew-item");
    if (!relay && !HasClass(item, "cmt-item")) return;
    ExportedComment entry = relay ? RelayOf(item) : CommentOf(item);
    // Ids continue from the vector's size, so lists appended one after another share one numbering
    // from 1.
    entry.id = static_cast<int>(comments.size()) + 1;
    // Example: comment 1; reply 2 gets parent 1; relay 3 leaves the parent alone; reply 4 also
    // gets parent 1. A reply that comes first in a call gets no parent and becomes the comment
    // that later replies attach to.
    if (!relay && HasClass(item, "cmt-reply") && lastTopLevel != 0) entry.parentId = lastTopLevel;
    if (!relay && entry.parentId == 0) lastTopLevel = entry.id;
    comments.push_back(std::move(entry));
  });
}

}  // namespace plimo
