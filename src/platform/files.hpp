// The file layer: paths are Text with backslash separators inside the program and become
// UTF-8 paths with '/' only here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/expected.hpp"
#include "text/text.hpp"

namespace plimo {

// A program path (code page 949, '\' separators) as a path of this system. Bytes that are not
// valid code page 949 are kept as %XX so that no two program paths meet on one file by accident.
std::filesystem::path NativePath(const Text& path);

// A folder chosen by a person (UTF-8, '/' separators) as a program path; nothing when code
// page 949 cannot hold its name.
std::optional<Text> ProgramPath(const std::string& utf8Folder);

// A program path as a person on this system knows it: '/' separators, a doubled one (left by a
// chosen root folder) shown once.
Text DisplayPath(const Text& path);

// A lone LF becomes CR LF; CR LF and lone CR stay as they are.
Text WithCrlfLineEnds(const Text& text);

enum class WriteMode { Create, Append };

// The file that could not be written whole.
struct WriteFailure {
  Text path;
};
// Nothing when the file was written, the file that was not when it was not.
using WriteResult = Expected<void, WriteFailure>;

inline WriteResult WriteResultOf(bool written, const Text& path) {
  if (written) return {};
  return Unexpected(WriteFailure{path});
}

// Writes text with the CR LF rule. Create replaces the file whole through a temporary name, so
// that the old or the new file is there, never a half-written one; Append adds at the end and
// creates a missing file. Neither ever writes through a symbolic link or into anything but a
// regular file, and neither waits on a FIFO.
WriteResult WriteTextFile(const Text& path, const Text& text, WriteMode mode);

// The whole file; nothing when it cannot be read or is no regular file of its own (a symbolic
// link, a FIFO, a device).
[[nodiscard]] std::optional<Text> ReadWholeFile(const Text& path);

// A regular file of its own, read piece by piece: the open never follows a symbolic link (nor a
// reparse point on Windows) and never waits, and a FIFO, a device or a folder is refused.
class RegularFileReader {
 public:
  [[nodiscard]] static std::unique_ptr<RegularFileReader> Open(const Text& path);
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // Up to count bytes, 0 at the end; nothing when the reading failed.
  [[nodiscard]] std::optional<size_t> Read(void* bytes, size_t count);
  uint64_t size() const { return size_; }

 private:
  RegularFileReader(intptr_t handle, uint64_t size) : handle_(handle), size_(size) {}
  intptr_t handle_;  // the system's descriptor or handle
  uint64_t size_;
};

// What stands at path itself, a symbolic link not followed.
enum class EntryKind { Missing, RegularFile, Folder, Other };
EntryKind KindOf(const Text& path);

// Creates one folder; true when the folder exists afterwards (also when it was already there).
[[nodiscard]] bool CreateFolder(const Text& path);

// The bytes that an unprivileged writer may still put on the disk that holds path's folder;
// nothing when that cannot be told.
[[nodiscard]] std::optional<uint64_t> FreeSpaceBeside(const Text& path);

// A regular file of its own at path: a symbolic link (a reparse point on Windows) is not followed,
// so a link to a file is none, and neither is a FIFO.
bool FileExists(const Text& path);
bool FolderExists(const Text& path);

// The entries of folder itself (not below it) that are neither a regular file nor a folder of their
// own: symbolic links (reparse points on Windows), FIFOs, devices, sockets. Their program paths,
// in the order the system lists them; none when the folder cannot be read.
std::vector<Text> LinksAndSpecialFilesIn(const Text& folder);

// Removes one file; nothing happens when it is not there.
void RemoveFile(const Text& path);

// Removes each of folders (listed parents before children) that is empty, children first.
void RemoveFoldersLeftEmpty(const std::vector<Text>& folders);

// Removes the temporary files that a killed process left in folder (not below it): those whose
// writer is gone. Files of a process still running are left alone.
void RemoveAbandonedPendingFiles(const Text& folder);

// A temporary name beside path for a file that a library writes on its own and the caller renames
// to path once it is whole. What a killed writer left under it, also with the suffix the library
// adds for a file of its own, RemoveAbandonedPendingFiles clears away.
Text PendingNameFor(const Text& path);

// A file of the writer's own beside path, written and read back through the stream: created new
// under a pending name, so never through a link, and gone once it is closed, even when the writer
// is killed. Nothing when it cannot be made.
[[nodiscard]] std::FILE* OpenScratchFile(const Text& besidePath);

// A file that is written under a temporary name beside its final one and takes the final name
// only on Commit; dropped uncommitted, it leaves nothing behind.
class PendingFile {
 public:
  [[nodiscard]] static std::unique_ptr<PendingFile> Create(const Text& path);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  [[nodiscard]] bool Write(const void* bytes, size_t count);
  // Closes and renames into place; false (and nothing left behind) when that fails.
  [[nodiscard]] bool Commit();
  // The program path the file takes on Commit.
  const Text& Path() const { return path_; }

 private:
  PendingFile(Text path, std::filesystem::path finalPath, std::filesystem::path temporaryPath,
              std::FILE* file);
  void Discard();

  Text path_;
  std::filesystem::path finalPath_;
  std::filesystem::path temporaryPath_;
  std::FILE* file_;
};

// Writes text as WithCrlfLineEnds has it, without a converted copy of a page of many megabytes.
[[nodiscard]] bool WriteWithCrlfLineEnds(PendingFile& file, const Text& text);

}  // namespace plimo
