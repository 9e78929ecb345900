// The two steps of a run that make the archive's entry page: its head, when the run starts the
// archive, and its end with the final status, the page after the last one and the statistics.
#pragma once

#include "archiver/backup_run.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// Fetches the blog's home page, keeps its title in the run's figures and writes the head of the
// index page.
WriteResult StartIndexPage(BackupRun& run);

// How many files a run could not save, and where they are listed.
Text MissingFilesSentence(int count);

// The final status (with the missing files, if any), the page after the last one, and the
// statistics appended to the index page, and the error log cut to what is still missing; the first
// file that could not be written fails it.
WriteResult CloseIndexPage(BackupRun& run);

}  // namespace plimo
