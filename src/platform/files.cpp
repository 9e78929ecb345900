/*
 * Carries program paths onto POSIX files: each path becomes UTF-8 with '/' before any call, and
 * every open to read or append goes through a check that refuses links, FIFOs and devices.
 * Whole-file writes go to a name holding the process id and a counter, which Commit renames into
 * place. A later run removes such names whose writer process is gone. Failures come back as false,
 * nothing or a WriteFailure.
 */
#include "platform/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/codepage.hpp"
#include "platform/program_paths.hpp"
#include "platform/pending_name.hpp"

namespace plimo {
namespace {

// The process id and a per-process counter keep writers beside the same final name from sharing a
// temporary.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& finalPath) {
  std::filesystem::path temporary = finalPath;
  temporary += PendingSuffix(::getpid());
  return temporary;
}

// The writer's process id of a temporary name.
std::optional<pid_t> WriterOf(const std::string& name) {
  // rfind takes the last mark, so a final name that itself holds the mark is still read by its
  // suffix.
  const size_t mark = name.rfind(kPendingMark);
  if (mark == std::string::npos) return std::nullopt;
  const std::optional<unsigned long> pid =
      PendingWriter(std::string_view(name).substr(mark + kPendingMark.size()));
  if (!pid || *pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

// A descriptor of the file at path itself: a symbolic link there fails the open, and a FIFO does
// not hold it up; anything but a regular file is closed again and refused.
int OpenRegularFile(const Text& path, int flags) {
  // The mode 0666, filtered by the umask, counts only when O_CREAT makes the file.
  const int descriptor = ::open(NativePath(path).c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

bool WriteAll(int descriptor, const Text& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    // An interrupted write is retried; a count of zero fails like an error, since retrying it
    // could loop forever.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<size_t>(count);
  }
  return true;
}

bool IsGone(pid_t pid) {
  // Signal 0 only probes: ESRCH means no such process, whereas EPERM means one exists that may not
  // be signalled, so it counts as alive. The own process is never gone.
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::filesystem::path NativePath(const Text& path) {
  Text slashed = path;
  for (char& byte : slashed)
    if (byte == '\\') byte = '/';
  // A path that is not valid code page 949 is escaped whole, ASCII kept, so a stray 0xFF byte
  // becomes "%FF".
  std::optional<std::string> utf8 = Cp949ToUtf8(slashed);
  return std::filesystem::path(utf8 ? *utf8 : EscapeInvalidBytes(slashed));
}

Text DisplayPath(const Text& path) {
  Text shown;
  for (char byte : path) {
    if (byte == '\\') byte = '/';
    // A separator right after another is dropped, so "/music/" joined with "\a" shows as
    // "/music/a".
    if (byte == '/' && !shown.empty() && shown.back() == '/') continue;
    shown += byte;
  }
  return shown;
}

WriteResult WriteTextFile(const Text& path, const Text& text, WriteMode mode) {
  const Text bytes = WithCrlfLineEnds(text);
  if (mode == WriteMode::Create) {
    std::unique_ptr<PendingFile> file = PendingFile::Create(path);
    // On any failure the file stays uncommitted, and dropping the PendingFile removes its
    // temporary.
    return WriteResultOf(file && file->Write(bytes.data(), bytes.size()) && file->Commit(), path);
  }
  const int descriptor = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT);
  if (descriptor < 0) return Unexpected(WriteFailure{path});
  const bool written = WriteAll(descriptor, bytes);
  // close runs even when writing failed, so the descriptor is never leaked, and its result counts,
  // since a write error may only show there.
  return WriteResultOf(::close(descriptor) == 0 && written, path);
}

std::optional<Text> ReadWholeFile(const Text& path) {
  const int descriptor = OpenRegularFile(path, O_RDONLY);
  if (descriptor < 0) return std::nullopt;
  Text bytes;
  char buffer[65536];
  ssize_t count = 0;
  // Reads until read gives 0; EINTR retries, and any other error stops the loop with count
  // negative, which the check after close turns into nothing.
  while ((count = ::read(descriptor, buffer, sizeof buffer)) != 0) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    bytes.append(buffer, static_cast<size_t>(count));
  }
  ::close(descriptor);
  if (count < 0) return std::nullopt;
  return bytes;
}

std::unique_ptr<RegularFileReader> RegularFileReader::Open(const Text& path) {
  const int descriptor = OpenRegularFile(path, O_RDONLY);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  // The size comes from the open descriptor, not the path, so it belongs to the very file that
  // will be read.
  if (::fstat(descriptor, &status) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<RegularFileReader>(
      new RegularFileReader(descriptor, static_cast<uint64_t>(status.st_size)));
}

RegularFileReader::~RegularFileReader() {
  ::close(static_cast<int>(handle_));
}

std::optional<size_t> RegularFileReader::Read(void* bytes, size_t count) {
  for (;;) {
    const ssize_t read = ::read(static_cast<int>(handle_), bytes, count);
    if (read >= 0) return static_cast<size_t>(read);
    if (errno != EINTR) return std::nullopt;
  }
}

EntryKind KindOf(const Text& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(NativePath(path), error);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
      return EntryKind::Missing;
    case std::filesystem::file_type::regular:
      return EntryKind::RegularFile;
    case std::filesystem::file_type::directory:
      return EntryKind::Folder;
    default:
      // Links, FIFOs, sockets and devices are Other, but a status that could not be read gives
      // Missing.
      return error ? EntryKind::Missing : EntryKind::Other;
  }
}

bool CreateFolder(const Text& path) {
  std::error_code error;
  const std::filesystem::path native = NativePath(path);
  std::filesystem::create_directory(native, error);
  // Judged by is_directory afterwards, so a folder that was already there, or that another thread
  // made first, counts as made.
  return std::filesystem::is_directory(native, error);
}

std::optional<uint64_t> FreeSpaceBeside(const Text& path) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(NativePath(path).parent_path(), error);
  if (error) return std::nullopt;
  return space.available;
}

bool FileExists(const Text& path) {
  return KindOf(path) == EntryKind::RegularFile;
}

bool FolderExists(const Text& path) {
  std::error_code error;
  return std::filesystem::is_directory(NativePath(path), error);
}

std::vector<Text> LinksAndSpecialFilesIn(const Text& folder) {
  std::vector<Text> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::file_type type = entry->symlink_status(error).type();
    if (error || type == std::filesystem::file_type::regular || type == std::filesystem::file_type::directory)
      continue;
    const std::string name = entry->path().filename().string();
    found.push_back(folder + "\\" + Utf8ToCp949(name).value_or(EscapeInvalidBytes(name)));
  }
  return found;
}

void RemoveFile(const Text& path) {
  std::error_code error;
  std::filesystem::remove(NativePath(path), error);
}

void RemoveFoldersLeftEmpty(const std::vector<Text>& folders) {
  std::error_code error;
  // Walks backwards so that children, listed after their parents, go first and may leave their
  // parent empty.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const std::filesystem::path native = NativePath(*folder);
    if (std::filesystem::is_empty(native, error) && !error) std::filesystem::remove(native, error);
  }
}

