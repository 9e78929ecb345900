// Downloading one file into the archive: skip if present, bounded wait for the answer,
// per-file progress, the pause that spares the service, and the error log.
#pragma once

#include "archiver/backup_run.hpp"
#include "net/file_transfer.hpp"
#include "text/text.hpp"

namespace plimo {

enum class Pause { AfterDownload, Skip };

// url and localPath are Text as the page gives them (localPath with backslashes). Uses the run's
// session, stop, archive folder (for the error log) and settings; reports through its view.
// Every file that does not arrive, whatever the reason, gets its line in the error log. A file
// already on disk is Complete; an address no request can be made of is NoRequest, and a stop before
// the transfer began StoppedBeforeAnswer.
[[nodiscard]] TransferEnd DownloadFile(const BackupRun& run, const Text& url, const Text& localPath,
                                       Pause pause);

}  // namespace plimo
