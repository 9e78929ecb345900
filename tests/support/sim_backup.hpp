// A whole backup against an in-process simulator, into a fresh folder: the fixture of the
// end-to-end tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "job/backup_request.hpp"
#include "job/run_outcome.hpp"
#include "job/running_backup.hpp"
#include "job/start_backup.hpp"
#include "net/internet_session.hpp"
#include "sim/simulator.hpp"
#include "support/recording_view.hpp"
#include "support/temp_folder.hpp"

namespace plimo::test {

class SimBackup {
 public:
  // Starts the simulator on the given network and points this process's requests at it; the blog
  // "blogger" with password "secret" is added with the given shape and kind.
  explicit SimBackup(sim::BlogShape shape = {}, sim::BlogKind kind = sim::BlogKind::Normal,
                     const sim::NetworkSwitches& network = {});
  ~SimBackup();

  // Runs the Backup command and waits for the run to end.
  StartResult Run();
  // How the run ended; nothing when none was started.
  std::optional<RunEnd> End() const;

  // The archive folder on disk, and one of its files read whole ("" when missing).
  std::filesystem::path archive() const { return folder.native() / "블로그백업"; }
  std::string Read(const std::string& relativeUtf8) const;
  // Every file below the archive, relative, sorted.
  std::vector<std::string> Files() const;

  sim::Simulator sim;
  TempFolder folder;
  BackupRequest request;
  InternetSession session;
  RecordingView view;
  // Last, so that a run still going stops and ends before what it uses goes.
  RunningBackup run;
};

}  // namespace plimo::test
