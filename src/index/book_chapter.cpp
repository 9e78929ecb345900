/*
 * Writes one list page of the archive as an XHTML chapter while feeding the same text to the
 * search index. WriteChapter opens the page and its section, then for each post block that
 * ReadPostParts can read writes an escaped heading and meta line, the body and each comment or
 * relay list, and closes them in reverse order. Body and comment lists go through PostBodySink,
 * which hands every piece to both the chapter and the search, so comments are searchable too. Each
 * post's search text sits between BeginPost and EndPost, which must pair for every post written.
 */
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
// Used both as the prefix a comment list's location must have and as the base that AppendXhtml is
// given for that page's links.
constexpr const char* kCommentFolder = "comment/";

// A post's body, going to the chapter and, without its markup, to the search.
class PostBodySink final : public XhtmlSink {
 public:
  explicit PostBodySink(const ChapterOutput& output) : output_(output) {}

 private:
  // The same piece reaches both outputs, so chapter and search never disagree about a post's body.
  void Append(std::string_view xhtml) override {
    output_.xhtml += xhtml;
    output_.search.AppendWithoutMarkup(xhtml);
  }
  const ChapterOutput& output_;
};

void WriteCommentList(const CommentPageLink& link, const Text& archiveRoot, BookImages& images,
                      XhtmlSink& xhtml) {
  // Locations outside the comment folder, or that cannot be mapped to an archive file or read, add
  // nothing rather than failing the chapter.
  const std::optional<std::string> location = ArchiveLocation(link.location, "");
  if (!location || location->rfind(kCommentFolder, 0) != 0) return;
  const std::optional<Text> path = ArchiveFilePath(archiveRoot, *location);
  if (!path) return;
  std::optional<Text> saved = ReadWholeFile(*path);
  if (!saved) return;
  // The last back link and everything after it are cut, so the link to the list page and its title
  // stay out of the chapter and the search.
  size_t backLink = saved->rfind(kBackLinkStart);
  if (backLink != Text::npos) saved->resize(backLink);
  const HtmlDocument page = HtmlDocument::FromPage(std::move(*saved));
  if (page.Body() == nullptr) return;
  // Nothing in a comment page is shown apart from its body.
  const std::vector<const xmlNode*> nothingLeft;
  AppendXhtml(page.Body(), {kCommentFolder, images, nothingLeft}, xhtml);
}

}  // namespace

// Page 3, anchor 17 gives "p3-17".
std::string PostId(int page, int anchor) {
  return "p" + std::to_string(page) + "-" + std::to_string(anchor);
}

std::string ChapterName(int page) {
  return "P" + std::to_string(page) + ".xhtml";
}

std::vector<ChapterPost> WriteChapter(int page, const std::vector<PostBlock>& blocks, const Text& archiveRoot,
                                      BookImages& images, const ChapterOutput& output) {
  std::vector<ChapterPost> written;
  const std::string heading = std::to_string(page) + " 페이지";
  XhtmlSink& xhtml = output.xhtml;
  xhtml += XhtmlPageHead(heading);
  xhtml += "<section id=\"page-" + std::to_string(page) + "\" epub:type=\"chapter\"><h1 class=\"page\">" +
           heading + "</h1>\n";
  for (const PostBlock& block : blocks) {
    const HtmlDocument parsedBlock = ParsePostBlock(block);
    const std::optional<PostParts> parts = ReadPostParts(block, parsedBlock);
    if (!parts) continue;
    const PostParts& post = *parts;
    // Heading markup goes only to the chapter; the search gets the title and category as plain
    // text just below.
    xhtml += "<article class=\"post\" id=\"" + PostId(page, post.anchor) + "\"><h2>" +
             XmlEscaped(post.title) + "</h2>\n<p class=\"meta\"><span class=\"category\">" +
             XmlEscaped(post.category) + "</span> <span class=\"date\">" + XmlEscaped(post.date) +
             "</span></p>\n<div class=\"body\">";
    output.search.BeginPost(page, post.anchor);
    output.search.AppendText(post.title + " " + post.category + " ");
    PostBodySink body(output);
    AppendXhtml(post.container, {"", images, post.shownApart}, body);
    xhtml += "</div>\n";
    for (const CommentPageLink& link : post.commentPages) {
      // Kind 1 is a comment list; every other kind is headed as relays.
      const bool comments = link.kind == 1;
      xhtml += std::string("<section class=\"") + (comments ? "comments" : "relays") + "\"><h3>" +
               (comments ? "덧글" : "엮인글") + "</h3>";
      // Keeps the last word before the list from running into the first word of its text in the
      // search.
      output.search.AppendText(" ");
      WriteCommentList(link, archiveRoot, images, body);
      xhtml += "</section>\n";
    }
    output.search.EndPost();
    xhtml += "</article>\n";
    written.push_back({post.anchor, post.title, post.serviceAnchor});
  }
  xhtml += "</section>\n";
  xhtml += kXhtmlPageTail;
  return written;
}

}  // namespace plimo
