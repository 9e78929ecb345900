/*
 * Builds the Windows path of an archive file one '/'-separated segment at a time, checking each
 * segment and requiring every segment but the last to name an existing folder before the last is
 * opened as a regular file.
 */
#include "export/archive_file.hpp"

#include <optional>
#include <string>

#include "platform/codepage.hpp"

namespace plimo {
namespace {

// A segment the program path can hold and that names something inside its folder.
std::optional<Text> SegmentOf(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
  for (unsigned char byte : segment)
    if (byte < 0x20 || byte == '\\' || byte == ':') return std::nullopt;
  return Utf8ToCp949(std::string(segment));
}

}  // namespace

std::unique_ptr<RegularFileReader> OpenArchiveFile(const Text& archiveFolder, std::string_view relativePath) {
  Text path = archiveFolder;
  while (true) {
    const size_t slash = relativePath.find('/');
    const std::optional<Text> segment = SegmentOf(relativePath.substr(0, slash));
    if (!segment) return nullptr;
    path += "\\" + *segment;
    if (slash == std::string_view::npos) break;
    if (KindOf(path) != EntryKind::Folder) return nullptr;
    relativePath.remove_prefix(slash + 1);
  }
  return RegularFileReader::Open(path);
}

}  // namespace plimo
