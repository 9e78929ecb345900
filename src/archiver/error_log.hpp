// The archive's error log: one line for every file that a page links but that could not be saved.
#pragma once

#include "text/text.hpp"

namespace plimo {

// Appends the line of a file that did not arrive. Without an archive folder there is nothing to
// account for; a log that cannot be written is let go, since the file's own result stands.
void LogMissingFile(const Text& backupDir, const Text& url, const Text& localPath);

// The URL as the log shows it: every byte that would act on a terminal reading the log (a control
// byte, DEL, a byte of the code page's upper half that forms no character) as %XX; the code page's
// characters stay as they are.
Text LoggedUrl(const Text& url);

}  // namespace plimo
