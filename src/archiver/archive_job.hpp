// The part of the job record that the page steps of a run work on: the blog, the archive folder,
// the session with its bounds, the stop flag, and what the run collects. The whole record, with
// the input and the run's outcome, is BackupJob, which is one of these.
#pragma once

#include <atomic>
#include <cstdint>

#include "blog/blog_posts.hpp"
#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo {

struct ArchiveJob : CollectedPosts {
  Text m_strBlogId;
  // The status line's text as it stands between runs; a completed run leaves its final status.
  Text m_strStatus;
  // Written by the front end only; the steps look at it between files and pages.
  std::atomic<int32_t> m_bStopRequested{0};
  // The archive root, without a trailing backslash.
  Text m_strBackupDir;
  InternetSession m_inet;
  RunSettings m_settings;

  // Sleeps in short slices so that a stop request is seen within a moment; false when one came.
  bool PauseUnlessStopped(RunSettings::Duration pause) const;
};

}  // namespace plimo
