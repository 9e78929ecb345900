#include "index/book_chapter.hpp"

#include "index/book_documents.hpp"
#include "index/book_xhtml.hpp"
#include "index/post_parts.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// The comment step closes each saved list with a link back to its list page and the page's title.
constexpr const char* kBackLinkStart = "[<a href='../P";
constexpr const char* kCommentFolder = "comment/";

// The text of the book's own markup, for the search.
std::string WithoutMarkup(const std::string& xhtml) {
  std::string text;
  bool inTag = false;
  for (const char byte : xhtml) {
    if (byte == '<') inTag = true;
    if (!inTag) text += byte;
    if (byte == '>') {
      inTag = false;
      text += ' ';
    }
  }
  // UTF-8, which the code page's search would misread: replaced byte by byte.
  for (const auto& [entity, character] :
       {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, entity.size(), character);
  return text;
}

std::string CommentList(const CommentPageLink& link, const Text& archiveRoot, BookImages& images) {
  const std::optional<std::string> location = ArchiveLocation(link.location, "");
  if (!location || location->rfind(kCommentFolder, 0) != 0) return {};
  const std::optional<Text> path = ArchiveFilePath(archiveRoot, *location);
  if (!path) return {};
  std::optional<Text> saved = ReadWholeFile(*path);
  if (!saved) return {};
  size_t backLink = saved->rfind(kBackLinkStart);
  if (backLink != Text::npos) saved->resize(backLink);
  const HtmlDocument page = HtmlDocument::FromPage(*saved);
  if (page.Body() == nullptr) return {};
  std::string xhtml;
  const std::vector<const xmlNode*> nothingLeft;
  AppendXhtml(page.Body(), {kCommentFolder, images, nothingLeft}, xhtml);
  return xhtml;
}

}  // namespace

std::string PostId(int page, int anchor) {
  return "p" + std::to_string(page) + "-" + std::to_string(anchor);
}

std::string ChapterName(int page) {
  return "P" + std::to_string(page) + ".xhtml";
}

Chapter WriteChapter(int page, const std::vector<PostBlock>& blocks, const Text& archiveRoot,
                     BookImages& images) {
  Chapter chapter;
  const std::string heading = std::to_string(page) + " 페이지";
  std::string body = "<section id=\"page-" + std::to_string(page) +
                     "\" epub:type=\"chapter\"><h1 class=\"page\">" + heading + "</h1>\n";
  for (const PostBlock& block : blocks) {
    const HtmlDocument parsedBlock = ParsePostBlock(block);
    const std::optional<PostParts> parts = ReadPostParts(block, parsedBlock);
    if (!parts) continue;
    const PostParts& post = *parts;
    std::string postBody;
    AppendXhtml(post.container, {"", images, post.shownApart}, postBody);
    body += "<article class=\"post\" id=\"" + PostId(page, post.anchor) + "\"><h2>" + XmlEscaped(post.title) +
            "</h2>\n<p class=\"meta\"><span class=\"category\">" + XmlEscaped(post.category) +
            "</span> <span class=\"date\">" + XmlEscaped(post.date) + "</span></p>\n<div class=\"body\">" +
            postBody + "</div>\n";
    for (const CommentPageLink& link : post.commentPages) {
      const bool comments = link.kind == 1;
      body += std::string("<section class=\"") + (comments ? "comments" : "relays") + "\"><h3>" +
              (comments ? "덧글" : "엮인글") + "</h3>" + CommentList(link, archiveRoot, images) +
              "</section>\n";
    }
    body += "</article>\n";
    chapter.posts.push_back(
        {post.anchor, post.title, post.title + " " + post.category + " " + WithoutMarkup(postBody)});
  }
  body += "</section>\n";
  chapter.xhtml = XhtmlPage(heading, body);
  return chapter;
}

}  // namespace plimo
