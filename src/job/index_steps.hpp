// The two steps of a run that make the archive's entry page: its head once list page 1 is in,
// and its end with the final status, the page after the last one and the statistics.
#pragma once

#include "archiver/backup_run.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Fetches the blog's home page, sets strBlogTitle and writes the head of index.html.
WriteResult WriteIndexHeader(BackupRun& run);

// How many files a run could not save, and where they are listed.
Text MissingFilesSentence(int count);

// The final status (with the missing files, if any), the page after the last one, and the
// statistics appended to index.html; the first file that could not be written fails it.
WriteResult FinishArchive(BackupRun& run);

}  // namespace plimo
