// Downloading one file into the archive: skip if present, bounded wait for the answer,
// per-file progress, the pause that spares the service, and the error log.
#pragma once

#include "archiver/backup_run.hpp"
#include "text/text.hpp"

namespace plimo {

enum DownloadResult : int {
  kDownloadOk = 0,
  kDownloadBadUrlOrStopped = -1,
  kDownloadNoConnection = -2,
  kDownloadNoRequest = -3,
  kDownloadNoStatus = -5,
  kDownloadBadStatus = -7,
  kDownloadCannotCreate = -8,
  kDownloadReadFailedOrStopped = -9,
  kDownloadCannotWrite = -10,
  kDownloadTooLarge = -11,
  kDownloadOverdue = -12,
  kDownloadRefused = -13,
  kDownloadNoAnswer = -100,
};

enum class Pause { AfterDownload, Skip };

// url and localPath are Text as the page gives them (localPath with backslashes). Uses the run's
// session, stop, archive folder (for the error log) and settings; reports through its view.
// Every file that does not arrive, whatever the reason, gets its line in the error log.
int DownloadFile(const BackupRun& run, const Text& url, const Text& localPath, Pause pause);

}  // namespace plimo
