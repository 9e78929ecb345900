// The record of the whole job: the user's input, the run-control flags, the archive folder and
// what a run collects. The front end owns one for the life of the program; the worker borrows it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "archiver/archive_job.hpp"
#include "net/fetch_page.hpp"
#include "text/text.hpp"

namespace plimo {

// How the last run ended, for a front end that needs more than what the view was shown.
enum class RunEnd {
  None,  // no run has ended yet
  Completed,
  Unused,  // the blog exists but has no posts
  NotFound,
  NotRegistered,
  PagesUnavailable,  // a list page kept failing; the pages saved so far stay
  ListCutShort,      // the list went on past what the blog announced, repeated or held no posts;
                     // the archive was finished with the pages before
  WriteFailed,       // a file of the archive could not be written
  FilesMissing,      // the end was reached, but media files or comment lists did not arrive; the error
                     // log lists them
  Stopped,
};

// The blog ID, the stop flag, the archive root, the session, the bounds and what a run collects
// (the category and post arrays) are the ArchiveJob part of the record, which the page steps get.
struct BackupJob : ArchiveJob {
  BackupJob();

  // Input, copied from the front end before a run (the blog ID and the status line's text with the rest).
  Text m_strPassword;
  int m_nOverseas = 0;

  // Run control: m_bRunning is written by the worker only, m_bStopRequested by the front end only.
  std::atomic<int32_t> m_bRunning{0};

  // The folders that the last Backup command made, parents first: a run that ends before it has
  // saved anything removes those still empty.
  std::vector<Text> m_arrCreatedFolders;

  std::atomic<RunEnd> m_runEnd{RunEnd::None};
  // The last reply to the list page that a PagesUnavailable run gave up on; read once the run is over.
  FetchReply m_listPageFailure;
};

}  // namespace plimo
