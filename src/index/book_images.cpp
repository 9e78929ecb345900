/*
 * Turns a link found in a saved page into a picture packed in the book, or into a note that it was
 * left out. Add resolves the link to an archive-relative location with ArchiveLocation, maps that
 * to a file under the archive root with ArchiveFilePath, and reads the file once through
 * CheckedPictureAt to learn its media type. Each location's result is kept in byLocation_, so a
 * picture linked many times is checked and packed once. Packed pictures are numbered in the order
 * they are first met.
 */
#include "index/book_images.hpp"

#include "index/picture_check.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

struct CheckedPicture {
  std::string mediaType;
  uint64_t size = 0;
};

// Readers need to show only JPEG, PNG and GIF; the file is read through once to see that it is one,
// whole, never through a link and never waiting on a FIFO planted in the archive.
std::optional<CheckedPicture> CheckedPictureAt(const Text& path) {
  const std::unique_ptr<RegularFileReader> file = RegularFileReader::Open(path);
  if (!file) return std::nullopt;
  const std::optional<std::string> mediaType =
      PictureMediaType([&](unsigned char* bytes, size_t count) { return file->Read(bytes, count); });
  if (!mediaType) return std::nullopt;
  // The size is taken from the open file at the time of the check.
  return CheckedPicture{*mediaType, file->size()};
}

std::string ExtensionOf(const std::string& mediaType) {
  // Anything other than JPEG or PNG is given ".gif".
  return mediaType == "image/jpeg" ? ".jpg" : mediaType == "image/png" ? ".png" : ".gif";
}

}  // namespace

std::optional<std::string> ArchiveLocation(const std::string& link, std::string_view pageFolder) {
  if (link.empty() || link.front() == '/' || link.front() == '\\') return std::nullopt;
  const size_t scheme = link.find(':');
  if (scheme != std::string::npos && link.find('/') > scheme) return std::nullopt;
  std::vector<std::string> parts;
  // pageFolder ends in a separator ("comment/"), or is "" for the root, so joining it to the link
  // gives a path.
  const std::string joined = std::string(pageFolder) + link;
  size_t start = 0;
  for (;;) {
    const size_t end = joined.find_first_of("/\\", start);
    const std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") {
      // Climbing above the root leaves the archive. For example, "comment/" + "../../a.png" pops
      // "comment" and then meets ".." with nothing left to pop.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A link that names no file, such as "./", resolves to nothing.
  if (parts.empty()) return std::nullopt;
  std::string location;
  for (const std::string& part : parts) location += (location.empty() ? "" : "/") + part;
  return location;
}

std::optional<Text> ArchiveFilePath(const Text& archiveRoot, const std::string& location) {
  const std::optional<Text> programLocation = Utf8ToCp949(location);
  if (!programLocation) return std::nullopt;
  Text path = archiveRoot;
  size_t start = 0;
  for (size_t slash; (slash = programLocation->find('/', start)) != Text::npos; start = slash + 1) {
    path += "\\" + programLocation->substr(start, slash - start);
    // Each folder on the way is checked before going deeper. The last part is opened later as a
    // regular file.
    if (KindOf(path) != EntryKind::Folder) return std::nullopt;
  }
  return path + "\\" + programLocation->substr(start);
}

std::optional<BookPicture> BookImages::Add(const std::string& link, std::string_view pageFolder) {
  const std::optional<std::string> location = ArchiveLocation(link, pageFolder);
  if (!location) return std::nullopt;
  const auto known = byLocation_.find(*location);
  // The earlier answer is returned, including one that left the picture out.
  if (known != byLocation_.end()) return known->second;

  BookPicture picture;
  const std::optional<Text> path = ArchiveFilePath(archiveRoot_, *location);
  if (const std::optional<CheckedPicture> checked = path ? CheckedPictureAt(*path) : std::nullopt) {
    // Numbers come from the count of packed pictures, so the third one packed as a PNG is
    // "images/3.png". Pictures that were left out take no number.
    picture.name = "images/" + std::to_string(images_.size() + 1) + ExtensionOf(checked->mediaType);
    images_.push_back({picture.name, checked->mediaType, *path, checked->size});
  }
  // A failure is stored too (empty name), so a missing file is never probed again.
  byLocation_.emplace(*location, picture);
  return picture;
}

}  // namespace plimo
