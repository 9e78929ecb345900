#include "archiver/download_file.hpp"

#include <optional>
#include <thread>

#include "archiver/error_log.hpp"
#include "net/file_transfer.hpp"
#include "net/request_url.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// A page may give a host and path without the scheme; such a URL is taken to be http.
std::optional<Text> SplitDownloadUrl(const Text& url) {
  if (std::optional<Text> requestUrl = RequestUrl(url)) return requestUrl;
  return RequestUrl("http://" + url);
}

}  // namespace

TransferEnd DownloadFile(const BackupRun& run, const Text& url, const Text& localPath, Pause pause) {
  RunView& view = run.view;
  // Media are never fetched twice: what is on disk stays, whatever it holds.
  if (FileExists(localPath)) return TransferEnd::Complete;
  // After a stop the page is written without the files it has not got yet; the log keeps them.
  if (run.stop.Requested()) {
    LogMissingFile(run.archiveFolder, url, localPath);
    return TransferEnd::StoppedBeforeAnswer;
  }

  // The bar is emptied before the new address shows, so it never stands beside the last file's 100 %.
  view.SetFilePercent(0);
  view.ShowFileProgress(true);
  view.SetStatusText(Cp949("접속중: ") + url);

  const std::optional<Text> requestUrl = SplitDownloadUrl(url);
  if (!requestUrl) {
    LogMissingFile(run.archiveFolder, url, localPath);
    return TransferEnd::NoRequest;
  }

  const TransferProgress progress{
      .requesting = [&] { view.SetStatusText(Cp949("요청: ") + url); },
      .receiving = [&] { view.SetStatusText(Cp949("다운로드중: ") + url); },
      .piecePercent = [&](int percent) { view.SetFilePercent(percent); },
  };
  const TransferEnd end =
      TransferFile(run.session, *requestUrl, localPath, run.settings, run.stop.Token(), progress);

  // A silent server, and what the service sent that could not be kept whatever it would have
  // been, are worth telling apart from a plain refusal.
  if (end == TransferEnd::NoAnswer || end == TransferEnd::TooLarge || end == TransferEnd::Overdue ||
      end == TransferEnd::Refused) {
    view.SetStatusText(Cp949("실패: ") + url);
    view.ReportProgress({.step = RunStep::FileNotSaved});
  }
  if (end == TransferEnd::NoAnswer) std::this_thread::sleep_for(run.settings.pauseAfterTimeout);
  if (end != TransferEnd::Complete) LogMissingFile(run.archiveFolder, url, localPath);
  if (end == TransferEnd::Complete && pause == Pause::AfterDownload) {
    // Spares the service between the many images of a list page.
    view.SetStatusText(Cp949("서버 부하 최소화중..."));
    std::this_thread::sleep_for(run.settings.pauseAfterDownload);
  }
  return end;
}

}  // namespace plimo
