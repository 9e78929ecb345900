#include "support/book_file.hpp"

namespace plimo::test {

bool IsWholeBook(const std::string& bytes) {
  static const std::string kFirstEntry = std::string("PK\x03\x04", 4);
  static const std::string kMimeType = "mimetypeapplication/epub+zip";
  static const std::string kEnd = std::string("PK\x05\x06", 4);
  constexpr size_t kEndRecord = 22;
  return bytes.size() > 30 + kMimeType.size() + kEndRecord && bytes.compare(0, 4, kFirstEntry) == 0 &&
         bytes.compare(30, kMimeType.size(), kMimeType) == 0 &&
         bytes.compare(bytes.size() - kEndRecord, 4, kEnd) == 0;
}

bool SameFileOfTheArchive(const std::string& name, const std::string& bytes, const std::string& otherBytes) {
  if (name == kBookFile) return IsWholeBook(bytes) && IsWholeBook(otherBytes);
  return bytes == otherBytes;
}

}  // namespace plimo::test
