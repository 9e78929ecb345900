// One backup run, from the blog check to the final message, as one call on the calling thread.
#pragma once

#include <stop_token>

#include "job/backup_request.hpp"
#include "job/job_view.hpp"
#include "job/run_outcome.hpp"
#include "net/internet_session.hpp"

namespace plimo {

// The request is one that the Backup command has completed: the login is made and the archive
// folders stand. A stop lets the page being written finish; the outcome then says Stopped.
[[nodiscard]] RunOutcome RunBackup(const BackupRequest& request, InternetSession& session, JobView& view,
                                   std::stop_token stop);

}  // namespace plimo
