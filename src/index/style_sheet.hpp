// paper.css, the one stylesheet of every archive.
#pragma once

#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Writes paper.css into the archive root.
WriteResult WriteStyleSheet(const Text& backupDir);

}  // namespace plimo
