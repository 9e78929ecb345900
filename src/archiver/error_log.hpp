// The archive's error log: one line for every file that a page links but that could not be saved.
#pragma once

#include "text/text.hpp"

namespace plimo {

// Appends the line of a file that did not arrive. Without an archive folder there is nothing to
// account for; a log that cannot be written is let go, since the file's own result stands.
void LogMissingFile(const Text& backupDir, const Text& url, const Text& localPath);

}  // namespace plimo