void RemoveAbandonedPendingFiles(const Text& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), error)) {
    const std::optional<pid_t> writer = WriterOf(entry.path().filename().string());
    // The name is tested first; the regular-file test keeps a folder or link named like a pending
    // file.
    if (writer && IsGone(*writer) && entry.is_regular_file(error))
      std::filesystem::remove(entry.path(), error);
  }
}

Text PendingNameFor(const Text& path) {
  return path + PendingSuffix(::getpid());
}

std::FILE* OpenScratchFile(const Text& besidePath) {
  const std::filesystem::path path = NativePath(PendingNameFor(besidePath));
  // O_EXCL with O_CREAT refuses any existing entry, a link included, and 0600 keeps the file to
  // its owner.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return nullptr;
  ::unlink(path.c_str());
  std::FILE* file = ::fdopen(descriptor, "w+b");
  if (!file) ::close(descriptor);
  return file;
}

std::unique_ptr<PendingFile> PendingFile::Create(const Text& path) {
  std::filesystem::path finalPath = NativePath(path);
  std::filesystem::path temporaryPath = TemporaryPathFor(finalPath);
  // With "x" fopen fails when the temporary name already exists, so no two writers share it.
  std::FILE* file = std::fopen(temporaryPath.c_str(), "wbx");
  if (!file) return nullptr;
  return std::unique_ptr<PendingFile>(
      new PendingFile(path, std::move(finalPath), std::move(temporaryPath), file));
}

bool PendingFile::Commit() {
  if (!file_) return false;
  // No fsync: the rename already keeps a killed process from leaving a torn file, and a sync per
  // media file would cost more than the downloads it protects.
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  std::error_code error;
  // The rename replaces the final file in one step, so a reader finds the old file or the new one.
  if (flushed && closed) std::filesystem::rename(temporaryPath_, finalPath_, error);
  if (!flushed || !closed || error) {
    // On any failure the temporary is removed, and the old final file is left as it was.
    std::filesystem::remove(temporaryPath_, error);
    return false;
  }
  return true;
}

void PendingFile::Discard() {
  // After Commit or an earlier Discard file_ is null, so the destructor does nothing more.
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code error;
  std::filesystem::remove(temporaryPath_, error);
}

}  // namespace plimo
