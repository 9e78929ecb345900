/*
 * Shared GUI test helpers: a registry of test factories, and modal watchers that poll the active
 * modal widget every 10 ms and answer it once. QuietWindow supplies window options that record
 * update, browser and process-ending requests instead of acting on them.
 */
#include "gui/gui_test.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTimerEvent>

namespace plimo::test {

// The function-local static is built on first use, so RegisterGuiTest objects in any file can add
// to it whatever their order of initialisation.
std::vector<TestFactory>& GuiTests() {
  static std::vector<TestFactory> tests;
  return tests;
}

ModalWatcher::ModalWatcher() {
  startTimer(10);
}

void ModalWatcher::timerEvent(QTimerEvent* event) {
  QWidget* modal = QApplication::activeModalWidget();
  // Polling goes on until a modal of the expected kind appears; after one answer the timer is
  // killed.
  if (answered_ || modal == nullptr || !Answer(*modal)) return;
  answered_ = true;
  killTimer(event->timerId());
}

bool BoxAnswerer::Answer(QWidget& modal) {
  auto* box = qobject_cast<QMessageBox*>(&modal);
  if (box == nullptr) return false;
  // Filled before the click, while the box still stands, so the centre is where it was shown.
  seen_ = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->frameGeometry().center()};
  box->button(answer_)->click();
  return true;
}

bool FolderAnswerer::Answer(QWidget& modal) {
  auto* chooser = qobject_cast<QFileDialog*>(&modal);
  if (chooser == nullptr) return false;
  chooser->setDirectory(QString::fromStdString(folder_));
  static_cast<QDialog*>(chooser)->accept();
  return true;
}

BackupWindowOptions QuietWindow::Options() {
  BackupWindowOptions options;
  options.checkForUpdate = [this](const InternetSession&) { return updateLink; };
  options.openInBrowser = [this](const std::string& target) {
    // The browser callback may run on the run's own thread; this lock is shared with Opened().
    std::lock_guard lock(mutex_);
    opened_.push_back(target);
    return true;
  };
  options.endProcess = [this] { processEnded = true; };
  return options;
}

std::vector<std::string> QuietWindow::Opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace plimo::test
