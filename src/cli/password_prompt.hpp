// What the password prompt of both systems does around the system's own unechoed read.
#pragma once

#include <optional>
#include <string>

namespace plimo::cli {

inline void DropLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

// A Return pressed too early is no reason to end the run: the password is asked again, three times
// at most. `prompt` gives nothing when there is no terminal or it has closed, which ends the asking.
template <class Prompt>
std::string PromptUntilAnswered(Prompt prompt) {
  constexpr int kPromptTries = 3;
  for (int attempt = 0; attempt < kPromptTries; ++attempt) {
    const std::optional<std::string> answer = prompt();
    if (!answer) return {};
    if (!answer->empty()) return *answer;
  }
  return {};
}

}  // namespace plimo::cli
