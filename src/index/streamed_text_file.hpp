// A text file written piece by piece as it is made, with the CR LF rule across the pieces, under a
// pending name until it is whole: a file of any size costs no more memory than its largest piece.
#pragma once

#include <memory>
#include <string_view>

#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

class StreamedTextFile {
 public:
  // Nothing when the pending file cannot be created.
  [[nodiscard]] static std::unique_ptr<StreamedTextFile> Create(const Text& path);

  // A failed write is remembered, and Commit then fails.
  void Write(std::string_view text);
  // Renames into place; fails (and leaves nothing behind) when any write failed or the rename did.
  // Dropped uncommitted, the file leaves nothing behind.
  WriteResult Commit();

 private:
  explicit StreamedTextFile(std::unique_ptr<PendingFile> file) : file_(std::move(file)) {}

  std::unique_ptr<PendingFile> file_;
  bool afterCarriageReturn_ = false;
  bool failed_ = false;
};

}  // namespace plimo
