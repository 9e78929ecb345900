// The main window on Windows: the skinned dialog (template 102) where the user types the blog ID
// and password and starts a backup, and through which a run shows its progress. What it does is
// BackupWindow's; this class draws it and carries the window's messages there.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "app/backup_window.hpp"
#include "app/toolkit_window.hpp"
#include "app/windows/hover_button.hpp"
#include "app/windows/window_skin.hpp"
#include "app/windows/window_thread_bridge.hpp"

namespace plimo {

class CBackupDlg : private ToolkitWindow {
 public:
  explicit CBackupDlg(BackupWindowOptions options = {});
  ~CBackupDlg() override;
  CBackupDlg(const CBackupDlg&) = delete;
  CBackupDlg& operator=(const CBackupDlg&) = delete;

  // Shows the window and runs its messages until it ends.
  void DoModal();
  // The start-up check may still be waiting for its host when the window closes.
  bool UpdateCheckRunning() const { return window_.UpdateCheckRunning(); }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // True for a message that the dialog swallows before anyone sees it.
  bool PreTranslateMessage(const MSG& message) const;

  void OnInitDialog();
  void AttachHoverButtons();
  void SetUpSkin();
  void OnPaint();
  void OnTimer(UINT_PTR timerId);
  void OnCommand(int control, int notification);
  bool OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnLeftButtonDown(LPARAM position);

  void ShowPercent(int bar, int label, int position, const std::wstring& text);
  // A control drawn over the skin: redrawn at once, with the skin behind it painted again.
  void RepaintTransparent(int control);
  HWND Item(int control) const { return GetDlgItem(hwnd_, control); }
  CHoverButton& Button(WindowButton button) { return hoverButtons_[static_cast<size_t>(button)]; }

  // ToolkitWindow
  Text FieldText(WindowField field) const override;
  bool OverseasChecked() const override;
  void FocusBlogId() override;
  void ShowStatus(const std::string& text) override;
  void ShowProgress(WindowProgress bar, int position, const std::string& label) override;
  void ShowFileProgress(bool visible) override;
  void SetTitle(const std::string& title) override;
  void SetButtonStrip(WindowButton button, int stripId) override;
  void SetButtonToolTip(WindowButton button, const std::string& text) override;
  void StartTimer(WindowTimer timer, std::chrono::milliseconds delay) override;
  void ShowWarning(const std::string& text) override;
  bool AskQuestion(const std::string& question) override;
  std::optional<Text> AskName() override;
  std::optional<std::string> AskFolder() override;
  void Hide() override;
  void End() override;

  HWND hwnd_ = nullptr;
  bool ended_ = false;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  WindowSkin skin_;

  // In the order of WindowButton.
  std::array<CHoverButton, 4> hoverButtons_;

  // Declared before the window, which closes it when it goes.
  WindowThreadBridge bridge_;
  BackupWindow window_;
};

}  // namespace plimo
