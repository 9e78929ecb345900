// contents_index.js, the text of every post for the contents page's search: written post by post as
// the book's chapters are made, so that the posts of a blog of any size are never held together.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "index/streamed_text_file.hpp"
#include "text/text.hpp"

namespace plimo {

class SearchIndexWriter {
 public:
  // Nothing when the file cannot be created in the archive root.
  [[nodiscard]] static std::unique_ptr<SearchIndexWriter> Create(const Text& backupDir);

  // A post's entry, under its list page and place among the page's titles; its text follows in
  // pieces of UTF-8 until EndPost. Plain text goes as it is; the book's XHTML of the post without
  // its markup: each tag gives a space, and the four references the book writes are read back.
  void BeginPost(int page, int anchor);
  void AppendText(std::string_view utf8);
  void AppendWithoutMarkup(std::string_view xhtml);
  void EndPost();

  // The file whole under its name; nothing is left behind when it could not be written.
  WriteResult Commit();

 private:
  explicit SearchIndexWriter(std::unique_ptr<StreamedTextFile> file) : file_(std::move(file)) {}

  void StripMarkup(char byte);
  void ReadReference(char byte);
  void Quote(char byte);
  void QuoteCodePoint(std::string_view sequence);
  void Flush();

  std::unique_ptr<StreamedTextFile> file_;
  std::string written_;  // waiting for the file, a piece at a time
  bool inTag_ = false;
  std::string reference_;  // a character reference begun, not yet read whole
  std::string sequence_;   // a UTF-8 sequence begun, not yet read whole
  size_t sequenceLength_ = 0;
};

}  // namespace plimo
