/*
 * Builds the book's two tables of contents as trees of ContentsEntry and writes them into the
 * navigation document. ContentsByPage gives each list page an entry for its chapter, with that
 * page's posts beneath it. ContentsByCategory puts the held posts under category headings that
 * have no target. WriteNavigationDocument writes the page-order tree in the toc nav and the
 * category tree in a section after it, both through the recursive AppendEntries.
 */
#include "index/book_navigation.hpp"

#include <algorithm>

#include "index/book_chapter.hpp"
#include "index/book_documents.hpp"
#include "index/book_xhtml.hpp"
#include "index/html_document.hpp"

namespace plimo {
namespace {

constexpr const char* kTitlePage = "title.xhtml";

// A reader shows an entry by its text: one without would be an entry nobody can choose.
std::string Label(const std::string& text, const char* otherwise) {
  return text.empty() ? otherwise : text;
}

std::string PostTarget(int page, int anchor) {
  // Joins the chapter file and the post's id with '#', so the reader lands on that post within its
  // page.
  return ChapterName(page) + "#" + PostId(page, anchor);
}

void AppendEntries(const std::vector<ContentsEntry>& entries, XhtmlSink& xhtml) {
  xhtml += "<ol>\n";
  for (const ContentsEntry& entry : entries) {
    xhtml += "<li>";
    // An entry with no target (a category heading) is written as a span, so it shows as text and
    // not as a link.
    if (entry.target.empty())
      xhtml += "<span>" + XmlEscaped(entry.label) + "</span>\n";
    else
      xhtml += "<a href=\"" + XmlEscaped(entry.target) + "\">" + XmlEscaped(entry.label) + "</a>";
    // Children are nested as a list inside the item, after its label.
    if (!entry.children.empty()) AppendEntries(entry.children, xhtml);
    xhtml += "</li>\n";
  }
  xhtml += "</ol>\n";
}

}  // namespace

std::vector<ContentsEntry> ContentsByPage(const std::vector<BookPage>& pages) {
  // Both trees open with the title page.
  std::vector<ContentsEntry> contents{{"블로그 스토리", kTitlePage, {}}};
  for (const BookPage& page : pages) {
    ContentsEntry entry{std::to_string(page.page) + " 페이지", ChapterName(page.page), {}};
    for (const auto& [anchor, title] : page.posts)
      entry.children.push_back({Label(title, "제목 없음"), PostTarget(page.page, anchor), {}});
    contents.push_back(std::move(entry));
  }
  return contents;
}

std::vector<ContentsEntry> ContentsByCategory(const CollectedPosts& posts,
                                              const std::vector<BookPage>& pages) {
  // Holds the (page, place) pairs that the book's pages hold, so each post is tested with one
  // lookup.
  std::set<std::pair<int, int>> inBook;
  for (const BookPage& page : pages)
    for (const auto& post : page.posts) inBook.insert({page.page, post.first});

  std::vector<ContentsEntry> contents{{"블로그 스토리", kTitlePage, {}}};
  // Only indexes present in both vectors are read: an extra name or key is passed over.
  const size_t categoryCount = std::min(posts.categoryNames.size(), posts.categoryKeys.size());
  for (size_t category = 0; category < categoryCount; ++category) {
    ContentsEntry folder{Label(PlainTextOf(posts.categoryNames[category]), "분류 없음"), "", {}};
    const int key = ReadNumber(posts.categoryKeys[category]);
    // The whole post list is scanned once for each category. Posts keep their list order, at a
    // cost of categories × posts.
    for (const auto& post : posts.entries)
      if (post->categoryKey == key && inBook.count({post->page, post->anchor}) != 0)
        folder.children.push_back(
            {Label(PlainTextOf(post->title), "제목 없음"), PostTarget(post->page, post->anchor), {}});
    if (!folder.children.empty()) contents.push_back(std::move(folder));
  }
  return contents;
}

void WriteNavigationDocument(const std::vector<ContentsEntry>& byPage,
                             const std::vector<ContentsEntry>& byCategory, XhtmlSink& xhtml) {
  xhtml += XhtmlPageHead("목차");
  xhtml += "<nav epub:type=\"toc\" id=\"toc\">\n<h1>목차</h1>\n";
  AppendEntries(byPage, xhtml);
  // Readers take one nav of the table of contents and expect it in reading order; the categories stand
  // on the same page for the reader who pages through it.
  xhtml += "</nav>\n<section id=\"categories\">\n<h1>분류별 목차</h1>\n";
  AppendEntries(byCategory, xhtml);
  xhtml += "</section>\n";
  xhtml += kXhtmlPageTail;
}

}  // namespace plimo
