/*
 * Runs one backup through the same start call a front end uses and times it from the start request
 * to the run's end.
 */
#include "support/bench_backup.hpp"

#include "job/running_backup.hpp"
#include "job/start_backup.hpp"
#include "net/internet_session.hpp"
#include "support/silent_view.hpp"

namespace plimo::bench {

TimedRun RunBackup(const BlogLogin& blog, const std::filesystem::path& folder, const RunSettings& settings) {
  // The session belongs to the program, which opens it long before anyone presses Backup.
  InternetSession session;
  BackupRequest request;
  request.blogId = blog.id;
  request.password = blog.password;
  request.bounds = settings;
  SilentView view(folder.string());
  RunningBackup running;

  // The clock starts before OnStartBackup, so start-up work is part of the wall time.
  const auto start = std::chrono::steady_clock::now();
  const StartResult started = OnStartBackup(request, session, view, running);
  // A run that did not start, or is not awaited, leaves end empty, while its wall time is still
  // recorded.
  const RunOutcome* outcome =
      started == StartResult::Started ? running.AwaitEnd(std::chrono::hours(1)) : nullptr;
  TimedRun run;
  run.wall = std::chrono::steady_clock::now() - start;
  if (outcome) run.end = outcome->end;
  return run;
}

}  // namespace plimo::bench
