// Whole runs started from the window against the in-process simulator: the worker reports to the
// window from its own thread, asks its questions there, and stops when the window is closed.
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/backup_dlg.hpp"
#include "app/hover_button.hpp"
#include "app/window_texts.hpp"
#include "gui/gui_test.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo::test {
namespace {

template <class Widget>
Widget* Control(CBackupDlg& dialog, const char* name) {
  // Finds a control by object name. A missing name ends the whole run through qFatal rather than
  // leaving a null for later steps.
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

// The simulator with the blog "blogger" (password "secret"), reached as this process's proxy.
struct Service {
  // Adds the blog, starts the simulator and makes the address Start() returns this process's HTTP
  // proxy. Clearing both spellings of no_proxy keeps every host going through it.
  explicit Service(sim::BlogShape shape) {
    sim.AddBlog({"blogger", "secret", "시험 블로그", sim::BlogKind::Normal, shape});
    ::setenv("http_proxy", sim.Start().c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
  }
  // Each test declares its Service first, so it is destroyed after the window.
  ~Service() { sim.Stop(); }

  sim::Simulator sim;
};

// Shortens the run's waits and retries so that faults play out in milliseconds. The window is then
// shown and activated, and the blog id and password are typed in. The bounds are set before any
// run starts.
std::unique_ptr<CBackupDlg> WindowReadyToRun(BackupWindowOptions options) {
  auto dialog = std::make_unique<CBackupDlg>(std::move(options));
  // A reference into the window's own request, so these edits reach the next run.
  RunSettings& settings = dialog->Request().bounds;
  settings.answerBound = std::chrono::milliseconds(2000);
  settings.pauseAfterDownload = std::chrono::milliseconds(0);
  settings.pauseAfterTimeout = std::chrono::milliseconds(10);
  settings.firstRetryPause = std::chrono::milliseconds(10);
  settings.longestRetryPause = std::chrono::milliseconds(40);
  settings.listPageTries = 2;
  dialog->show();
  dialog->activateWindow();
  // An inactive window only warns, because the key clicks below target the edits themselves.
  if (!QTest::qWaitForWindowActive(dialog.get())) qWarning("the window did not become active");
  QTest::keyClicks(Control<QLineEdit>(*dialog, "blogIdEdit"), QStringLiteral("blogger"));
  QTest::keyClicks(Control<QLineEdit>(*dialog, "passwordEdit"), QStringLiteral("secret"));
  return dialog;
}

void PressBackup(CBackupDlg& dialog) {
  // A real mouse click on the hover button named backupButton.
  QTest::mouseClick(Control<CHoverButton>(dialog, "backupButton"), Qt::LeftButton);
}

// A box stands over the middle of the window, give or take the rounding of the two middles.
bool OverTheMiddleOf(const CBackupDlg& dialog, QPoint centre) {
  // Allows 3 pixels on each axis: a box centred at 402,301 over a window centred at 400,300 is off
  // by 2 and 1 and counts as over the middle.
  const QPoint offset = centre - dialog.frameGeometry().center();
  return std::abs(offset.x()) <= 3 && std::abs(offset.y()) <= 3;
}

enum class StopTrigger { BackupButton, Close };

}  // namespace

class WindowRunTest : public QObject {
  Q_OBJECT

 private slots:
  void ARunEndsWithItsQuestionAndTheButtonBack() {
    // Two list pages of three posts each. The chooser is answered with the temporary folder and
    // the closing question with No.
    Service service({.listPages = 2, .postsPerPage = 3});
    TempFolder folder;
    QuietWindow quiet;
    const auto dialog = WindowReadyToRun(quiet.Options());
    // Both watchers are made before the press, so their timers are already polling when the
    // chooser and the question open modally.
    FolderAnswerer chooseFolder(folder.native().string());
    BoxAnswerer question(QMessageBox::No);
    PressBackup(*dialog);
    // Already true here, because the chooser opened and was answered modally within the click.
    QVERIFY(chooseFolder.answered());
    // The run goes on in the background; QTRY keeps events flowing for up to 60 seconds until the
    // closing question is answered.
    QTRY_VERIFY_WITH_TIMEOUT(question.answered(), 60000);
    QCOMPARE(question.seen().text, QString::fromUtf8("백업이 완료되었습니다. 백업된 내용을 보시겠습니까?"));
    QCOMPARE(question.seen().icon, QMessageBox::Question);
    QVERIFY2(OverTheMiddleOf(*dialog, question.seen().centre),
             qPrintable(QStringLiteral("box at %1,%2, window's middle at %3,%4")
                            .arg(question.seen().centre.x())
                            .arg(question.seen().centre.y())
                            .arg(dialog->frameGeometry().center().x())
                            .arg(dialog->frameGeometry().center().y())));

    // Polled, because the title may change back only after the box has closed.
    QTRY_COMPARE(dialog->windowTitle(), QString::fromUtf8(window_text::kProgramTitle));
    QCOMPARE(Control<QProgressBar>(*dialog, "totalProgress")->value(), 100);
    QCOMPARE(Control<QLabel>(*dialog, "totalPercent")->text(), QStringLiteral("100%"));
    QVERIFY(Control<QLineEdit>(*dialog, "statusLine")->text().startsWith(QString::fromUtf8("백업완료 (")));
    QVERIFY(std::filesystem::exists(folder.native() / "블로그백업" / "index.html"));
    // No declines viewing the backup, so nothing was sent to the browser.
    QVERIFY(quiet.Opened().empty());
  }

  void DuringARunBackupAndCloseAskToStop_data() {
    QTest::addColumn<StopTrigger>("trigger");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("백업하기, 예") << StopTrigger::BackupButton << QMessageBox::Yes;
    QTest::newRow("백업하기, 아니요") << StopTrigger::BackupButton << QMessageBox::No;
    QTest::newRow("close, 예") << StopTrigger::Close << QMessageBox::Yes;
    QTest::newRow("close, 아니요") << StopTrigger::Close << QMessageBox::No;
  }

  // 예 stops the run as closing always has; 아니요 lets it go on.
  void DuringARunBackupAndCloseAskToStop() {
    QFETCH(StopTrigger, trigger);
    QFETCH(QMessageBox::StandardButton, answer);
    Service service({.listPages = 4, .postsPerPage = 3});
    // Slow list pages keep the run going while the question stands, and after 아니요 until the test
    // stops it: a run that reached its end would ask its closing question, which nobody answers here.
    service.sim.AddFault(
        {.urlPart = "currentPage=", .kind = sim::FaultKind::SlowBody, .times = -1, .pauseMs = 300});
    TempFolder folder;
    QuietWindow quiet;
    const auto dialog = WindowReadyToRun(quiet.Options());
    // Counting finished tells whether the window ended normally.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    FolderAnswerer chooseFolder(folder.native().string());
    PressBackup(*dialog);
    auto* status = Control<QLineEdit>(*dialog, "statusLine");
    // Page 2 in the status line shows the run is under way before the stop is asked.
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QString::fromUtf8("2페이지")), 30000);

    // Made before the trigger, because the question box opens modally inside that call.
    BoxAnswerer question(answer);
    if (trigger == StopTrigger::BackupButton)
      PressBackup(*dialog);
    else
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Already answered here, because the box ran and closed within the trigger call.
    QVERIFY(question.answered());
    QCOMPARE(question.seen().text, QString::fromUtf8(window_text::kStopQuestion));
    QCOMPARE(question.seen().icon, QMessageBox::Question);
    QVERIFY2(OverTheMiddleOf(*dialog, question.seen().centre),
             qPrintable(QStringLiteral("box at %1,%2, window's middle at %3,%4")
                            .arg(question.seen().centre.x())
                            .arg(question.seen().centre.y())
                            .arg(dialog->frameGeometry().center().x())
                            .arg(dialog->frameGeometry().center().y())));

    // On 예 the window is hidden at once and finishes within 5 seconds with a Stopped outcome. On
    // 아니요 it stays, no stop is requested, and the run reaches page 3 before Escape and 예 end it.
    if (answer == QMessageBox::Yes) {
      QVERIFY(!dialog->isVisible());
      QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
      // Outcome is checked for null before it is dereferenced below.
      QVERIFY(dialog->Run().Outcome() != nullptr);
      QCOMPARE(dialog->Run().Outcome()->end, RunEnd::Stopped);
    } else {
      QVERIFY(dialog->isVisible());
      QVERIFY(!dialog->Run().StopRequested());
      QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QString::fromUtf8("3페이지")), 30000);
      QCOMPARE(finished.count(), 0);
      BoxAnswerer stop(QMessageBox::Yes);
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
      QVERIFY(stop.answered());
      QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    }
    // In both branches the run honours the stop, so the window never calls endProcess.
    QVERIFY(!quiet.processEnded);
  }

  void ARunBlockedInAFetchStillEndsTheProcess() {
    Service service({.listPages = 3});
    // Page 2's list fetch hangs for good, so the run cannot get back to notice a stop.
    service.sim.AddFault({.urlPart = "currentPage=2&", .kind = sim::FaultKind::Hang, .times = -1});
    TempFolder folder;
    QuietWindow quiet;
    BackupWindowOptions options = quiet.Options();
    // The test expects the closing window, once its run stays blocked past this 300 ms bound, to
    // call endProcess instead of finishing.
    options.stopBound = std::chrono::milliseconds(300);
    const auto dialog = WindowReadyToRun(options);
    // The held answer is let go before the window waits for its run, also when a check fails.
    const auto releaseHeldAnswers = qScopeGuard([&] { service.sim.Stop(); });
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    FolderAnswerer chooseFolder(folder.native().string());
    PressBackup(*dialog);
    QTRY_VERIFY_WITH_TIMEOUT(
        Control<QLineEdit>(*dialog, "statusLine")->text().startsWith(QString::fromUtf8("2페이지")), 30000);
    BoxAnswerer stop(QMessageBox::Yes);
    // close() on a running window asks the stop question, which the watcher answers 예.
    dialog->close();
    QVERIFY(stop.answered());
    // endProcess is recorded within 2 seconds and finished is never emitted: the window ended the
    // process instead of closing, and QuietWindow kept the process alive.
    QTRY_VERIFY_WITH_TIMEOUT(quiet.processEnded, 2000);
    QCOMPARE(finished.count(), 0);
  }
};

static RegisterGuiTest<WindowRunTest> registration;

// Started without any display, the window says so in Korean and ends with a status, not an abort.
class ProgramStartTest : public QObject {
  Q_OBJECT

 private slots:
  // Starts the built program with every display variable removed, so Qt finds no platform to show
  // a window on. The program must exit normally with code 1 and say on stderr, in Korean, that
  // there is no screen.
  void WithoutADisplayTheWindowSaysSoAndEnds() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed too; otherwise the offscreen value that the test main sets would
    // reach the child through its environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PLIMO_GUI_PROGRAM), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.contains(QString::fromUtf8("창을 보일 화면이 없습니다")), qPrintable(said));
  }
};

// A second static in the same translation unit, hence the distinct name.
static RegisterGuiTest<ProgramStartTest> startRegistration;

}  // namespace plimo::test

#include "window_run_test.moc"
