#include "index/book_images.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "index/epub_container.hpp"
#include "sim/pictures.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Links and FIFOs can be planted in an archive folder by anyone who can write there; the book must
// neither show what a link points to nor hang on a FIFO.
TEST(BookImages, PacksOnlyWholePicturesThatAreFilesOfTheArchiveItself) {
  test::TempFolder archive;
  test::TempFolder elsewhere;
  fs::create_directories(archive.native() / "images");
  std::ofstream(archive.native() / "images" / "whole.gif", std::ios::binary) << sim::MakeGif(3);
  std::ofstream(elsewhere.native() / "secret.gif", std::ios::binary) << sim::MakeGif(4);
  fs::create_symlink(elsewhere.native() / "secret.gif", archive.native() / "images" / "link.gif");
  ASSERT_EQ(::mkfifo((archive.native() / "images" / "fifo.gif").c_str(), 0600), 0);
  std::string broken = sim::MakeJpeg(5);
  broken.replace(12, std::string::npos, broken.size() - 12, '\xA5');
  std::ofstream(archive.native() / "images" / "broken.jpg", std::ios::binary) << broken;
  fs::create_directory_symlink(elsewhere.native(), archive.native() / "avicon");

  BookImages images(archive.program());
  const struct {
    const char* link;
    std::optional<std::string> bookName;  // empty for a picture left out, nothing for no picture
  } cases[] = {
      {"images/whole.gif", "images/1.gif"},
      {"images/link.gif", ""},
      {"images/fifo.gif", ""},
      {"images/broken.jpg", ""},
      {"images/missing.gif", ""},
      {"avicon/secret.gif", ""},
      {"images/whole.gif", "images/1.gif"},
      {"http://blogfiles1.plimo.kr/a.gif", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<BookPicture> picture = images.Add(c.link, "");
    ASSERT_EQ(picture.has_value(), c.bookName.has_value()) << c.link;
    if (picture) {
      EXPECT_EQ(picture->name, *c.bookName) << c.link;
    }
  }
  ASSERT_EQ(images.images().size(), 1u);

  // What was checked is what is packed: a picture swapped for a link before the book is closed
  // fails the book rather than packing what the link points to.
  const BookImage& whole = images.images()[0];
  const Text bookPath = archive.program() + "\\book.epub";
  {
    const auto book = EpubContainer::Create(bookPath);
    ASSERT_TRUE(book && book->AddFile("EPUB/" + whole.name, whole.archivePath, whole.size));
    EXPECT_TRUE(book->Close());
  }
  fs::remove(archive.native() / "images" / "whole.gif");
  fs::create_symlink(elsewhere.native() / "secret.gif", archive.native() / "images" / "whole.gif");
  const auto book = EpubContainer::Create(bookPath);
  ASSERT_TRUE(book && book->AddFile("EPUB/" + whole.name, whole.archivePath, whole.size));
  EXPECT_FALSE(book->Close());
}

}  // namespace
}  // namespace plimo
