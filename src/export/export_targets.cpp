/*
 * Holds the fixed table of export targets and looks each up by the name a person asks for. Each
 * entry pairs that name with what it writes, a Korean description and the function that makes its
 * writer.
 */
#include "export/export_targets.hpp"

#include "blog/archive_layout.hpp"
#include "export/hugo_site.hpp"
#include "export/wordpress_file.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

// Adapts MakeHugoSite to the ExportOptions signature the table needs; baseUrl is not passed on.
std::unique_ptr<ExportWriter> MakeHugoSiteOf(const ExportOptions& options) {
  return MakeHugoSite(options.outFolder, options.archiveFolder);
}

constexpr ExportTarget kTargets[] = {
    {"wordpress", kWordPressFileName, "WordPress 가져오기 파일, WXR 1.2", MakeWordPressFile},
    {"hugo", kHugoSiteFolder, "Hugo 정적 사이트: 이 폴더에서 hugo를 실행하면 public 폴더에 사이트가 생깁니다",
     MakeHugoSiteOf},
};

}  // namespace

const ExportTarget* FindExportTarget(std::string_view name) {
  for (const ExportTarget& target : kTargets)
    if (name == target.name) return &target;
  return nullptr;
}

std::string ExportTargetNames() {
  std::string names;
  for (const ExportTarget& target : kTargets) names += (names.empty() ? "" : "|") + std::string(target.name);
  return names;
}

Text DefaultExportFolder(const Text& archiveRoot) {
  return ArchivePath(archiveRoot, kExportFolderName);
}

}  // namespace plimo
