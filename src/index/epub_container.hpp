// The EPUB container, written with libzip: the mimetype entry first and stored, the pages kept in a
// temporary file beside the book until the archive is closed, the pictures read from the archive
// only then. Nothing of the book waits in memory, whatever its size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "text/text.hpp"

struct zip;
struct zip_source;

namespace plimo {

class EpubContainer {
 public:
  // Nothing is at path until Close succeeds; then the whole book is, replacing an earlier one.
  [[nodiscard]] static std::unique_ptr<EpubContainer> Create(const Text& path);
  ~EpubContainer();
  EpubContainer(const EpubContainer&) = delete;
  EpubContainer& operator=(const EpubContainer&) = delete;

  // A document of the book, compressed.
  [[nodiscard]] bool AddDocument(const std::string& name, std::string_view bytes);
  // The same written in pieces as it is made, one document at a time: BeginDocument, then
  // AppendToDocument as often as needed, then EndDocument adds it under its name. A failed
  // append is remembered, and EndDocument then fails.
  [[nodiscard]] bool BeginDocument();
  void AppendToDocument(std::string_view bytes);
  [[nodiscard]] bool EndDocument(const std::string& name);
  // A file of the archive, stored as it is (pictures are compressed already) and read only when the
  // book is closed, never through a link or from a FIFO: Close fails if by then it is no longer a
  // regular file of the size given.
  [[nodiscard]] bool AddFile(const std::string& name, const Text& path, uint64_t size);
  [[nodiscard]] bool Close();

 private:
  EpubContainer(zip* archive, std::FILE* pages, std::filesystem::path pendingPath,
                std::filesystem::path finalPath)
      : archive_(archive),
        pages_(pages),
        pendingPath_(std::move(pendingPath)),
        finalPath_(std::move(finalPath)) {}
  [[nodiscard]] bool Added(const std::string& name, zip_source* source, bool compressed);

  zip* archive_;
  std::FILE* pages_;  // the documents, one after another, read by libzip when it writes the book
  long documentStart_ = -1;  // of the document being written
  bool documentFailed_ = false;
  std::filesystem::path pendingPath_;
  std::filesystem::path finalPath_;
};

}  // namespace plimo
