// What the main window does, written once for Qt's window and the Win32 one: it takes the input and
// starts a run, asks before a run is stopped and gives the stop its time, offers a newer build, shows
// what a run reports and picks each button's picture. The toolkits keep their drawing, their events
// and their own dialogs, and reach this class through ToolkitWindow.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/thread_bridge.hpp"
#include "app/toolkit_window.hpp"
#include "job/backup_request.hpp"
#include "job/job_view.hpp"
#include "job/running_backup.hpp"
#include "net/internet_session.hpp"
#include "net/update_check.hpp"
#include "platform/browser.hpp"

namespace plimo {

// What the window does beyond itself. Tests replace these to stay inside their process.
struct BackupWindowOptions {
  // After a close during a run, the process ends this long afterwards even if the run never
  // gets to its stop.
  std::chrono::milliseconds stopBound{5000};
  std::function<void()> endProcess = [] { std::_Exit(0); };
  std::function<std::optional<Text>(const InternetSession&)> checkForUpdate = CheckForUpdate;
  std::function<bool(const std::string&)> openInBrowser = OpenInBrowser;
};

class BackupWindow : public JobView {
 public:
  // Keeps both: the toolkit's window and its bridge outlive this.
  BackupWindow(ToolkitWindow& toolkit, ThreadBridge& bridge, BackupWindowOptions options);
  // Stops a run that may still be going and waits for the window's threads.
  ~BackupWindow() override;
  BackupWindow(const BackupWindow&) = delete;
  BackupWindow& operator=(const BackupWindow&) = delete;

  BackupRequest& Request() { return request_; }
  const RunningBackup& Run() const { return run_; }
  // The start-up check may still be waiting for its host when the window closes.
  bool UpdateCheckRunning() const;

  // Once the toolkit's controls stand: the first status, the buttons, the title, the focus and
  // the update check.
  void Open();

  // The toolkit's events, on the window's thread.
  void OnActivation(Activation activation);
  void OnBackupPressed();
  void OnDevBlogPressed();
  // The close button, Escape and the system's close.
  void CloseOrStop();
  void OnTimer(WindowTimer timer);

  // The reporting operations; any thread.
  void SetStatusText(const Text& text) override;
  void SetOverallPercent(int percent) override;
  void SetFilePercent(int percent) override;
  void ShowFileProgress(bool visible) override;
  void SetCaptionText(const Text& text) override;
  void EnableBackupButton(bool enable) override;

  // Modal boxes on the window's thread; a caller on another thread waits for the answer.
  void ShowMessage(const Text& text) override;
  bool AskYesNo(const Text& question) override;
  // The box says what went wrong; the user retries by closing it.
  bool AskRetry(const Text& message) override;

  void RequestClose() override;

  // Asked by the Backup command on the window's thread.
  std::optional<Text> AskName() override;
  std::optional<std::string> AskFolder() override;

 private:
  // The run's life, each in one place: its start, the request that it stop, and what tells that
  // one is under way.
  void StartRun();
  void RequestStop();
  // From the Backup command's start until its button comes back or the run stops.
  bool RunUnderWay() const;

  // True when the user agrees to stop the run.
  bool AskToStop();
  // Hides the window and gives the run its bound to stop.
  void StopRun();
  void CopyControlsIntoRequest();
  void ShowPercent(WindowProgress bar, int percent);
  void StartUpdateCheck();

  ToolkitWindow& toolkit_;
  ThreadBridge& bridge_;
  BackupWindowOptions options_;
  BackupRequest request_;
  InternetSession session_;

  // Kept on the window's thread, where the run is started and its end arrives.
  bool runUnderWay_ = false;

  RunningBackup run_;
  std::thread updateCheck_;
  std::atomic<bool> updateCheckDone_{false};
};

}  // namespace plimo
