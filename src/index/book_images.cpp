#include "index/book_images.hpp"

#include <fstream>

#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// Readers need to show only these; the files are recognised by their first bytes, since a name
// says nothing of what the service sent under it.
std::optional<std::string> PictureTypeOf(const Text& path) {
  std::ifstream file(NativePath(path), std::ios::binary);
  char head[8] = {};
  if (!file.read(head, sizeof head)) return std::nullopt;
  const std::string_view bytes(head, sizeof head);
  if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return "image/jpeg";
  if (bytes == "\x89PNG\r\n\x1A\n") return "image/png";
  if (bytes.substr(0, 4) == "GIF8") return "image/gif";
  return std::nullopt;
}

std::string ExtensionOf(const std::string& mediaType) {
  return mediaType == "image/jpeg" ? ".jpg" : mediaType == "image/png" ? ".png" : ".gif";
}

}  // namespace

std::optional<std::string> ArchiveLocation(const std::string& link, std::string_view pageFolder) {
  if (link.empty() || link.front() == '/' || link.front() == '\\') return std::nullopt;
  const size_t scheme = link.find(':');
  if (scheme != std::string::npos && link.find('/') > scheme) return std::nullopt;
  std::vector<std::string> parts;
  const std::string joined = std::string(pageFolder) + link;
  size_t start = 0;
  for (;;) {
    const size_t end = joined.find_first_of("/\\", start);
    const std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.empty()) return std::nullopt;
  std::string location;
  for (const std::string& part : parts) location += (location.empty() ? "" : "/") + part;
  return location;
}

std::optional<std::string> BookImages::Add(const std::string& link, std::string_view pageFolder) {
  const std::optional<std::string> location = ArchiveLocation(link, pageFolder);
  if (!location) return std::nullopt;
  const std::optional<Text> programLocation = Utf8ToCp949(*location);
  if (!programLocation) return std::nullopt;
  Text path = archiveRoot_ + "\\" + *programLocation;
  Replace(path, "/", "\\");
  const auto known = byArchivePath_.find(path);
  if (known != byArchivePath_.end()) return known->second;

  std::optional<std::string> name;
  if (const std::optional<std::string> mediaType = PictureTypeOf(path)) {
    name = "images/" + std::to_string(images_.size() + 1) + ExtensionOf(*mediaType);
    images_.push_back({*name, *mediaType, path});
  }
  byArchivePath_.emplace(path, name);
  return name;
}

}  // namespace plimo
