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

void StartIndexPage(BackupRun& run) {
  const std::optional<Text> title =
      FindBlogTitle(FetchPage(run.session, HomePageUrl(run.blogId), run.settings, nullptr, &run.stop.Flag()));
  // The service could not give its home page this time: the head of an earlier run stands in.
  const bool written = title ? WriteIndexHead(run.archiveFolder, *title)
                             : KeepEarlierIndexHead(run.archiveFolder, run.vars.blogTitle);
  if (title) run.vars.blogTitle = *title;
  if (!written) run.writeFailed = true;
}

Text MissingFilesSentence(int count) {
  return Format(Cp949("파일 %d개를 저장하지 못했습니다. %s에서 목록을 확인한 뒤 다시 백업하세요."), count,
                Cp949(kErrorLogName));
}

void CloseIndexPage(BackupRun& run) {
  run.view.SetStatusText(CompletedStatus(run.archiveFolder, run.filesMissing));
  if (!WritePageAfterLast(run.archiveFolder, run.vars.listPage)) run.writeFailed = true;
  if (!AppendStatistics(run.archiveFolder, run.vars)) run.writeFailed = true;
  if (!KeepOnlyFilesStillMissing(run.archiveFolder, run.errorLogAtStart)) run.writeFailed = true;
}

}  // namespace plimo
