// The book's chapters and navigation, the contents page and its search index, written from a stored
// archive and checked byte for byte against the expected files under $PLIMO_TEST_DATA/book/.
// UPDATE_GOLDEN=1 rewrites the expected files instead.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>

#include "index/blog_book.hpp"
#include "platform/codepage.hpp"
#include "support/golden_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// The posts of the stored archive as its run collected them.
CollectedPosts StoredArchivePosts() {
  CollectedPosts posts;
  posts.categoryNames = {Cp949("사는 이야기"), Cp949("여행 & 사진")};
  posts.categoryKeys = {"7", "8"};
  const struct {
    const char* title;
    int32_t page, anchor, key;
  } entries[] = {{"바다 구경", 1, 1, 7}, {"목록 <ul>", 1, 2, 8}, {"1 < 2 & 3", 2, 1, 7}, {"산책", 2, 2, 8}};
  for (const auto& entry : entries)
    posts.entries.push_back(
        std::make_unique<PostEntry>(PostEntry{"", Cp949(entry.title), entry.page, entry.anchor, entry.key}));
  return posts;
}

std::string BookEntry(const fs::path& book, const char* name) {
  zip_t* archive = zip_open(book.c_str(), ZIP_RDONLY, nullptr);
  if (archive == nullptr) return {};
  std::string bytes;
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) == 0)
    if (zip_file_t* entry = zip_fopen(archive, name, 0)) {
      bytes.resize(stat.size);
      if (zip_fread(entry, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) bytes.clear();
      zip_fclose(entry);
    }
  zip_discard(archive);
  return bytes;
}

bool WriteBookOf(const test::TempFolder& folder) {
  const Text root = folder.program();
  const Text blogId = "quelm";
  const Text title = Cp949("나의 <블로그>");
  const RunVariables figures{3, 4, 4, 5, title, "2007-03-10 15:20", "2006-12-31 23:50"};
  const CollectedPosts posts = StoredArchivePosts();
  const auto finished = std::chrono::system_clock::time_point(std::chrono::seconds(1170000000));
  return WriteBlogBook({root, blogId, title, figures, posts, finished}).written;
}

void ExpectNothingPending(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
}

TEST(BookGolden, ChaptersContentsAndSearchIndexMatchTheExpectedBytes) {
  test::TempFolder folder;
  fs::copy(test::TestData("book/archive"), folder.native(), fs::copy_options::recursive);
  ASSERT_TRUE(WriteBookOf(folder));

  const fs::path expected = test::TestData("book/expected");
  for (const char* name : {"목차.html", "contents_index.js"}) {
    SCOPED_TRACE(name);
    test::ExpectGolden(expected / name, test::ReadAll(folder.native() / name));
  }
  for (const char* name : {"P1.xhtml", "P2.xhtml", "nav.xhtml", "package.opf", "title.xhtml"}) {
    SCOPED_TRACE(name);
    test::ExpectGolden(expected / name,
                       BookEntry(folder.native() / "블로그.epub", (std::string("EPUB/") + name).c_str()));
  }
  ExpectNothingPending(folder.native());
}

// Each of the three files written as the chapters are made, blocked by a folder under its name: the
// book fails as a whole and no piece of any of them stays behind.
TEST(BookGolden, AFileThatCannotTakeItsNameFailsTheBookAndLeavesNothingPending) {
  for (const char* blocked : {"블로그.epub", "contents_index.js", "목차.html"}) {
    SCOPED_TRACE(blocked);
    test::TempFolder folder;
    fs::copy(test::TestData("book/archive"), folder.native(), fs::copy_options::recursive);
    fs::create_directories(folder.native() / blocked / "kept");
    EXPECT_FALSE(WriteBookOf(folder));
    EXPECT_TRUE(fs::is_directory(folder.native() / blocked / "kept"));
    ExpectNothingPending(folder.native());
  }
}

}  // namespace
}  // namespace plimo
