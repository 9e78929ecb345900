// How a run shows itself: the window, the terminal and the tests each implement this.
#pragma once

#include <optional>
#include <string>

#include "archiver/run_view.hpp"
#include "text/text.hpp"

namespace plimo {

// What the status line says before a run (UTF-8).
inline constexpr const char* kIdleStatusText = "현재 상태 : 백업대기중";

// The five reporting operations of the page steps and their question come from RunView.
class JobView : public RunView {
 public:
  // The sixth reporting operation; called from the worker thread.
  virtual void EnableBackupButton(bool enable) = 0;

  // Modal boxes; the caller waits for the answer.
  virtual void ShowMessage(const Text& text) = 0;
  virtual bool AskYesNo(const Text& question) = 0;

  // After a stop the worker asks the front end to close.
  virtual void RequestClose() = 0;

  // Asked by the Backup command on the front end's own thread. Nothing means cancelled.
  virtual std::optional<Text> AskName() = 0;
  // The destination folder as a path of this system (UTF-8).
  virtual std::optional<std::string> AskFolder() = 0;
};

}  // namespace plimo
