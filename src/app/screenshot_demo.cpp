/*
 * Captures the Qt backup window in several states as PNG files in the given folder, plus the name
 * dialog and the about box on their own. A plain coloured widget at the screen's origin serves as
 * the backdrop, and the dialog sits over it. Wait spins a local event loop so showing, painting
 * and queued work happen before each grab. The order of the steps matters: the idle shot comes
 * first, then the run scene, then the stop question answered No, and only then is the backdrop
 * activated for the inactive shot. The result is 0 only when every image was saved.
 */
#include "app/screenshot_demo.hpp"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/about_dlg.hpp"
#include "app/backup_dlg.hpp"
#include "app/hover_button.hpp"
#include "app/input_name_dlg.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

// Screen pixels kept on each side of a grabbed window: a 300x200 frame gives a 324x224 picture.
constexpr int kMargin = 12;
// Top-left corner of the dialog, inside the 420x280 backdrop so the backdrop shows around it.
constexpr QPoint kWindowPlace{24, 24};

// The thread keeps handling events while it waits, unlike a sleep, so paints and timers go on
// during the delay.
void Wait(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// Taken from the screen rather than from the widget, so the window's real shape shows against
// what lies behind it.
bool SaveScreenAround(const QWidget& window, const QDir& folder, const QString& name) {
  const QRect area = window.frameGeometry().adjusted(-kMargin, -kMargin, kMargin, kMargin);
  // Window 0 with these coordinates grabs that part of the whole screen, whatever lies there.
  const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (shot.save(folder.filePath(name))) return true;
  std::fprintf(stderr, "screenshot-demo: cannot save %s\n", qPrintable(folder.filePath(name)));
  return false;
}

// 백업하기 pressed during the run: its question over the window, pictured with it and answered No.
bool SaveStopQuestion(CBackupDlg& dialog, const QDir& folder, const QString& name) {
  bool saved = false;
  // This is queued before the click, which runs the question's modal loop, so it fires while the
  // box is up.
  QTimer::singleShot(std::chrono::milliseconds(500), &dialog, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // The union takes in a box that stands partly outside the dialog.
    const QRect area = dialog.frameGeometry().united(box->frameGeometry()).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QPixmap shot = dialog.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    saved = shot.save(folder.filePath(name));
    box->button(QMessageBox::No)->click();
  });
  // Returns only once the question is answered, which the timer above does.
  dialog.findChild<CHoverButton*>(QStringLiteral("backupButton"))->click();
  if (!saved) std::fprintf(stderr, "screenshot-demo: cannot save %s\n", qPrintable(folder.filePath(name)));
  return saved;
}

// grab renders the widget alone, without its frame or the backdrop; hiding it afterwards keeps it
// out of the next picture.
bool SaveWidget(QWidget& widget, const QDir& folder, const QString& name) {
  widget.show();
  Wait(std::chrono::milliseconds(300));
  const bool saved = widget.grab().save(folder.filePath(name));
  widget.hide();
  return saved;
}

// What the window shows in the middle of a run, reported from a thread of its own as a run does.
void PlayRunScene(JobView& view) {
  // The thread is joined at once, so all six calls have been made before this returns.
  std::thread run([&view] {
    view.EnableBackupButton(false);
    view.SetStatusText(Format(Cp949("%d페이지 백업중...(첨부파일 다운로드)"), 3));
    view.SetOverallPercent(42);
    view.SetCaptionText(Format(Cp949("%d%% 완료"), 42));
    view.ShowFileProgress(true);
    view.SetFilePercent(67);
  });
  run.join();
}

}  // namespace

int RunScreenshotDemo(const QString& folderPath) {
  QDir folder(folderPath);
  // Creates the folder and any missing parents; an existing folder succeeds.
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "screenshot-demo: cannot create %s\n", qPrintable(folderPath));
    return 1;
  }

  // A plain desktop behind the window; activating it later makes the window inactive.
  QWidget desktop(nullptr, Qt::FramelessWindowHint);
  QPalette desktopColours = desktop.palette();
  desktopColours.setColor(QPalette::Window, QColor(0x4a, 0x6f, 0x8f));
  desktop.setPalette(desktopColours);
  desktop.setAutoFillBackground(true);
  desktop.setGeometry(0, 0, 420, 280);
  desktop.show();

  BackupWindowOptions options;
  // Stubs: no update is found, nothing is opened in a browser, and ending the process does
  // nothing, so the demo survives every path.
  options.checkForUpdate = [](const InternetSession&) { return std::optional<Text>(); };
  options.openInBrowser = [](const std::string&) { return true; };
  options.endProcess = [] {};
  CBackupDlg dialog(options);
  dialog.move(kWindowPlace);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  Wait(std::chrono::milliseconds(500));

  // Any failed save leaves saved false for good.
  bool saved = SaveScreenAround(dialog, folder, QStringLiteral("idle.png"));
  PlayRunScene(dialog.View());
  // Gives the event loop time to deal with what the run scene reported.
  Wait(std::chrono::milliseconds(300));
  saved &= SaveScreenAround(dialog, folder, QStringLiteral("running.png"));
  saved &= SaveStopQuestion(dialog, folder, QStringLiteral("stop-question.png"));
  desktop.activateWindow();
  Wait(std::chrono::milliseconds(300));
  saved &= SaveScreenAround(dialog, folder, QStringLiteral("inactive.png"));

  CInputNameDlg nameDialog(&dialog);
  saved &= SaveWidget(nameDialog, folder, QStringLiteral("name-dialog.png"));
  CAboutDlg about(&dialog);
  saved &= SaveWidget(about, folder, QStringLiteral("about.png"));
  return saved ? 0 : 1;
}

}  // namespace plimo
