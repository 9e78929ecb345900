// The temporary names that files take while they are written, and how a later run tells whose
// they were: "<final name>.part-<process id>-<counter>".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plimo {

inline constexpr std::string_view kPendingMark = ".part-";

// The mark, the writer's process id and a counter: unique among the threads and processes that may
// write beside the same final name.
std::string PendingSuffix(unsigned long processId);

// The writer's process id from what follows the mark: "<pid>-<counter>", perhaps with the suffix
// that a library writing under the name adds for a file of its own ("." and six letters or digits).
std::optional<unsigned long> PendingWriter(std::string_view afterMark);

}  // namespace plimo
