#include "archiver/error_log.hpp"

#include <cstdio>

#include "blog/archive_layout.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "text/characters.hpp"

namespace plimo {
namespace {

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
  const Text line = LoggedUrl(url) + Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(localPath) +
                    Cp949("으로 링크되었습니다.") + "\r\n";
  WriteTextFile(ArchivePath(backupDir, kErrorLogName), line, WriteMode::Append);
}

}  // namespace plimo
