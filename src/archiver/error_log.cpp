#include "archiver/error_log.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "blog/archive_layout.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "text/characters.hpp"

namespace plimo {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kNotDownloaded = "파일을 다운로드하지 못했습니다. ";
constexpr const char* kLinkedAs = "으로 링크되었습니다.";

Text ErrorLogPath(const Text& backupDir) {
  return ArchivePath(backupDir, kErrorLogName);
}

std::vector<Text> LinesOf(const Text& text) {
  std::vector<Text> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(kLineEnd, at);
    if (end == Text::npos) end = text.size();
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The file a line of the log names, as the line shows it; nothing for a line of another form.
std::optional<Text> LinkedPathOf(const Text& line) {
  const Text notDownloaded = Cp949(kNotDownloaded);
  const Text linkedAs = Cp949(kLinkedAs);
  const int at = Find(line, notDownloaded);
  if (at < 0 || !line.ends_with(linkedAs)) return std::nullopt;
  const size_t from = static_cast<size_t>(at) + notDownloaded.size();
  if (from + linkedAs.size() > line.size()) return std::nullopt;
  return line.substr(from, line.size() - linkedAs.size() - from);
}

// A second byte that completes a two-byte character of the code page; no control byte is one.
bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) || (byte >= 0x81 && byte <= 0xFE);
}

bool ActsOnATerminal(unsigned char byte) {
  return byte < 0x20 || byte >= 0x7F;
}

void AppendEscaped(Text& logged, unsigned char byte) {
  char escape[4];
  std::snprintf(escape, sizeof escape, "%%%02X", byte);
  logged += escape;
}

}  // namespace

Text LoggedUrl(const Text& url) {
  Text logged;
  for (size_t at = 0; at < url.size();) {
    const auto byte = static_cast<unsigned char>(url[at]);
    if (IsLeadByte(byte) && at + 1 < url.size() && IsTrailByte(static_cast<unsigned char>(url[at + 1]))) {
      logged.append(url, at, 2);
      at += 2;
      continue;
    }
    if (ActsOnATerminal(byte))
      AppendEscaped(logged, byte);
    else
      logged += static_cast<char>(byte);
    ++at;
  }
  return logged;
}

void LogMissingFile(const Text& backupDir, const Text& url, const Text& localPath) {
  if (backupDir.empty()) return;
  const Text line =
      LoggedUrl(url) + Cp949(kNotDownloaded) + DisplayPath(localPath) + Cp949(kLinkedAs) + kLineEnd;
  // A log that cannot be written has nowhere to say so; the run's own figures still count the file.
  static_cast<void>(WriteTextFile(ErrorLogPath(backupDir), line, WriteMode::Append));
}

uint64_t ErrorLogLength(const Text& backupDir) {
  const std::optional<Text> log = ReadWholeFile(ErrorLogPath(backupDir));
  return log ? log->size() : 0;
}

WriteResult KeepOnlyFilesStillMissing(const Text& backupDir, uint64_t earlierLength) {
  const Text path = ErrorLogPath(backupDir);
  const std::optional<Text> log = ReadWholeFile(path);
  if (!log) return {};
  const size_t thisRunFrom = static_cast<size_t>(std::min<uint64_t>(earlierLength, log->size()));
  std::vector<Text> kept;
  std::set<Text> seen;
  const auto keep = [&](const Text& line) {
    if (seen.insert(line).second) kept.push_back(line);
  };
  // A file an earlier run could not get and this one did (or found there) is no longer missing;
  // a line of another form is kept, since nothing tells that its file arrived.
  for (const Text& line : LinesOf(log->substr(0, thisRunFrom))) {
    const std::optional<Text> linked = LinkedPathOf(line);
    if (!linked || !FileExists(*linked)) keep(line);
  }
  for (const Text& line : LinesOf(log->substr(thisRunFrom))) keep(line);

  if (kept.empty()) {
    RemoveFile(path);
    return WriteResultOf(!FileExists(path), path);
  }
  Text whole;
  for (const Text& line : kept) whole += line + kLineEnd;
  if (whole == *log) return {};
  return WriteTextFile(path, whole, WriteMode::Create);
}

}  // namespace plimo
