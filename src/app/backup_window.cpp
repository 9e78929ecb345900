#include "app/backup_window.hpp"

#include <algorithm>

#include "app/resource_ids.hpp"
#include "app/window_texts.hpp"
#include "job/start_backup.hpp"
#include "net/service.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

constexpr std::chrono::milliseconds kFocusDelay{100};
constexpr std::chrono::milliseconds kCloseAfterStopDelay{100};

// Each hover button's strips, coloured while the window is active and grey when it is not, and
// the tooltip it starts with.
struct HoverButton {
  WindowButton button;
  int activeStrip;
  int inactiveStrip;
  const char* toolTip;
};

constexpr HoverButton kHoverButtons[] = {
    {WindowButton::Backup, resource::kBackupActive, resource::kBackupInactive, window_text::kBackupTooltip},
    {WindowButton::DevBlog, resource::kDevBlogActive, resource::kDevBlogInactive,
     "개발자블로그로 이동합니다."},
    {WindowButton::Minimize, resource::kMinimizeActive, resource::kMinimizeInactive, "창을 최소화합니다."},
    {WindowButton::Close, resource::kCloseActive, resource::kCloseInactive, "프로그램을 종료합니다."},
};

}  // namespace

BackupWindow::BackupWindow(ToolkitWindow& toolkit, ThreadBridge& bridge, BackupWindowOptions options)
    : toolkit_(toolkit), bridge_(bridge), options_(std::move(options)) {}

BackupWindow::~BackupWindow() {
  // The window's calls are no longer carried, so no thread waits on a box that will never show;
  // a run still going stops at its next check, and run_ waits for it as it goes.
  bridge_.Close();
  RequestStop();
  if (updateCheck_.joinable()) updateCheck_.join();
}

bool BackupWindow::UpdateCheckRunning() const {
  return updateCheck_.joinable() && !updateCheckDone_;
}

void BackupWindow::Open() {
  toolkit_.ShowStatus(kIdleStatusText);
  OnActivation(Activation::Active);
  for (const HoverButton& entry : kHoverButtons) toolkit_.SetButtonToolTip(entry.button, entry.toolTip);
  toolkit_.SetTitle(window_text::kProgramTitle);
  toolkit_.StartTimer(WindowTimer::Focus, kFocusDelay);
  StartUpdateCheck();
}

void BackupWindow::StartUpdateCheck() {
  updateCheck_ = std::thread([this] {
    if (const std::optional<Text> link = options_.checkForUpdate(session_)) {
      if (AskYesNo(Cp949("이 프로그램의 새 버전이 검색되었습니다. 지금 확인하시겠습니까?")))
        options_.openInBrowser(Cp949ToUtf8Lossy(*link));
    }
    updateCheckDone_ = true;
  });
}

void BackupWindow::OnActivation(Activation activation) {
  for (const HoverButton& entry : kHoverButtons)
    toolkit_.SetButtonStrip(entry.button,
                            activation == Activation::Active ? entry.activeStrip : entry.inactiveStrip);
}

void BackupWindow::OnBackupPressed() {
  if (RunUnderWay()) {
    if (AskToStop() && RunUnderWay()) StopRun();
    return;
  }
  StartRun();
}

void BackupWindow::OnDevBlogPressed() {
  // Not said when it fails: the page is only a courtesy.
  options_.openInBrowser(DEV_BLOG_URL);
}

void BackupWindow::CloseOrStop() {
  if (RunUnderWay()) {
    if (!AskToStop()) return;
    // The run may have ended while the question stood; the window then simply closes.
    if (RunUnderWay()) {
      StopRun();
      return;
    }
  }
  CopyControlsIntoRequest();
  toolkit_.End();
}

void BackupWindow::OnTimer(WindowTimer timer) {
  switch (timer) {
    case WindowTimer::Focus:
      toolkit_.FocusBlogId();
      break;
    case WindowTimer::CloseAfterStop:
      CloseOrStop();
      break;
    case WindowTimer::EndProcess:
      options_.endProcess();
      break;
  }
}

