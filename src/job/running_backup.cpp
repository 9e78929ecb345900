/*
 * Runs one backup on a jthread and hands its outcome to the front end under `mutex_`. The worker
 * stores the outcome, then wakes `changed_`, then tells the view. `AwaitEnd` waits on `changed_`
 * for that outcome or a stop. `Start` clears the last outcome and replaces a spent stop source
 * before each run.
 */
#include "job/running_backup.hpp"

#include "job/run_backup.hpp"

namespace plimo {

RunningBackup::RunningBackup(std::stop_source stop) : stop_(std::move(stop)) {}

RunningBackup::~RunningBackup() {
  RequestStop();
}

void RunningBackup::Start(BackupRequest request, InternetSession& session, JobView& view) {
  // The thread stays joinable after it returns, so the previous run's thread is joined here before
  // `thread_` is reassigned.
  if (thread_.joinable()) thread_.join();
  {
    const std::lock_guard lock(mutex_);
    outcome_.reset();
  }
  // A stop asked of the run before has no say over this one.
  if (stop_.stop_requested()) stop_ = std::stop_source();
  thread_ = std::jthread([this, request = std::move(request), &session, &view, stop = stop_.get_token()] {
    RunOutcome outcome = RunBackup(request, session, view, stop);
    const bool stopped = outcome.end == RunEnd::Stopped;
    {
      const std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
    }
    changed_.notify_all();
    // The outcome is stored before the view hears of the end, so `Outcome` already returns it
    // then.
    if (stopped)
      view.RequestClose();
    else
      view.EnableBackupButton(true);
  });
}

void RunningBackup::RequestStop() {
  stop_.request_stop();
}

bool RunningBackup::StopRequested() const {
  return stop_.stop_requested();
}

bool RunningBackup::UnderWay() const {
  const std::lock_guard lock(mutex_);
  // A returned thread stays joinable until joined; the outcome tells the two apart.
  return thread_.joinable() && !outcome_;
}

const RunOutcome* RunningBackup::AwaitEnd(std::chrono::milliseconds grace) {
  // Wakes the wait below when the stop is asked from another thread.
  const std::stop_callback wake(stop_.get_token(), [this] {
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  // Unbounded: only an outcome or a stop request ends this first wait.
  changed_.wait(lock, [this] { return outcome_ || stop_.stop_requested(); });
  if (!changed_.wait_for(lock, grace, [this] { return outcome_.has_value(); })) return nullptr;
  lock.unlock();
  // Joined outside the lock, since the worker takes `mutex_` before it returns.
  if (thread_.joinable()) thread_.join();
  return &*outcome_;
}

const RunOutcome* RunningBackup::Outcome() const {
  const std::lock_guard lock(mutex_);
  return outcome_ ? &*outcome_ : nullptr;
}

}  // namespace plimo
