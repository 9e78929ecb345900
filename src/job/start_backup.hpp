// The Backup command: checks the input, logs in, makes the archive folders, writes the
// stylesheet and starts the run on its own thread. Runs on the front end's thread and does not wait
// for the run.
#pragma once

#include "job/backup_request.hpp"
#include "job/job_view.hpp"
#include "job/running_backup.hpp"
#include "net/internet_session.hpp"

namespace plimo {

enum class StartResult {
  Started,
  InputMissing,        // the ID or the password is empty; the view was told which
  Cancelled,           // the name or the folder was not given; nothing was said or sent
  LoginFailed,         // the view was told
  ServiceUnreachable,  // the login got no answer or the service's error; the view was told
  FolderRefused,       // the folder's name cannot be held in the archive's code page; the view was told
  FolderNotCreated,    // the archive folder does not exist after the attempt, or holds a planted link
                       // or FIFO; the view was told
};

// Completes the request (the overseas name, the archive folder, the folders made) and, on Started,
// starts it in run.
StartResult OnStartBackup(BackupRequest& request, InternetSession& session, JobView& view,
                          RunningBackup& run);

}  // namespace plimo
