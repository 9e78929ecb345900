// The pictures of the archive that the book packs: each file once, under a plain name of the book.
#pragma once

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
};

class BookImages {
 public:
  explicit BookImages(Text archiveRoot) : archiveRoot_(std::move(archiveRoot)) {}

  // The book's name for a picture that a saved page in pageFolder ("" for the root, "comment/") links
  // to; nothing for a link that leaves the archive, a missing file or one that is no JPEG, PNG or GIF.
  std::optional<std::string> Add(const std::string& link, std::string_view pageFolder);

  const std::vector<BookImage>& images() const { return images_; }

 private:
  Text archiveRoot_;
  std::vector<BookImage> images_;
  std::unordered_map<Text, std::optional<std::string>> byArchivePath_;
};

// The archive-relative location of a link of a page in pageFolder, with '/' separators; nothing for
// an address of another scheme, an absolute path, or one that climbs out of the archive.
std::optional<std::string> ArchiveLocation(const std::string& link, std::string_view pageFolder);

}  // namespace plimo
