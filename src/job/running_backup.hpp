// A backup run on a thread of its own, as the front end that started it holds it: asked to stop by
// the front end, its outcome there once it has returned, and stopped and waited for when it goes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "job/backup_request.hpp"
#include "job/job_view.hpp"
#include "job/run_outcome.hpp"
#include "net/internet_session.hpp"

namespace plimo {

class RunningBackup {
 public:
  // A front end that must ask for the stop from elsewhere (the terminal's stop requests) hands in
  // the source it keeps.
  explicit RunningBackup(std::stop_source stop = {});
  // Asks a run still going to stop after its page, and waits for it.
  ~RunningBackup();
  RunningBackup(const RunningBackup&) = delete;
  RunningBackup& operator=(const RunningBackup&) = delete;

  // Runs RunBackup on a thread of its own; a run before it has returned by now and is reaped first.
  // When the run returns, its outcome is kept and the view learns of the end: RequestClose after a
  // stop, the backup button back otherwise. Called on the front end's thread.
  void Start(BackupRequest request, InternetSession& session, JobView& view);

  // The run stops after the page it is writing.
  void RequestStop();
  bool StopRequested() const;
  // Started and not returned yet.
  bool UnderWay() const;

  // Waits for the run to return; once a stop is asked, for `grace` more at most. Its outcome, or
  // nothing when it had not returned by then.
  [[nodiscard]] const RunOutcome* AwaitEnd(std::chrono::milliseconds grace);
  // The outcome of the last run once it has returned; nothing before.
  const RunOutcome* Outcome() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<RunOutcome> outcome_;
  std::stop_source stop_;
  // Last, so that it is joined before the rest goes.
  std::jthread thread_;
};

}  // namespace plimo
