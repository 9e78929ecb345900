// How a stop reaches the page steps: the run's stop token, and the flag that the network floor reads
// between the pieces of a transfer, raised together with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>

#include "net/run_settings.hpp"

namespace plimo {

class RunStop {
 public:
  explicit RunStop(std::stop_token token);
  RunStop(const RunStop&) = delete;
  RunStop& operator=(const RunStop&) = delete;

  bool Requested() const { return flag_ != 0; }
  // For the fetches and transfers that look at it while they wait.
  const std::atomic<int32_t>& Flag() const { return flag_; }

  // Sleeps in short slices so that a stop request is seen within a moment; false when one came.
  [[nodiscard]] bool Pause(RunSettings::Duration pause) const;

 private:
  struct Raise {
    std::atomic<int32_t>* flag;
    void operator()() const { *flag = 1; }
  };

  std::atomic<int32_t> flag_{0};
  std::stop_callback<Raise> raise_;
};

}  // namespace plimo
