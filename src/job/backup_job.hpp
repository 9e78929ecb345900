// The record of the whole job: the user's input, the run-control flags, the archive folder and
// what a run collects. The front end owns one for the life of the program; the worker borrows it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/blog_posts.hpp"
#include "net/fetch_page.hpp"
#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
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
  FilesMissing,      // the end was reached, but media files did not arrive; the error log lists them
  Stopped,
};

// What a run collects (the category and post arrays) is the CollectedPosts part of the record.
struct BackupJob : CollectedPosts {
  BackupJob();

  // Input, copied from the front end before a run.
  Text m_strBlogId;
  Text m_strStatus;
  Text m_strPassword;
  int m_nOverseas = 0;

  // Run control: m_bRunning is written by the worker only, m_bStopRequested by the front end only.
  std::atomic<int32_t> m_bRunning{0};
  std::atomic<int32_t> m_bStopRequested{0};

  // The archive root, without a trailing backslash.
  Text m_strBackupDir;
  // The folders that the last Backup command made, parents first: a run that ends before it has
  // saved anything removes those still empty.
  std::vector<Text> m_arrCreatedFolders;

  InternetSession m_inet;

  // The download in progress (one at a time, on the worker).
  Text m_strDlUrl;
  Text m_strDlPath;

  RunSettings m_settings;
  std::atomic<RunEnd> m_runEnd{RunEnd::None};
  // The last reply to the list page that a PagesUnavailable run gave up on; read once the run is over.
  FetchReply m_listPageFailure;

  // Sleeps in short slices so that a stop request is seen within a moment; false when one came.
  bool PauseUnlessStopped(RunSettings::Duration pause) const;
};

}  // namespace plimo
