/*
 * Builds the pending suffix from a process id and a counter, and reads the process id back out,
 * also with a library's six-character tail.
 */
#include "platform/pending_name.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <system_error>

namespace plimo {
namespace {

// libzip writes an archive as "<name>.XXXXXX" before it renames it to name.
bool IsLibrarySuffix(std::string_view rest) {
  return rest.size() == 7 && rest.front() == '.' &&
         std::all_of(rest.begin() + 1, rest.end(), [](unsigned char byte) { return std::isalnum(byte); });
}

}  // namespace

std::string PendingSuffix(unsigned long processId) {
  static std::atomic<unsigned> counter{0};
  // The counter is shared by all threads and atomic, so two threads of one process writing beside
  // one name get, say, "-0" and "-1".
  return std::string(kPendingMark) + std::to_string(processId) + "-" + std::to_string(counter++);
}

std::optional<unsigned long> PendingWriter(std::string_view afterMark) {
  const char* const end = afterMark.data() + afterMark.size();
  unsigned long pid = 0;
  unsigned counter = 0;
  const auto [pidEnd, pidError] = std::from_chars(afterMark.data(), end, pid);
  // A pid of 0, a missing '-' or no digits fails; "123-4" and "123-4.a1B2c3" both give 123.
  if (pidError != std::errc() || pidEnd == end || *pidEnd != '-' || pid == 0) return std::nullopt;
  const auto [counterEnd, counterError] = std::from_chars(pidEnd + 1, end, counter);
  if (counterError != std::errc()) return std::nullopt;
  if (counterEnd != end && !IsLibrarySuffix(std::string_view(counterEnd, end - counterEnd)))
    return std::nullopt;
  return pid;
}

}  // namespace plimo
