/*
 * Streams text into a pending file, writing a CR before each LF that lacks one. Commit renames it
 * into place only if no write failed.
 */
#include "index/streamed_text_file.hpp"

namespace plimo {

std::unique_ptr<StreamedTextFile> StreamedTextFile::Create(const Text& path) {
  std::unique_ptr<PendingFile> file = PendingFile::Create(path);
  if (!file) return nullptr;
  return std::unique_ptr<StreamedTextFile>(new StreamedTextFile(std::move(file)));
}

void StreamedTextFile::Write(std::string_view text) {
  if (text.empty()) return;
  size_t copied = 0;
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', lf + 1)) {
    // At the start of a piece, the previous piece's last byte decides; "a\nb" becomes "a", "\r",
    // "\nb".
    const bool afterCr = lf > 0 ? text[lf - 1] == '\r' : afterCarriageReturn_;
    if (afterCr) continue;
    // After a failure, short-circuiting skips all later writes.
    failed_ = failed_ || !file_->Write(text.data() + copied, lf - copied) || !file_->Write("\r", 1);
    // The LF itself is left for the next write.
    copied = lf;
  }
  failed_ = failed_ || !file_->Write(text.data() + copied, text.size() - copied);
  // text is known to be non-empty here, so back() is valid.
  afterCarriageReturn_ = text.back() == '\r';
}

WriteResult StreamedTextFile::Commit() {
  return WriteResultOf(!failed_ && file_->Commit(), file_->Path());
}

}  // namespace plimo
