/*
 * Builds archive paths from the backup folder, a backslash, and either a Cp949 root name or a
 * numbered list page name.
 */
#include "blog/archive_layout.hpp"

#include "platform/codepage.hpp"

namespace plimo {

Text ArchivePath(const Text& backupDir, const char* name) {
  return backupDir + "\\" + Cp949(name);
}

Text ListPagePath(const Text& backupDir, int page) {
  return backupDir + "\\" + FormatText(kListPageNameFormat, page);
}

}  // namespace plimo
