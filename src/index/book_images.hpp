// The pictures of the archive that the book packs: each file once, under a plain name of the book.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.hpp"

namespace plimo {

struct BookImage {
  std::string name;       // in the book, relative to its pages: "images/3.png"
  std::string mediaType;  // one that every reader shows
  Text archivePath;       // the file in the archive
  uint64_t size = 0;      // as it was when it was checked
};

// A picture of the archive as the book has it: packed under name, or left out (name empty) when the
// file is missing or no picture that a reader can show.
struct BookPicture {
  std::string name;
};

class BookImages {
 public:
  explicit BookImages(Text archiveRoot) : archiveRoot_(std::move(archiveRoot)) {}

  // The picture that a saved page in pageFolder ("" for the root, "comment/") links to; nothing for a
  // link that leaves the archive.
  std::optional<BookPicture> Add(const std::string& link, std::string_view pageFolder);

  const std::vector<BookImage>& images() const { return images_; }

 private:
  Text archiveRoot_;
  std::vector<BookImage> images_;
  std::unordered_map<std::string, BookPicture> byLocation_;  // by location in the archive
};

// The archive-relative location of a link of a page in pageFolder, with '/' separators; nothing for
// an address of another scheme, an absolute path, or one that climbs out of the archive.
std::optional<std::string> ArchiveLocation(const std::string& link, std::string_view pageFolder);

// The file at such a location as a program path; nothing when code page 949 cannot name it or a folder
// on the way is no folder of the archive's own (a link planted there leads anywhere).
std::optional<Text> ArchiveFilePath(const Text& archiveRoot, const std::string& location);

}  // namespace plimo
