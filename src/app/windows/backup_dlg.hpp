// The main window on Windows: the skinned dialog (template 102) where the user types the blog ID
// and password and starts a backup, and through which a run shows its progress.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "app/windows/hover_button.hpp"
#include "app/windows/window_skin.hpp"
#include "app/windows/window_thread_bridge.hpp"
#include "job/backup_request.hpp"
#include "job/job_view.hpp"
#include "job/running_backup.hpp"
#include "net/internet_session.hpp"

namespace plimo {

class CBackupDlg : public JobView {
 public:
  CBackupDlg() = default;
  // Stops a run that may still be going and waits for it.
  ~CBackupDlg() override;
  CBackupDlg(const CBackupDlg&) = delete;
  CBackupDlg& operator=(const CBackupDlg&) = delete;

  // Shows the window and runs its messages until it ends.
  void DoModal();
  // The start-up check may still be waiting for its host when the window closes.
  bool UpdateCheckRunning() const;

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
  static constexpr UINT_PTR kFocusTimer = 100;
  static constexpr UINT_PTR kCloseAfterStopTimer = 101;
  static constexpr UINT_PTR kEndProcessTimer = 108;
  static constexpr UINT kCloseAfterStopDelayMs = 100;

  enum class Activation { Active, Inactive };
  struct HoverButtonStrips {
    CHoverButton* button;
    int control;
    int activeStrip;
    int inactiveStrip;
  };

  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // True for a message that the dialog swallows before anyone sees it.
  bool PreTranslateMessage(const MSG& message) const;

  void OnInitDialog();
  void SetUpHoverButtons();
  void SetUpSkin();
  void LoadButtonStrips(Activation activation);
  void StartUpdateCheck();
  void OnPaint();
  void OnTimer(UINT_PTR timer);
  void OnCommand(int control, int notification);
  bool OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnLeftButtonDown(LPARAM position);

  // A run is under way from the Backup command's start until its button comes back or it stops.
  bool RunUnderWay() const;
  // True when the user agrees to stop the run.
  bool AskToStop();
  void StopRun();
  void CloseOrStop();
  void ShowStatus(const std::wstring& text);
  // Copies the controls into the job's input.
  void UpdateData();
  void OnStartBackup();
  void ShowPercent(int bar, int label, int percent);
  // A control drawn over the skin: redrawn at once, with the skin behind it painted again.
  void RepaintTransparent(int control);
  HWND Item(int control) const { return GetDlgItem(m_hWnd, control); }

  HWND m_hWnd = nullptr;
  bool m_bEnded = false;
  HICON m_hIcon = nullptr;
  HICON m_hSmallIcon = nullptr;
  WindowSkin m_skin;
  BackupRequest m_request;
  InternetSession m_session;
  WindowThreadBridge m_bridge;

  CHoverButton m_btnStartBackup;
  CHoverButton m_btnDevBlog;
  CHoverButton m_btnMinimize;
  CHoverButton m_btnClose;
  std::array<HoverButtonStrips, 4> m_hoverButtons{};

  // Kept on the window's thread, where the run is started and its end arrives.
  bool m_bRunUnderWay = false;

  RunningBackup m_run;
  std::thread m_updateCheck;
  std::atomic<bool> m_updateCheckDone{false};
};

}  // namespace plimo
