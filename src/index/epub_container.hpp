// The EPUB container, written with libzip: the mimetype entry first and stored, the pages kept in a
// temporary file until the archive is closed, the pictures read from the archive only then.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "text/text.hpp"

struct zip;
struct zip_source;

namespace plimo {

class EpubContainer {
 public:
  // Nothing is at path until Close succeeds; then the whole book is, replacing an earlier one.
  static std::unique_ptr<EpubContainer> Create(const Text& path);
  ~EpubContainer();
  EpubContainer(const EpubContainer&) = delete;
  EpubContainer& operator=(const EpubContainer&) = delete;

  // A document of the book, compressed.
  bool AddDocument(const std::string& name, const std::string& bytes);
  // A file of the archive, stored as it is (pictures are compressed already) and read only when the
  // book is closed, never through a link or from a FIFO: Close fails if by then it is no longer a
  // regular file of the size given.
  bool AddFile(const std::string& name, const Text& path, uint64_t size);
  bool Close();

 private:
  EpubContainer(zip* archive, std::FILE* pages, std::filesystem::path pendingPath,
                std::filesystem::path finalPath)
      : archive_(archive),
        pages_(pages),
        pendingPath_(std::move(pendingPath)),
        finalPath_(std::move(finalPath)) {}
  bool Added(const std::string& name, zip_source* source, bool compressed);

  zip* archive_;
  std::FILE* pages_;  // the documents, one after another, read by libzip when it writes the book
  std::filesystem::path pendingPath_;
  std::filesystem::path finalPath_;
};

}  // namespace plimo
