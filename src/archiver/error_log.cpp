#include "archiver/error_log.hpp"

#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {

void LogMissingFile(const Text& backupDir, const Text& url, const Text& localPath) {
  if (backupDir.empty()) return;
  const Text line = url + Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(localPath) +
                    Cp949("으로 링크되었습니다.") + "\r\n";
  WriteTextFile(backupDir + "\\" + Cp949("에러정보.txt"), line, WriteMode::Append);
}

}  // namespace plimo
