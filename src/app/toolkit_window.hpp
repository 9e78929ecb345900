// The window of one toolkit as the logic both windows share drives it: its fields, its bars, its
// buttons, its boxes and dialogs, its timers and its end. Every call comes on the window's thread.
// Texts to show are UTF-8; texts read from the fields are the program's Text.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "text/text.hpp"

namespace plimo {

enum class WindowField { BlogId, Password };
enum class WindowButton { Backup, DevBlog, Minimize, Close };
enum class WindowProgress { Total, File };
// Each a single shot; the window hands it back through BackupWindow::OnTimer.
enum class WindowTimer { Focus, CloseAfterStop, EndProcess };
enum class Activation { Active, Inactive };

class ToolkitWindow {
 public:
  virtual ~ToolkitWindow() = default;

  virtual Text FieldText(WindowField field) const = 0;
  virtual bool OverseasChecked() const = 0;
  virtual void FocusBlogId() = 0;

  // The status line shows as much of the text as fits.
  virtual void ShowStatus(const std::string& text) = 0;
  // The bar takes the position, 0 to 100; its label the text.
  virtual void ShowProgress(WindowProgress bar, int position, const std::string& label) = 0;
  virtual void ShowFileProgress(bool visible) = 0;
  virtual void SetTitle(const std::string& title) = 0;

  virtual void SetButtonStrip(WindowButton button, int stripId) = 0;
  virtual void SetButtonToolTip(WindowButton button, const std::string& text) = 0;

  virtual void StartTimer(WindowTimer timer, std::chrono::milliseconds delay) = 0;

  // Modal, over the window.
  virtual void ShowWarning(const std::string& text) = 0;
  // True for Yes.
  virtual bool AskQuestion(const std::string& question) = 0;
  // Nothing means cancelled.
  virtual std::optional<Text> AskName() = 0;
  // The chosen folder as a path of this system (UTF-8).
  virtual std::optional<std::string> AskFolder() = 0;

  // Out of sight while a stopped run winds down.
  virtual void Hide() = 0;
  // The window ends, and the program with it.
  virtual void End() = 0;
};

}  // namespace plimo
