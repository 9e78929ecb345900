// The main window on Qt: the skinned dialog where the user types the blog ID and password and starts
// a backup, and through which a run shows its progress. What it does is BackupWindow's; this class
// draws it and carries Qt's events there.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <optional>
#include <string>

#include "app/backup_window.hpp"
#include "app/hover_button.hpp"
#include "app/toolkit_window.hpp"
#include "app/ui_thread_bridge.hpp"

namespace plimo {

class CBackupDlg : public QDialog, private ToolkitWindow {
  Q_OBJECT

 public:
  explicit CBackupDlg(BackupWindowOptions options = {});

  BackupRequest& Request() { return window_.Request(); }
  const RunningBackup& Run() const { return window_.Run(); }
  // What a run reports to the window.
  JobView& View() { return window_; }
  // The start-up check may still be waiting for its host when the window closes.
  bool UpdateCheckRunning() const { return window_.UpdateCheckRunning(); }

  // Escape.
  void reject() override;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateControls();
  void CreateTimers();
  void LoadSkins();
  void ShowAbout();
  CHoverButton* Button(WindowButton button) const;
  QTimer* Timer(WindowTimer timer) const;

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

  // Declared before the window, which closes it when it goes.
  UiThreadBridge bridge_;
  BackupWindow window_;

  QPixmap activeSkin_;
  QPixmap inactiveSkin_;

  QLineEdit* blogIdEdit_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  CHoverButton* backupButton_ = nullptr;
  CHoverButton* devBlogButton_ = nullptr;
  QProgressBar* fileProgress_ = nullptr;
  QLabel* filePercent_ = nullptr;
  QLineEdit* statusLine_ = nullptr;
  CHoverButton* minimizeButton_ = nullptr;
  CHoverButton* closeButton_ = nullptr;
  QProgressBar* totalProgress_ = nullptr;
  QLabel* totalPercent_ = nullptr;
  QCheckBox* overseasCheck_ = nullptr;

  QTimer* focusTimer_ = nullptr;
  QTimer* closeAfterStopTimer_ = nullptr;
  QTimer* endProcessTimer_ = nullptr;

  // Where the pointer holds the window while the title band is dragged by hand.
  std::optional<QPoint> dragOffset_;
};

}  // namespace plimo
