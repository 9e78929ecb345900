// The archive's entry page: its header with the blog's title, and the statistics at the end.
#pragma once

#include "archiver/backup_run.hpp"
#include "index/statistics.hpp"

namespace plimo {

// Fetches the blog's home page, sets strBlogTitle and writes the head of index.html.
void WriteIndexHeader(BackupRun& run);

// How many files a run could not save, and where they are listed.
Text MissingFilesSentence(int count);

// The figures of the statistics as the run collected them.
PostingFigures FiguresOfRun(const BackupRun& run);

// The final status (with the missing files, if any), the page after the last one, and the
// statistics appended to index.html.
void FinishArchive(BackupRun& run);

}  // namespace plimo
