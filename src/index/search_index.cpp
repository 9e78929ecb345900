#include "index/search_index.hpp"

#include <array>
#include <cstdio>
#include <utility>

#include "blog/archive_layout.hpp"
#include "index/code_points.hpp"

namespace plimo {
namespace {

constexpr size_t kFlushBytes = 64 * 1024;

// What XmlEscaped writes for characters of the text; &amp; last, so that an escaped reference stays
// one.
constexpr std::array<std::pair<std::string_view, char>, 4> kReferences{
    {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}}};

}  // namespace

std::unique_ptr<SearchIndexWriter> SearchIndexWriter::Create(const Text& backupDir) {
  std::unique_ptr<StreamedTextFile> file = StreamedTextFile::Create(ArchivePath(backupDir, kSearchIndexName));
  if (!file) return nullptr;
  std::unique_ptr<SearchIndexWriter> index(new SearchIndexWriter(std::move(file)));
  index->written_ = "var plimoSearchTexts = {\n";
  return index;
}

void SearchIndexWriter::BeginPost(int page, int anchor) {
  char key[32];
  std::snprintf(key, sizeof key, "\"%d-%d\": \"", page, anchor);
  written_ += key;
}

void SearchIndexWriter::AppendText(std::string_view utf8) {
  for (const char byte : utf8) Quote(byte);
  if (written_.size() >= kFlushBytes) Flush();
}

void SearchIndexWriter::AppendWithoutMarkup(std::string_view xhtml) {
  for (const char byte : xhtml) StripMarkup(byte);
  if (written_.size() >= kFlushBytes) Flush();
}

void SearchIndexWriter::EndPost() {
  std::string unread;
  unread.swap(reference_);
  for (const char byte : unread) Quote(byte);
  inTag_ = false;
  // A sequence cut short by the end of the text: its first byte is passed over and the bytes after
  // it are read again.
  while (!sequence_.empty()) {
    const std::string rest = sequence_.substr(1);
    sequence_.clear();
    for (const char byte : rest) Quote(byte);
  }
  written_ += "\",\n";
  if (written_.size() >= kFlushBytes) Flush();
}

WriteResult SearchIndexWriter::Commit() {
  written_ += "};\n";
  Flush();
  return file_->Commit();
}

void SearchIndexWriter::StripMarkup(char byte) {
  if (byte == '<') inTag_ = true;
  if (!inTag_) ReadReference(byte);
  if (byte == '>') {
    inTag_ = false;
    ReadReference(' ');
  }
}

void SearchIndexWriter::ReadReference(char byte) {
  if (reference_.empty() && byte != '&') return Quote(byte);
  reference_ += byte;
  bool begun = false;
  for (const auto& [reference, character] : kReferences) {
    if (reference_ == reference) {
      reference_.clear();
      return Quote(character);
    }
    begun = begun || reference.substr(0, reference_.size()) == reference_;
  }
  if (begun) return;
  // No reference after all: the '&' stands for itself and what followed it is read again.
  const std::string rest = reference_.substr(1);
  reference_.clear();
  Quote('&');
  for (const char next : rest) ReadReference(next);
}

// A JavaScript string of ASCII alone, whatever code page the page that loads it is read in.
void SearchIndexWriter::Quote(char byte) {
  if (sequence_.empty()) {
    sequenceLength_ = SequenceLengthOf(static_cast<unsigned char>(byte));
    if (sequenceLength_ == 0) return;
  }
  sequence_ += byte;
  if (sequence_.size() < sequenceLength_) return;
  QuoteCodePoint(sequence_);
  sequence_.clear();
}

void SearchIndexWriter::QuoteCodePoint(std::string_view sequence) {
  const char32_t point = CodePointOf(sequence);
  char escape[16];
  if (point == '"' || point == '\\') {
    written_ += '\\';
    written_ += static_cast<char>(point);
  } else if (point >= 0x20 && point < 0x7F && point != '<') {
    written_ += sequence;
  } else if (point < 0x10000) {
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(point));
    written_ += escape;
  } else {
    const char32_t offset = point - 0x10000;
    std::snprintf(escape, sizeof escape, "\\u%04X\\u%04X", static_cast<unsigned>(0xD800 + (offset >> 10)),
                  static_cast<unsigned>(0xDC00 + (offset & 0x3FF)));
    written_ += escape;
  }
}

void SearchIndexWriter::Flush() {
  file_->Write(written_);
  written_.clear();
}

}  // namespace plimo
