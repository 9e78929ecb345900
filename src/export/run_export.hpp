// The WordPress file that a completed backup run leaves in its archive, so that a window user has it
// without asking.
#pragma once

#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Written to the archive's default export folder, the files at their addresses at the service; the
// WordPress file fails it when it could not be written.
[[nodiscard]] WriteResult WriteWordPressFileOf(const Text& archiveRoot);

}  // namespace plimo
