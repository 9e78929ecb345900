#include "index/blog_book.hpp"

#include <vector>

#include "index/book_chapter.hpp"
#include "index/book_documents.hpp"
#include "index/book_navigation.hpp"
#include "index/contents_page.hpp"
#include "index/epub_container.hpp"
#include "index/html_document.hpp"
#include "index/post_parts.hpp"
#include "index/search_index.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

struct WrittenChapters {
  std::vector<int> pageNumbers;
  std::vector<BookPage> pages;
};

// A document going into the book as it is made.
class BookDocument final : public XhtmlSink {
 public:
  explicit BookDocument(EpubContainer& book) : book_(book) {}

 private:
  void Append(std::string_view xhtml) override { book_.AppendToDocument(xhtml); }
  EpubContainer& book_;
};

// The list pages run from P1.html to the last one with posts; the page after it only leads back to the
// first, and pages beyond it are left from an earlier, longer run.
bool AddChapters(const Text& backupDir, EpubContainer& book, BookImages& images, SearchIndexWriter& search,
                 WrittenChapters& written) {
  for (int page = 1;; ++page) {
    std::optional<Text> saved = ReadWholeFile(backupDir + FormatText("\\P%d.html", page));
    if (!saved) return true;
    const HtmlDocument document = HtmlDocument::FromPage(std::move(*saved));
    const std::vector<PostParts> posts = ReadPostParts(document);
    if (posts.empty()) return true;
    if (!book.BeginDocument()) return false;
    BookDocument chapter(book);
    const std::vector<ChapterPost> chapterPosts =
        WriteChapter(page, posts, backupDir, images, {chapter, search});
    if (!book.EndDocument("EPUB/" + ChapterName(page))) return false;
    written.pageNumbers.push_back(page);
    BookPage& contents = written.pages.emplace_back(BookPage{page, {}});
    for (const ChapterPost& post : chapterPosts) contents.posts.emplace_back(post.anchor, post.title);
  }
}

bool AddNavigation(EpubContainer& book, const std::vector<ContentsEntry>& byPage,
                   const std::vector<ContentsEntry>& byCategory) {
  if (!book.BeginDocument()) return false;
  BookDocument navigation(book);
  WriteNavigationDocument(byPage, byCategory, navigation);
  return book.EndDocument("EPUB/nav.xhtml");
}

}  // namespace

bool WriteBlogBook(const BlogBookSource& source) {
  const std::unique_ptr<EpubContainer> book =
      EpubContainer::Create(source.backupDir + "\\" + Cp949("블로그.epub"));
  const std::unique_ptr<SearchIndexWriter> search = SearchIndexWriter::Create(source.backupDir);
  if (!book || !search) return false;
  BookImages images(source.backupDir);
  WrittenChapters written;
  if (!AddChapters(source.backupDir, *book, images, *search, written)) return false;

  std::string title = PlainTextOf(source.blogTitle);
  if (title.empty()) title = Cp949ToUtf8Lossy(source.blogId);
  const PackageSource package{BookIdentifier(source.blogId), title, source.finishedAt, written.pageNumbers,
                              images.images()};
  bool added =
      book->AddDocument("META-INF/container.xml", kContainerFile) &&
      book->AddDocument("EPUB/package.opf", PackageDocument(package)) &&
      AddNavigation(*book, ContentsByPage(written.pages), ContentsByCategory(source.posts, written.pages)) &&
      book->AddDocument("EPUB/title.xhtml", TitlePage(title, FormatStatistics(source.vars))) &&
      book->AddDocument("EPUB/book.css", kBookStyleSheet);
  for (const BookImage& image : images.images())
    added = added && book->AddFile("EPUB/" + image.name, image.archivePath);
  const bool bookWritten = added && book->Close();
  const bool searchWritten = search->Commit();
  const bool contentsWritten = WriteContentsPage(source.backupDir, source.blogTitle, source.posts);
  return bookWritten && searchWritten && contentsWritten;
}

}  // namespace plimo
