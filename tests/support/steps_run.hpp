// What the page steps work on, for a test that runs them outside a whole run: each member is the
// test's to set, and RunWith makes the steps' state over them.
#pragma once

#include <stop_token>

#include "archiver/backup_run.hpp"
#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo::test {

struct StepsInputs {
  Text blogId;
  Text archiveFolder;
  InternetSession session;
  RunSettings settings;
  std::stop_source stopSource;
  RunStop stop{stopSource.get_token()};

  BackupRun RunWith(RunView& view) { return {blogId, archiveFolder, session, settings, stop, view}; }
};

}  // namespace plimo::test
