#include "index/blog_book.hpp"

#include <set>
#include <vector>

#include "index/book_chapter.hpp"
#include "index/book_documents.hpp"
#include "index/book_navigation.hpp"
#include "index/contents_page.hpp"
#include "index/epub_container.hpp"
#include "index/html_document.hpp"
#include "index/post_blocks.hpp"
#include "net/service.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

struct WrittenChapters {
  std::vector<int> pageNumbers;
  std::vector<BookPage> pages;
  SearchTexts searchTexts;
  std::set<std::pair<int, int>> heldPosts;  // by list page and place among its titles
};

// A list page's posts, each read from its own block, as a chapter; a page whose posts cannot be read
// at all adds none.
bool AddChapter(int page, Text saved, const Text& backupDir, EpubContainer& book, BookImages& images,
                WrittenChapters& written) {
  // The page is let go once it is cut: its blocks hold all of it that the book reads.
  const std::vector<PostBlock> blocks = CutIntoPostBlocks(Text(std::move(saved)));
  for (const PostBlock& block : blocks) written.heldPosts.insert({page, block.anchor});
  Chapter chapter = WriteChapter(page, blocks, backupDir, images);
  if (chapter.posts.empty()) return true;
  if (!book.AddDocument("EPUB/" + ChapterName(page), chapter.xhtml)) return false;
  written.pageNumbers.push_back(page);
  BookPage& contents = written.pages.emplace_back(BookPage{page, {}});
  for (ChapterPost& post : chapter.posts) {
    contents.posts.emplace_back(post.anchor, post.title);
    written.searchTexts[{page, post.anchor}] = std::move(post.searchText);
  }
  return true;
}

// The list pages of a run are the ones it saved; an archive of unknown count runs from P1.html to the
// first page that is missing or holds no post, since the page after the last only leads back to the
// first, and pages beyond it are left from an earlier, longer run.
bool AddChapters(const BlogBookSource& source, EpubContainer& book, BookImages& images,
                 WrittenChapters& written) {
  const bool countKnown = source.savedListPages > 0;
  for (int page = 1; !countKnown || page <= source.savedListPages; ++page) {
    std::optional<Text> saved = ReadWholeFile(source.backupDir + FormatText("\\P%d.html", page));
    if (!countKnown && (!saved || Find(*saved, kTitleStart) < 0)) return true;
    if (saved && !AddChapter(page, std::move(*saved), source.backupDir, book, images, written)) return false;
  }
  return true;
}

void CountPostsLeftOut(const CollectedPosts& posts, WrittenChapters& written, BlogBookResult& result) {
  for (const auto& post : posts.m_arrPosts) written.heldPosts.insert({post->nPage, post->nAnchor});
  for (const auto& [page, anchor] : written.heldPosts) {
    if (written.searchTexts.count({page, anchor}) != 0) continue;
    ++result.postsLeftOut;
    if (result.pagesWithPostsLeftOut.empty() || result.pagesWithPostsLeftOut.back() != page)
      result.pagesWithPostsLeftOut.push_back(page);
  }
}

}  // namespace

BlogBookResult WriteBlogBook(const BlogBookSource& source) {
  BlogBookResult result;
  const std::unique_ptr<EpubContainer> book =
      EpubContainer::Create(source.backupDir + "\\" + Cp949("블로그.epub"));
  if (!book) return result;
  BookImages images(source.backupDir);
  WrittenChapters written;
  if (!AddChapters(source, *book, images, written)) return result;
  CountPostsLeftOut(source.posts, written, result);

  std::string title = PlainTextOf(source.blogTitle);
  if (title.empty()) title = Cp949ToUtf8Lossy(source.blogId);
  const PackageSource package{BookIdentifier(source.blogId), title, source.finishedAt, written.pageNumbers,
                              images.images()};
  bool added = book->AddDocument("META-INF/container.xml", kContainerFile) &&
               book->AddDocument("EPUB/package.opf", PackageDocument(package)) &&
               book->AddDocument("EPUB/nav.xhtml",
                                 NavigationDocument(ContentsByPage(written.pages),
                                                    ContentsByCategory(source.posts, written.pages))) &&
               book->AddDocument("EPUB/title.xhtml", TitlePage(title, FormatStatistics(source.vars))) &&
               book->AddDocument("EPUB/book.css", kBookStyleSheet);
  for (const BookImage& image : images.images())
    added = added && book->AddFile("EPUB/" + image.name, image.archivePath, image.size);
  const bool bookWritten = added && book->Close();
  const bool contentsWritten =
      WriteContentsPage(source.backupDir, source.blogTitle, source.posts, written.searchTexts);
  result.written = bookWritten && contentsWritten;
  return result;
}

}  // namespace plimo
