#include "job/index_steps.hpp"

#include <optional>

#include "archiver/error_log.hpp"
#include "blog/archive_layout.hpp"
#include "index/index_page.hpp"
#include "net/fetch_page.hpp"
#include "net/service.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// A root chosen as the folder leaves a doubled separator in the path; a person sees it once, and
// with this system's separators.
Text CompletedStatus(const Text& backupDir, int filesMissing) {
  const Text status = Format(Cp949("백업완료 (%s)"), DisplayPath(backupDir));
  return filesMissing > 0 ? status + " " + MissingFilesSentence(filesMissing) : status;
}

}  // namespace

WriteResult StartIndexPage(BackupRun& run) {
  const auto homePage = FetchPage(run.session, HomePageUrl(run.blogId), run.settings, run.stop.Token());
  const std::optional<Text> title = homePage ? FindBlogTitle(homePage->text) : std::nullopt;
  // The service could not give its home page this time: the head of an earlier run stands in.
  if (!title) return KeepEarlierIndexHead(run.archiveFolder, run.vars.blogTitle);
  run.vars.blogTitle = *title;
  return WriteIndexHead(run.archiveFolder, *title);
}

Text MissingFilesSentence(int count) {
  return Format(Cp949("파일 %d개를 저장하지 못했습니다. %s에서 목록을 확인한 뒤 다시 백업하세요."), count,
                Cp949(kErrorLogName));
}

WriteResult CloseIndexPage(BackupRun& run) {
  run.view.SetStatusText(CompletedStatus(run.archiveFolder, run.filesMissing));
  const WriteResult pageAfterLast = WritePageAfterLast(run.archiveFolder, run.vars.listPage);
  const WriteResult statistics = AppendStatistics(run.archiveFolder, run.vars);
  const WriteResult errorLog = KeepOnlyFilesStillMissing(run.archiveFolder, run.errorLogAtStart);
  if (!pageAfterLast) return pageAfterLast;
  return statistics ? errorLog : statistics;
}

}  // namespace plimo
