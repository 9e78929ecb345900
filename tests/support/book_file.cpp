/*
 * Tells whether the archives of two runs hold the same files when one of them is the EPUB book,
 * which records its own end time. IsWholeBook checks only raw bytes at the book's start and end.
 * EntriesOf unpacks every entry through libzip, so SameBookButForItsTime can compare the entry
 * lists after blanking the modification time.
 */
#include "support/book_file.hpp"

#include <zip.h>

#include <optional>
#include <regex>
#include <utility>
#include <vector>

namespace plimo::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Every entry's name and unpacked bytes, in the order of the central directory; nothing when the
// bytes are no zip file libzip can read whole.
std::optional<Entries> EntriesOf(const std::string& bytes) {
  // The error is only a required out parameter: it is released right after opening and never read.
  zip_error_t error;
  zip_error_init(&error);
  // Freeing flag 0 leaves the bytes with the caller; they outlive the archive because it is
  // discarded before returning.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) {
    // The source is freed here only when the open failed; on success zip_discard releases it with
    // the archive.
    if (source) zip_source_free(source);
    return std::nullopt;
  }
  Entries entries;
  bool whole = true;
  // The loop stops after the first entry that cannot be read fully, and that one failure empties
  // the whole result.
  for (zip_int64_t index = 0; whole && index < zip_get_num_entries(archive, 0); ++index) {
    zip_stat_t stat;
    zip_file_t* file =
        zip_stat_index(archive, index, 0, &stat) == 0 ? zip_fopen_index(archive, index, 0) : nullptr;
    std::string content(file ? stat.size : 0, '\0');
    // A short read, such as 90 of 100 declared bytes, counts as not whole.
    whole = file != nullptr &&
            zip_fread(file, content.data(), content.size()) == static_cast<zip_int64_t>(stat.size);
    if (file) zip_fclose(file);
    entries.emplace_back(stat.name ? stat.name : "", std::move(content));
  }
  zip_discard(archive);
  if (!whole) return std::nullopt;
  return entries;
}

}  // namespace

bool IsWholeBook(const std::string& bytes) {
  static const std::string kFirstEntry = std::string("PK\x03\x04", 4);
  static const std::string kMimeType = "mimetypeapplication/epub+zip";
  static const std::string kEnd = std::string("PK\x05\x06", 4);
  constexpr size_t kEndRecord = 22;
  // The mimetype name must start at offset 30, right after the fixed local header, with its text
  // directly after it. The end record must fill the last 22 bytes, so a book with an archive
  // comment fails, and any file of 80 bytes or less fails outright.
  return bytes.size() > 30 + kMimeType.size() + kEndRecord && bytes.compare(0, 4, kFirstEntry) == 0 &&
         bytes.compare(30, kMimeType.size(), kMimeType) == 0 &&
         bytes.compare(bytes.size() - kEndRecord, 4, kEnd) == 0;
}

bool SameBookButForItsTime(const std::string& bytes, const std::string& otherBytes) {
  std::optional<Entries> entries = EntriesOf(bytes);
  std::optional<Entries> otherEntries = EntriesOf(otherBytes);
  if (!entries || !otherEntries) return false;
  // Only this exact meta form is removed, and only from EPUB/package.opf.
  static const std::regex kModified("<meta property=\"dcterms:modified\">[^<]*</meta>");
  for (Entries* book : {&*entries, &*otherEntries})
    for (auto& [name, content] : *book)
      if (name == "EPUB/package.opf") content = std::regex_replace(content, kModified, "");
  return *entries == *otherEntries;
}

bool SameFileOfTheArchive(const std::string& name, const std::string& bytes, const std::string& otherBytes) {
  // The two copies of the book need only be whole each; their entries are not compared.
  if (name == kBookFile) return IsWholeBook(bytes) && IsWholeBook(otherBytes);
  return bytes == otherBytes;
}

}  // namespace plimo::test
