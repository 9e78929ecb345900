// The archive's error log: one line for every file that a page links but that could not be saved.
#pragma once

#include <cstdint>

#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Appends the line of a file that did not arrive. Without an archive folder there is nothing to
// account for; a log that cannot be written is let go, since the file's own result stands.
void LogMissingFile(const Text& backupDir, const Text& url, const Text& localPath);

// How long the log is as a run begins: what lies before is an earlier run's.
uint64_t ErrorLogLength(const Text& backupDir);

// At the end of a run the log names only what is still missing: this run's lines, and those of earlier
// runs whose file is still not there, each once. It is written whole under a pending name, and
// removed when nothing is left in it; the log fails it when it could not be.
[[nodiscard]] WriteResult KeepOnlyFilesStillMissing(const Text& backupDir, uint64_t earlierLength);

// The URL as the log shows it: every byte that would act on a terminal reading the log (a control
// byte, DEL, a byte of the code page's upper half that forms no character) as %XX; the code page's
// characters stay as they are.
Text LoggedUrl(const Text& url);

}  // namespace plimo
