// One backup run: the job it works on, the view it reports to, and the run variables that the
// page steps hand to each other. Lives on the worker thread for the length of the run.
#pragma once

#include <cstdint>
#include <map>

#include "archiver/archive_job.hpp"
#include "archiver/run_view.hpp"
#include "blog/blog_posts.hpp"
#include "text/text.hpp"

namespace plimo {

struct BackupRun {
  ArchiveJob& job;
  RunView& view;
  RunVariables vars;
  // Set by any step whose file of the archive could not be written; the run goes on, and its
  // end says so.
  bool writeFailed = false;
  // Media files and comment or relay lists that did not arrive; each has its line in the error log.
  int filesMissing = 0;
  // Why the crawl stopped before the service showed the end of its list, in one line for the
  // user; empty when it reached the end.
  Text listCutShort{};
  // The URL that each local media name of the run stands for (names relative to the archive root,
  // their Latin letters in lower case).
  std::map<Text, Text> mediaUrlOfName{};
};

}  // namespace plimo
