#include "index/blog_book.hpp"

#include <set>
#include <vector>

#include "blog/archive_layout.hpp"
#include "blog/page_markers.hpp"
#include "index/book_chapter.hpp"
#include "index/book_documents.hpp"
#include "index/book_navigation.hpp"
#include "index/contents_page.hpp"
#include "index/epub_container.hpp"
#include "index/html_document.hpp"
#include "index/post_blocks.hpp"
#include "index/search_index.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

struct WrittenChapters {
  std::vector<int> pageNumbers;
  std::vector<BookPage> pages;
  std::set<PostPlace> heldPosts;     // every post the saved pages hold
  std::set<PostPlace> writtenPosts;  // those the book and the search took
  PostAnchors serviceAnchors;        // of those, the ones whose list page names them
};

// A document going into the book as it is made.
class BookDocument final : public XhtmlSink {
 public:
  explicit BookDocument(EpubContainer& book) : book_(book) {}

 private:
  void Append(std::string_view xhtml) override { book_.AppendToDocument(xhtml); }
  EpubContainer& book_;
};

// A list page's posts, each read from its own block, as a chapter; a page without posts adds none.
bool AddChapter(int page, Text saved, const Text& backupDir, EpubContainer& book, BookImages& images,
                SearchIndexWriter& search, WrittenChapters& written) {
  // The page is let go once it is cut: its blocks hold all of it that the book reads.
  const std::vector<PostBlock> blocks = CutIntoPostBlocks(Text(std::move(saved)));
  if (blocks.empty()) return true;
  for (const PostBlock& block : blocks) written.heldPosts.insert({page, block.anchor});
  if (!book.BeginDocument()) return false;
  BookDocument chapter(book);
  const std::vector<ChapterPost> chapterPosts = WriteChapter(page, blocks, backupDir, images, {chapter, search});
  if (!book.EndDocument("EPUB/" + ChapterName(page))) return false;
  written.pageNumbers.push_back(page);
  BookPage& contents = written.pages.emplace_back(BookPage{page, {}});
  for (const ChapterPost& post : chapterPosts) {
    contents.posts.emplace_back(post.anchor, post.title);
    written.writtenPosts.insert({page, post.anchor});
    if (!post.serviceAnchor.empty()) written.serviceAnchors[{page, post.anchor}] = post.serviceAnchor;
  }
  return true;
}

// The list pages of a run are the ones it saved; an archive of unknown count runs from P1.html to the
// first page that is missing or holds no post, since the page after the last only leads back to the
// first, and pages beyond it are left from an earlier, longer run.
bool AddChapters(const BlogBookSource& source, EpubContainer& book, BookImages& images, SearchIndexWriter& search,
                 WrittenChapters& written) {
  const bool countKnown = source.savedListPages > 0;
  for (int page = 1; !countKnown || page <= source.savedListPages; ++page) {
    std::optional<Text> saved = ReadWholeFile(ListPagePath(source.backupDir, page));
    if (!countKnown && (!saved || Find(*saved, kTitleStart) < 0)) return true;
    if (saved && !AddChapter(page, std::move(*saved), source.backupDir, book, images, search, written))
      return false;
  }
  return true;
}

bool AddNavigation(EpubContainer& book, const std::vector<ContentsEntry>& byPage,
                   const std::vector<ContentsEntry>& byCategory) {
  if (!book.BeginDocument()) return false;
  BookDocument navigation(book);
  WriteNavigationDocument(byPage, byCategory, navigation);
  return book.EndDocument("EPUB/nav.xhtml");
}

void CountPostsLeftOut(const CollectedPosts& posts, WrittenChapters& written, BlogBookResult& result) {
  for (const auto& post : posts.entries) written.heldPosts.insert({post->page, post->anchor});
  for (const auto& [page, anchor] : written.heldPosts) {
    if (written.writtenPosts.count({page, anchor}) != 0) continue;
    ++result.postsLeftOut;
    if (result.pagesWithPostsLeftOut.empty() || result.pagesWithPostsLeftOut.back() != page)
      result.pagesWithPostsLeftOut.push_back(page);
  }
}

}  // namespace

BlogBookResult WriteBlogBook(const BlogBookSource& source) {
  BlogBookResult result;
  const std::unique_ptr<EpubContainer> book = EpubContainer::Create(ArchivePath(source.backupDir, kBookName));
  const std::unique_ptr<SearchIndexWriter> search = SearchIndexWriter::Create(source.backupDir);
  if (!book || !search) return result;
  BookImages images(source.backupDir);
  WrittenChapters written;
  if (!AddChapters(source, *book, images, *search, written)) return result;
  CountPostsLeftOut(source.posts, written, result);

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
    added = added && book->AddFile("EPUB/" + image.name, image.archivePath, image.size);
  const bool bookWritten = added && book->Close();
  const bool searchWritten = search->Commit().has_value();
  const bool contentsWritten =
      WriteContentsPage(source.backupDir, source.blogTitle, source.posts, written.serviceAnchors).has_value();
  result.written = bookWritten && searchWritten && contentsWritten;
  return result;
}

}  // namespace plimo
