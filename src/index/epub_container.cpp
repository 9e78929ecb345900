/*
 * Builds an EPUB with libzip from callback sources that are read only when the archive is closed.
 * Create opens a scratch file for the pages and a zip under a pending name, then adds the mimetype
 * entry first, stored. Each document is appended to the scratch file and added as a PagePiece
 * naming its offset and length. Each archive file becomes an ArchiveFile source that is opened on
 * demand. Close writes the zip and renames it over the final path; each source deletes its own
 * state on ZIP_SOURCE_FREE.
 */
#include "index/epub_container.hpp"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/files.hpp"

namespace plimo {
namespace {

constexpr const char* kMimeType = "application/epub+zip";

// A piece of the page file as a source of libzip. The container owns the file; libzip reads the pieces
// one after another as it writes the book, so one file position serves them all.
struct PagePiece {
  std::FILE* file;
  zip_uint64_t offset;
  zip_uint64_t length;
  zip_uint64_t position = 0;
  zip_error_t error{};
};

zip_int64_t ReadPiece(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* piece = static_cast<PagePiece*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      piece->position = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // Bounded by what is left of the piece: with 8192 asked, a length of 10000 and 8192 already
      // read, 1808 are read. A result of 0 tells libzip the piece has ended.
      const zip_uint64_t wanted = std::min(length, piece->length - piece->position);
      if (wanted == 0) return 0;
      // Every read seeks to offset plus position, because all pieces share one FILE. A read is
      // then right wherever that FILE's position was left.
      if (std::fseek(piece->file, static_cast<long>(piece->offset + piece->position), SEEK_SET) != 0 ||
          std::fread(data, 1, wanted, piece->file) != wanted) {
        zip_error_set(&piece->error, ZIP_ER_READ, errno);
        return -1;
      }
      piece->position += wanted;
      return static_cast<zip_int64_t>(wanted);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = piece->length;
      stat->valid |= ZIP_STAT_SIZE;
      // Returning the struct's size tells libzip the stat was filled, with only the size marked
      // valid.
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&piece->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&piece->error);
      // libzip sends FREE once it is done with the source. From then on only this callback deletes
      // the piece; EndDocument deletes it only when no source was made.
      delete piece;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&piece->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// libzip takes file names in UTF-8 on every system.
std::string LibraryPath(const Text& path) {
  const std::u8string utf8 = NativePath(path).u8string();
  return std::string(utf8.begin(), utf8.end());
}

// A file of the archive as a source of libzip, opened when libzip comes to it and closed when it is
// done, so that the book holds one file open at a time and none of them in memory.
struct ArchiveFile {
  Text path;
  zip_uint64_t size;
  std::unique_ptr<RegularFileReader> reader;
  zip_uint64_t position = 0;
  zip_error_t error{};
};

zip_int64_t ReadArchiveFile(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* file = static_cast<ArchiveFile*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      file->reader = RegularFileReader::Open(file->path);
      file->position = 0;
      // Opening fails when the file is missing or its size differs from the size given to AddFile.
      // That failure makes Close fail.
      if (file->reader && file->reader->size() == file->size) return 0;
      file->reader.reset();
      zip_error_set(&file->error, ZIP_ER_OPEN, 0);
      return -1;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t wanted = std::min(length, file->size - file->position);
      if (wanted == 0) return 0;
      const std::optional<size_t> read = file->reader->Read(data, static_cast<size_t>(wanted));
      // A read of zero bytes before the stated size is reached means the file is shorter than
      // promised, so it is an error rather than the end.
      if (!read || *read == 0) {
        zip_error_set(&file->error, ZIP_ER_READ, errno);
        return -1;
      }
      file->position += *read;
      return static_cast<zip_int64_t>(*read);
    }
    case ZIP_SOURCE_CLOSE:
      file->reader.reset();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = file->size;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&file->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&file->error);
      delete file;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&file->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

std::unique_ptr<EpubContainer> EpubContainer::Create(const Text& path) {
  // The pages wait beside the book rather than in the system's temporary folder, which may be
  // memory itself.
  std::FILE* pages = OpenScratchFile(path);
  if (pages == nullptr) return nullptr;
  // libzip writes under a temporary name of its own too; a run killed meanwhile leaves both names
  // to the next run's clearing.
  const Text pending = PendingNameFor(path);
  int error = 0;
  // ZIP_EXCL makes the open fail if something already lies at the pending name.
  zip* archive = zip_open(LibraryPath(pending).c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (archive == nullptr) {
    std::fclose(pages);
    return nullptr;
  }
  std::unique_ptr<EpubContainer> container(
      new EpubContainer(archive, pages, NativePath(pending), NativePath(path)));
  zip_source_t* mimeType =
      zip_source_buffer(archive, kMimeType, std::char_traits<char>::length(kMimeType), 0);
  // The mimetype entry must be the first entry and stored uncompressed, hence false.
  if (mimeType == nullptr || !container->Added("mimetype", mimeType, false)) return nullptr;
  return container;
}

EpubContainer::~EpubContainer() {
  // After a successful Close archive_ is null. Otherwise zip_discard drops the entries without
  // writing the book.
  if (archive_ != nullptr) zip_discard(archive_);
  std::fclose(pages_);
}

bool EpubContainer::AddDocument(const std::string& name, std::string_view bytes) {
  if (!BeginDocument()) return false;
  AppendToDocument(bytes);
  return EndDocument(name);
}

bool EpubContainer::BeginDocument() {
  if (std::fseek(pages_, 0, SEEK_END) != 0) return false;
  // If ftell gives -1, BeginDocument fails, and EndDocument fails too because documentStart_ stays
  // negative.
  documentStart_ = std::ftell(pages_);
  documentFailed_ = false;
  return documentStart_ >= 0;
}

void EpubContainer::AppendToDocument(std::string_view bytes) {
  // Once set, the flag stays set, and the short-circuit skips any further writes.
  documentFailed_ = documentFailed_ || std::fwrite(bytes.data(), 1, bytes.size(), pages_) != bytes.size();
}

bool EpubContainer::EndDocument(const std::string& name) {
  const long end = std::ftell(pages_);
  if (documentStart_ < 0 || documentFailed_ || end < documentStart_) return false;
  const auto offset = static_cast<zip_uint64_t>(documentStart_);
  // The start is reset so that a second EndDocument without a new BeginDocument fails.
  documentStart_ = -1;
  // The length is the end minus the start: a document begun at 4096 and ended at 6144 becomes a
  // 2048-byte piece.
  auto* piece = new PagePiece{pages_, offset, static_cast<zip_uint64_t>(end) - offset};
  zip_error_init(&piece->error);
  zip_source_t* source = zip_source_function(archive_, ReadPiece, piece);
  if (source == nullptr) {
    delete piece;
    return false;
  }
  return Added(name, source, true);
}

bool EpubContainer::AddFile(const std::string& name, const Text& path, uint64_t size) {
  auto* file = new ArchiveFile{path, size, nullptr};
  zip_error_init(&file->error);
  zip_source_t* source = zip_source_function(archive_, ReadArchiveFile, file);
  if (source == nullptr) {
    delete file;
    return false;
  }
  return Added(name, source, false);
}

bool EpubContainer::Added(const std::string& name, zip_source_t* source, bool compressed) {
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, 0);
  if (index < 0) {
    // When zip_file_add fails it has not taken the source, so the source is freed here. That runs
    // its FREE command, which deletes the state.
    zip_source_free(source);
    return false;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  // Compression is set per entry after it is added. A failure here returns false, but the entry is
  // left in the archive.
  return zip_set_file_compression(archive_, entry, compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
}

bool EpubContainer::Close() {
  // Buffered page writes are flushed first, so a write error shows here before libzip reads the
  // pieces.
  if (std::fflush(pages_) != 0) return false;
  // This is where libzip reads every source, so a changed archive file fails here.
  if (zip_close(archive_) != 0) return false;
  archive_ = nullptr;
  std::error_code error;
  // The rename replaces any earlier book. If it fails, the pending file is removed, so nothing is
  // left at either name.
  std::filesystem::rename(pendingPath_, finalPath_, error);
  if (!error) return true;
  std::filesystem::remove(pendingPath_, error);
  return false;
}

}  // namespace plimo
