// How a stop reaches the page steps: the run's stop token, looked at between the steps, slept on in
// the pauses between tries, and handed to the fetches and transfers that look at it while they wait.
#pragma once

#include <stop_token>
#include <utility>

#include "net/run_settings.hpp"

namespace plimo {

class RunStop {
 public:
  explicit RunStop(std::stop_token token) : token_(std::move(token)) {}

  bool Requested() const { return token_.stop_requested(); }
  const std::stop_token& Token() const { return token_; }

  // Sleeps in short slices so that a stop request is seen within a moment; false when one came.
  [[nodiscard]] bool Pause(RunSettings::Duration pause) const;

 private:
  std::stop_token token_;
};

}  // namespace plimo