void BackupWindow::StartRun() {
  CopyControlsIntoRequest();
  if (OnStartBackup(request_, session_, *this, run_) == StartResult::Started) runUnderWay_ = true;
}

void BackupWindow::RequestStop() {
  run_.RequestStop();
}

bool BackupWindow::RunUnderWay() const {
  return runUnderWay_ || run_.UnderWay();
}

bool BackupWindow::AskToStop() {
  return toolkit_.AskQuestion(window_text::kStopQuestion);
}

void BackupWindow::StopRun() {
  // The run stops after the page it is writing; if it cannot get there in time, the timer ends
  // the process, even while the run is blocked in a fetch.
  RequestStop();
  toolkit_.Hide();
  toolkit_.StartTimer(WindowTimer::EndProcess, options_.stopBound);
}

void BackupWindow::CopyControlsIntoRequest() {
  request_.blogId = toolkit_.FieldText(WindowField::BlogId);
  request_.password = toolkit_.FieldText(WindowField::Password);
  request_.overseas = toolkit_.OverseasChecked();
}

void BackupWindow::ShowPercent(WindowProgress bar, int percent) {
  // The bar stops at its ends; the label shows the number as it came.
  toolkit_.ShowProgress(bar, std::clamp(percent, 0, 100), std::to_string(percent) + "%");
}

void BackupWindow::SetStatusText(const Text& text) {
  bridge_.Post([this, text = Cp949ToUtf8Lossy(text)] { toolkit_.ShowStatus(text); });
}

void BackupWindow::SetOverallPercent(int percent) {
  bridge_.Post([this, percent] { ShowPercent(WindowProgress::Total, percent); });
}

void BackupWindow::SetFilePercent(int percent) {
  bridge_.Post([this, percent] { ShowPercent(WindowProgress::File, percent); });
}

void BackupWindow::ShowFileProgress(bool visible) {
  bridge_.Post([this, visible] { toolkit_.ShowFileProgress(visible); });
}

void BackupWindow::SetCaptionText(const Text& text) {
  bridge_.Post([this, text = Cp949ToUtf8Lossy(text)] { toolkit_.SetTitle(text); });
}

// The button stays pressable during a run, where it asks whether to stop it. It comes back when a
// run has ended: the title that showed the run's progress then names the program again.
void BackupWindow::EnableBackupButton(bool enable) {
  bridge_.Post([this, enable] {
    runUnderWay_ = !enable;
    toolkit_.SetButtonToolTip(WindowButton::Backup,
                              enable ? window_text::kBackupTooltip : window_text::kStopTooltip);
    if (enable) toolkit_.SetTitle(window_text::kProgramTitle);
  });
}

void BackupWindow::ShowMessage(const Text& text) {
  bridge_.Call(
      [this, text = Cp949ToUtf8Lossy(text)] {
        toolkit_.ShowWarning(text);
        return true;
      },
      true);
}

bool BackupWindow::AskYesNo(const Text& question) {
  return bridge_.Call(
      [this, question = Cp949ToUtf8Lossy(question)] { return toolkit_.AskQuestion(question); }, false);
}

bool BackupWindow::AskRetry(const Text& message) {
  return bridge_.Call(
      [this, message = Cp949ToUtf8Lossy(message)] {
        toolkit_.ShowWarning(message);
        return true;
      },
      false);
}

void BackupWindow::RequestClose() {
  bridge_.Post([this] {
    runUnderWay_ = false;
    toolkit_.StartTimer(WindowTimer::CloseAfterStop, kCloseAfterStopDelay);
  });
}

std::optional<Text> BackupWindow::AskName() {
  return toolkit_.AskName();
}

std::optional<std::string> BackupWindow::AskFolder() {
  return toolkit_.AskFolder();
}

}  // namespace plimo
