/*
 * Waits out a pause in slices of at most 50 ms, checking the stop flag before each slice and once
 * more at the end.
 */
#include "archiver/archive_job.hpp"

#include <algorithm>
#include <thread>

namespace plimo {

bool ArchiveJob::PauseUnlessStopped(RunSettings::Duration pause) const {
  const auto until = std::chrono::steady_clock::now() + pause;
  while (std::chrono::steady_clock::now() < until) {
    if (m_bStopRequested) return false;
    std::this_thread::sleep_for(std::min<RunSettings::Duration>(pause, std::chrono::milliseconds(50)));
  }
  return !m_bStopRequested;
}

}  // namespace plimo
