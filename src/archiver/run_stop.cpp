/*
 * Sleeps through a pause in slices of at most 50 ms, checking for a stop before each slice and
 * once more after the last one.
 */
#include "archiver/run_stop.hpp"

#include <algorithm>
#include <thread>

namespace plimo {

bool RunStop::Pause(RunSettings::Duration pause) const {
  const auto until = std::chrono::steady_clock::now() + pause;
  while (std::chrono::steady_clock::now() < until) {
    if (Requested()) return false;
    std::this_thread::sleep_for(std::min<RunSettings::Duration>(pause, std::chrono::milliseconds(50)));
  }
  return !Requested();
}

}  // namespace plimo
