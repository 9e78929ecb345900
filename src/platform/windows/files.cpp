#include "platform/files.hpp"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/program_paths.hpp"
#include "platform/pending_name.hpp"
#include "platform/windows/wide_text.hpp"

namespace plimo {
namespace {

// Past MAX_PATH characters the API finds a file only by the extended form, which it takes as it
// stands: so the path is made whole first. Shorter paths stay as they are, with room left for the
// suffix of a pending file's temporary name.
constexpr size_t kLongestPlainPath = 200;

std::wstring ExtendedForm(const std::wstring& path) {
  if (path.size() < kLongestPlainPath || path.starts_with(L"\\\\?\\")) return path;
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A program path as the wide-character API takes it. The system's own code page plays no part, so
// Korean names work on a Windows of any language.
std::wstring WidePath(const Text& path) {
  if (std::optional<std::wstring> wide = WideFromCp949(path)) return ExtendedForm(*wide);
  const std::string escaped = EscapeInvalidBytes(path);
  return ExtendedForm(std::wstring(escaped.begin(), escaped.end()));
}

DWORD AttributesOf(const Text& path) {
  return ::GetFileAttributesW(WidePath(path).c_str());
}

// A handle opened with FILE_FLAG_OPEN_REPARSE_POINT is the entry at the path itself: a link there
// is not followed but has to be refused here, as must anything but a file of its own on a disk.
bool IsOwnDiskFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &information) &&
         !(information.dwFileAttributes &
           (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool WriteAll(HANDLE file, const Text& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 30));
    DWORD count = 0;
    if (!::WriteFile(file, bytes.data() + written, piece, &count, nullptr) || count == 0) return false;
    written += count;
  }
  return true;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& finalPath) {
  const std::string suffix = PendingSuffix(::GetCurrentProcessId());
  std::filesystem::path temporary = finalPath;
  temporary += std::wstring(suffix.begin(), suffix.end());
  return temporary;
}

// The writer's process id of a temporary name.
std::optional<DWORD> WriterOf(std::wstring_view name) {
  const std::wstring mark(kPendingMark.begin(), kPendingMark.end());
  const size_t at = name.rfind(mark);
  if (at == std::wstring_view::npos) return std::nullopt;
  std::string tail;
  for (wchar_t unit : name.substr(at + kPendingMark.size())) {
    if (unit > 0x7F) return std::nullopt;
    tail += static_cast<char>(unit);
  }
  const std::optional<unsigned long> pid = PendingWriter(tail);
  if (!pid || *pid > 0xFFFFFFFFul) return std::nullopt;
  return static_cast<DWORD>(*pid);
}

// An id that names no process, or one that has ended while someone still holds a handle of it.
// Windows gives ids out again soon, so a leftover may look alive for a while and stays: the safe side.
bool IsGone(DWORD pid) {
  if (pid == ::GetCurrentProcessId()) return false;
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
  if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

// A handle of the file at path itself: a reparse point there (a symbolic link, a junction) is opened
// as what it is and refused, as is anything but a file on a disk.
HANDLE OpenRegularFile(const Text& path) {
  const HANDLE file =
      ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  if (!IsOwnDiskFile(file)) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

}  // namespace

std::filesystem::path NativePath(const Text& path) {
  return std::filesystem::path(WidePath(path));
}

Text DisplayPath(const Text& path) {
  // The two backslashes that open a network path (\\server\share) stay; a doubled one further on
  // is left by a chosen drive root ("C:\") and shown once.
  Text shown;
  for (char byte : path) {
    if (byte == '/') byte = '\\';
    if (byte == '\\' && shown.size() > 1 && shown.back() == '\\') continue;
    shown += byte;
  }
  return shown;
}

WriteResult WriteTextFile(const Text& path, const Text& text, WriteMode mode) {
  const Text bytes = WithCrlfLineEnds(text);
  if (mode == WriteMode::Create) {
    std::unique_ptr<PendingFile> file = PendingFile::Create(path);
    return WriteResultOf(file && file->Write(bytes.data(), bytes.size()) && file->Commit(), path);
  }
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Unexpected(WriteFailure{path});
  const bool written = IsOwnDiskFile(file) && WriteAll(file, bytes);
  return WriteResultOf(::CloseHandle(file) && written, path);
}

std::optional<Text> ReadWholeFile(const Text& path) {
  const HANDLE file = OpenRegularFile(path);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  Text bytes;
  char buffer[65536];
  DWORD count = 0;
  bool failed = false;
  for (;;) {
    failed = !::ReadFile(file, buffer, sizeof buffer, &count, nullptr);
    if (failed || count == 0) break;
    bytes.append(buffer, count);
  }
  ::CloseHandle(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::unique_ptr<RegularFileReader> RegularFileReader::Open(const Text& path) {
  const HANDLE file = OpenRegularFile(path);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) {
    ::CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<RegularFileReader>(
      new RegularFileReader(reinterpret_cast<intptr_t>(file), static_cast<uint64_t>(size.QuadPart)));
}

RegularFileReader::~RegularFileReader() {
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<size_t> RegularFileReader::Read(void* bytes, size_t count) {
  DWORD read = 0;
  const DWORD piece = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), bytes, piece, &read, nullptr)) return std::nullopt;
  return read;
}

bool CreateFolder(const Text& path) {
  ::CreateDirectoryW(WidePath(path).c_str(), nullptr);
  return FolderExists(path);
}

bool FileExists(const Text& path) {
  return KindOf(path) == EntryKind::RegularFile;
}

bool FolderExists(const Text& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A reparse point (a symbolic link, a junction) is judged as what it is, never as its target.
EntryKind KindOf(const Text& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
  if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) return EntryKind::Other;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::RegularFile;
}

std::optional<uint64_t> FreeSpaceBeside(const Text& path) {
  const size_t separator = path.find_last_of('\\');
  const Text folder = separator == Text::npos ? Text(".") : path.substr(0, separator + 1);
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(WidePath(folder).c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

std::vector<Text> LinksAndSpecialFilesIn(const Text& folder) {
  std::vector<Text> found;
  const std::wstring wideFolder = WidePath(folder) + L"\\";
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileW((wideFolder + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) continue;
    const std::wstring_view name = entry.cFileName;
    std::string shown;
    for (wchar_t unit : name) shown += unit < 0x80 ? static_cast<char>(unit) : '?';
    found.push_back(folder + "\\" + Cp949FromWide(name).value_or(shown));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return found;
}

void RemoveFile(const Text& path) {
  ::DeleteFileW(WidePath(path).c_str());
}

// RemoveDirectoryW refuses a folder that is not empty, which is the test itself.
void RemoveFoldersLeftEmpty(const std::vector<Text>& folders) {
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
    ::RemoveDirectoryW(WidePath(*folder).c_str());
}

void RemoveAbandonedPendingFiles(const Text& folder) {
  const std::wstring wideFolder = WidePath(folder) + L"\\";
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileW((wideFolder + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::optional<DWORD> writer = WriterOf(entry.cFileName);
    if (writer && IsGone(*writer)) ::DeleteFileW((wideFolder + entry.cFileName).c_str());
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

Text PendingNameFor(const Text& path) {
  return path + PendingSuffix(::GetCurrentProcessId());
}

// The system removes the file when its last handle closes, which a killed process's do too.
std::FILE* OpenScratchFile(const Text& besidePath) {
  const std::wstring path = WidePath(PendingNameFor(besidePath));
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_RDWR);
  std::FILE* file = descriptor == -1 ? nullptr : ::_fdopen(descriptor, "w+b");
  if (!file) {
    if (descriptor == -1)
      ::CloseHandle(handle);
    else
      ::_close(descriptor);
  }
  return file;
}

std::unique_ptr<PendingFile> PendingFile::Create(const Text& path) {
  std::filesystem::path finalPath = NativePath(path);
  std::filesystem::path temporaryPath = TemporaryPathFor(finalPath);
  // CREATE_NEW never opens a file that is there already. The handle goes under a C stream so that
  // the many small writes of a download are buffered, as they are on Linux.
  const HANDLE handle = ::CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  std::FILE* file = descriptor == -1 ? nullptr : ::_fdopen(descriptor, "wb");
  if (!file) {
    if (descriptor == -1)
      ::CloseHandle(handle);
    else
      ::_close(descriptor);
    ::DeleteFileW(temporaryPath.c_str());
    return nullptr;
  }
  return std::unique_ptr<PendingFile>(
      new PendingFile(path, std::move(finalPath), std::move(temporaryPath), file));
}

bool PendingFile::Commit() {
  if (!file_) return false;
  // No flush to the disk: the rename already keeps a killed process from leaving a torn file.
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (flushed && closed &&
      ::MoveFileExW(temporaryPath_.c_str(), finalPath_.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  ::DeleteFileW(temporaryPath_.c_str());
  return false;
}

void PendingFile::Discard() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  ::DeleteFileW(temporaryPath_.c_str());
}

}  // namespace plimo
