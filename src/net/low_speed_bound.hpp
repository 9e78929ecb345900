// Judging whether a body arrives fast enough: over each window from the answer on, at least the
// floor's share of bytes must arrive, or the transfer is given up.
#pragma once

#include <chrono>
#include <cstdint>

#include "net/run_settings.hpp"

namespace plimo {

class LowSpeedBound {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LowSpeedBound(const RunSettings& settings)
      : floor_(settings.slowestFileBytesPerSecond), window_(settings.slowFileWindow) {}

  // The body starts to arrive.
  void Start(Clock::time_point now) {
    windowStart_ = now;
    atWindowStart_ = 0;
  }

  // False once a whole window has passed with fewer bytes than the floor asks of it; received
  // counts every byte of the body so far.
  bool Holds(Clock::time_point now, uint64_t received) {
    if (now - windowStart_ < window_) return true;
    const double seconds = std::chrono::duration<double>(now - windowStart_).count();
    if (static_cast<double>(received - atWindowStart_) < static_cast<double>(floor_) * seconds) return false;
    windowStart_ = now;
    atWindowStart_ = received;
    return true;
  }

 private:
  uint64_t floor_;
  RunSettings::Duration window_;
  Clock::time_point windowStart_{};
  uint64_t atWindowStart_ = 0;
};

}  // namespace plimo
