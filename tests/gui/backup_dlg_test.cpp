/*
 * Drives a real CBackupDlg through Qt Test the way a user and the backup worker would. Controls
 * are looked up by object name, and the dialog is closed in three ways. Reports from another
 * thread go through View(), and the tests wait with QTRY_ macros for the widgets to follow. Each
 * test builds its own QuietWindow, whose Options() feed the dialog and which records opened links
 * and whether the process was ended. A BoxAnswerer set up beforehand answers the next message box
 * with a chosen button and keeps what it saw, so modal boxes never hold a test.
 */
#include "app/backup_dlg.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <thread>

#include "app/bitmaps.hpp"
#include "app/dialog_layout.hpp"
#include "app/hover_button.hpp"
#include "app/window_shape.hpp"
#include "app/window_texts.hpp"
#include "gui/gui_test.hpp"
#include "net/service.hpp"
#include "platform/codepage.hpp"

namespace plimo::test {
namespace {

// The three ways a user can end the window, used as plain ints so they can travel through a QTest
// data column.
enum CloseWay { kEscape, kCloseButton, kWindowClose };

template <class Widget>
Widget* Control(CBackupDlg& dialog, const char* name) {
  // Finds a child by type and object name; qFatal stops the whole run at once when a control is
  // renamed or retyped, instead of leaving a null pointer to crash later.
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

std::unique_ptr<CBackupDlg> ShownWindow(QuietWindow& quiet) {
  // The dialog is built from the quiet options, so update checks, browser opening and process
  // ending stay inside the test.
  auto dialog = std::make_unique<CBackupDlg>(quiet.Options());
  dialog->show();
  dialog->activateWindow();
  // A window that never becomes active only warns, so the test goes on and fails only where
  // activation matters.
  if (!QTest::qWaitForWindowActive(dialog.get())) qWarning("the window did not become active");
  return dialog;
}

// The three checks are independent, so a value outside CloseWay closes nothing.
void Close(CBackupDlg& dialog, int way) {
  if (way == kEscape) QTest::keyClick(&dialog, Qt::Key_Escape);
  if (way == kCloseButton) Control<CHoverButton>(dialog, "closeButton")->click();
  if (way == kWindowClose) dialog.close();
}

// Shared data rows for the tests that run once per close way.
void AddCloseWays() {
  QTest::addColumn<int>("way");
  QTest::newRow("Escape") << int(kEscape);
  QTest::newRow("close button") << int(kCloseButton);
  QTest::newRow("window closed") << int(kWindowClose);
}

// Runs the operations on a thread of their own, as the worker does, and waits until they have
// been handed over.
void FromWorker(const std::function<void()>& operations) {
  // join returns when the operations have returned; the callers still wait with QTRY_ until the
  // widgets show their effect.
  std::thread worker(operations);
  worker.join();
}

}  // namespace

class BackupDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // The skin gives a frameless 352x208 window whose mask leaves out three pixels at each corner.
  // That is why the twelve listed points must be outside and the area must be 352*208 - 12 =
  // 73204.
  void HasItsShapeSizeAndTitle() {
    QuietWindow quiet;
    CBackupDlg dialog(quiet.Options());
    QCOMPARE(dialog.size(), QSize(352, 208));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Plimo 블로그 백업 프로그램 v0.26 By Quelm"));

    const QRegion mask = dialog.mask();
    const QPoint corners[] = {{0, 0},   {1, 0},   {0, 1},   {350, 0},   {351, 0},   {351, 1},
                              {0, 206}, {0, 207}, {1, 207}, {350, 207}, {351, 207}, {351, 206}};
    for (const QPoint corner : corners)
      QVERIFY2(!mask.contains(corner), qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    int area = 0;
    // Summing the rectangles gives the area because the rectangles of a QRegion do not overlap.
    for (const QRect& rect : mask) area += rect.width() * rect.height();
    QCOMPARE(area, 352 * 208 - 12);
  }

  // The drag band is rows 0 through 28, so row 28 drags and row 29 is the first that does not; x
  // stays at 120.
  void DragsOnlyByTheTitleBand_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");
    QTest::newRow("top row") << 0 << true;
    QTest::newRow("y 10") << 10 << true;
    QTest::newRow("last row of the band") << 28 << true;
    QTest::newRow("first row below") << 29 << false;
    QTest::newRow("y 40") << 40 << false;
  }
  void DragsOnlyByTheTitleBand() {
    QFETCH(int, y);
    QFETCH(bool, drags);
    QCOMPARE(InDragBand(QPoint(120, y)), drags);
  }

  // Each line edit must lie inside the frame the skin paints for it.
  void FieldsSitInsideTheSkinFrames() {
    QuietWindow quiet;
    CBackupDlg dialog(quiet.Options());
    QVERIFY(skin::kBlogIdFrame.contains(Control<QLineEdit>(dialog, "blogIdEdit")->geometry()));
    QVERIFY(skin::kPasswordFrame.contains(Control<QLineEdit>(dialog, "passwordEdit")->geometry()));
  }

  // Every focusable control is tried, because the default-button handling of a dialog could react
  // to Return in any of them.
  void ReturnDoesNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("ID field") << "blogIdEdit";
    QTest::newRow("password field") << "passwordEdit";
    QTest::newRow("status line") << "statusLine";
    QTest::newRow("check box") << "overseasCheck";
  }
  // Only the ID is typed, so if Return reached the Backup command it would open the
  // missing-password warning; the null activeModalWidget check catches that.
  void ReturnDoesNothing() {
    QFETCH(QString, control);
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::keyClicks(Control<QLineEdit>(*dialog, "blogIdEdit"), QStringLiteral("myblog"));
    QWidget* target = Control<QWidget>(*dialog, control.toLatin1().constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Enter);
    // Gives any queued reaction to the keys time to happen before the checks.
    QTest::qWait(50);
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void ClosingWhenIdleEndsTheWindow_data() { AddCloseWays(); }
  // An idle close accepts the dialog, hides it and leaves the process running.
  void ClosingWhenIdleEndsTheWindow() {
    QFETCH(int, way);
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    Control<QLineEdit>(*dialog, "blogIdEdit")->insert(QString::fromUtf8("내블로그"));
    Control<QCheckBox>(*dialog, "overseasCheck")->setChecked(true);
    Close(*dialog, way);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    // Like every ending of the dialog, it copies the controls into the request.
    QCOMPARE(dialog->Request().blogId, Cp949("내블로그"));
    QVERIFY(dialog->Request().overseas);
    QVERIFY(!quiet.processEnded);
  }

  void ClosingDuringARunHidesAndStops_data() { AddCloseWays(); }
  // During a run each close way asks to stop. Answered Yes, the window hides, a stop is requested
  // and a 5000 ms timer is armed to end the process, while the dialog itself does not finish.
  void ClosingDuringARunHidesAndStops() {
    QFETCH(int, way);
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // What the Backup command tells the window when it has started a run.
    dialog->View().EnableBackupButton(false);
    // The answerer must exist before Close, because the stop question is a modal box that would
    // otherwise wait for a user.
    BoxAnswerer stop(QMessageBox::Yes);
    Close(*dialog, way);
    QVERIFY(stop.answered());
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->Run().StopRequested());
    auto* endTimer = Control<QTimer>(*dialog, "endProcessTimer");
    QVERIFY(endTimer->isActive());
    QCOMPARE(endTimer->interval(), 5000);
    QCOMPARE(finished.count(), 0);
  }

  void ARunThatDoesNotStopInTimeEndsTheProcess() {
    QuietWindow quiet;
    BackupWindowOptions options = quiet.Options();
    // A 50 ms bound lets the end-process timer fire well inside the 1000 ms wait below.
    options.stopBound = std::chrono::milliseconds(50);
    CBackupDlg dialog(options);
    dialog.show();
    dialog.View().EnableBackupButton(false);
    BoxAnswerer stop(QMessageBox::Yes);
    dialog.close();
    // Still false right after close, which shows the process is ended by the timer and not by the
    // close itself.
    QVERIFY(!quiet.processEnded);
    QTRY_VERIFY_WITH_TIMEOUT(quiet.processEnded, 1000);
  }

  // After the Yes, the worker's RequestClose lets the dialog finish normally, so the process is
  // not ended.
  void AStoppedRunClosesTheWindow() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->View().EnableBackupButton(false);
    BoxAnswerer stop(QMessageBox::Yes);
    dialog->close();
    FromWorker([&] { dialog->View().RequestClose(); });
    // The 1000 ms allowance covers the short close-after-stop timer that RequestClose arms.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 1000);
    QVERIFY(!quiet.processEnded);
  }

  // Focus set by hand right after show is taken back by the start-up focus timer.
  void TheIdFieldHasTheFocusSoonAfterStart() {
    QuietWindow quiet;
    CBackupDlg dialog(quiet.Options());
    auto* blogId = Control<QLineEdit>(dialog, "blogIdEdit");
    auto* password = Control<QLineEdit>(dialog, "passwordEdit");
    dialog.show();
    // Before the event loop turns, so the timer cannot have run yet.
    password->setFocus();
    QCOMPARE(dialog.focusWidget(), password);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Once the 100 ms focus timer has run, the focus is on the ID field again.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.focusWidget(), blogId, 1000);
    QCOMPARE(Control<QTimer>(dialog, "focusTimer")->interval(), 100);
  }

  void ButtonsFollowTheActivationAndKeepTheirSizes() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    struct Expected {
      const char* name;
      int active;
      int inactive;
      QSize size;
    };
    // Each button has an active and an inactive strip, and a fixed size.
    const Expected buttons[] = {
        {"backupButton", resource::kBackupActive, resource::kBackupInactive, QSize(70, 26)},
        {"devBlogButton", resource::kDevBlogActive, resource::kDevBlogInactive, QSize(91, 26)},
        {"minimizeButton", resource::kMinimizeActive, resource::kMinimizeInactive, QSize(15, 15)},
        {"closeButton", resource::kCloseActive, resource::kCloseInactive, QSize(15, 15)},
    };
    // A point in the title band, where the shown pixel is compared against the skin bitmap for
    // each activation state.
    const QPoint inBand(200, 12);
    const auto skinPixel = [&](int id) { return bitmap::Load(id).toImage().pixel(inBand); };
    // grab renders the dialog as it is now, so the pixel reflects the skin currently painted.
    const auto shownPixel = [&] { return dialog->grab().toImage().pixel(inBand); };
    QCOMPARE(shownPixel(), skinPixel(resource::kSkinActive));
    for (const Expected& expected : buttons)
      QCOMPARE(Control<CHoverButton>(*dialog, expected.name)->StripId(), expected.active);

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The repaint after losing activation arrives through events, hence QTRY_COMPARE.
    QTRY_COMPARE(shownPixel(), skinPixel(resource::kSkinInactive));
    for (const Expected& expected : buttons) {
      auto* button = Control<CHoverButton>(*dialog, expected.name);
      QCOMPARE(button->StripId(), expected.inactive);
      // The request for 120x120 must be ignored: buttons keep their fixed sizes whatever the
      // activation.
      button->resize(120, 120);
      QCOMPARE(button->size(), expected.size);
    }

    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QTRY_COMPARE(shownPixel(), skinPixel(resource::kSkinActive));
    for (const Expected& expected : buttons) {
      auto* button = Control<CHoverButton>(*dialog, expected.name);
      QCOMPARE(button->StripId(), expected.active);
      QCOMPARE(button->size(), expected.size);
    }
  }

  void ReportingOperationsMoveTheBarsAndLabels() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    auto* fileBar = Control<QProgressBar>(*dialog, "fileProgress");
    auto* fileLabel = Control<QLabel>(*dialog, "filePercent");
    auto* totalBar = Control<QProgressBar>(*dialog, "totalProgress");
    auto* totalLabel = Control<QLabel>(*dialog, "totalPercent");
    auto* status = Control<QLineEdit>(*dialog, "statusLine");
    auto* backup = Control<CHoverButton>(*dialog, "backupButton");
    // Before any run, the file bar and its label are hidden, the status shows the waiting text and
    // the total starts at 0%.
    QVERIFY(!fileBar->isVisible() && !fileLabel->isVisible());
    QCOMPARE(status->text(), QString::fromUtf8("현재 상태 : 백업대기중"));
    QCOMPARE(totalLabel->text(), QStringLiteral("0%"));

    FromWorker([&] {
      dialog->View().EnableBackupButton(false);
      dialog->View().ShowFileProgress(true);
      dialog->View().SetFilePercent(37);
      // 150 is given on purpose, to check how a value above the bar's end is shown.
      dialog->View().SetOverallPercent(150);
      dialog->View().SetStatusText(Format(Cp949("%d페이지 백업중...(페이지 분석)"), 12));
      dialog->View().SetCaptionText(Cp949("42% 완료"));
    });
    // The file label changes last among the widgets checked, so waiting on it lets the checks that
    // follow read settled values.
    QTRY_COMPARE(fileLabel->text(), QStringLiteral("37%"));
    QVERIFY(fileBar->isVisible() && fileLabel->isVisible());
    QCOMPARE(fileBar->value(), 37);
    // Above 100 the bar is full and the label says what it was given.
    QCOMPARE(totalBar->value(), 100);
    QCOMPARE(totalLabel->text(), QStringLiteral("150%"));
    QCOMPARE(status->text(), QString::fromUtf8("12페이지 백업중...(페이지 분석)"));
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("42% 완료"));
    // During a run the button stays pressable: it offers to stop the run.
    QVERIFY(backup->isEnabled());
    QCOMPARE(backup->toolTip(), QString::fromUtf8(window_text::kStopTooltip));

    FromWorker([&] {
      dialog->View().ShowFileProgress(false);
      // After 150, the value 7 shows that the bar follows each report, also downward.
      dialog->View().SetOverallPercent(7);
    });
    QTRY_COMPARE(totalLabel->text(), QStringLiteral("7%"));
    QCOMPARE(totalBar->value(), 7);
    QVERIFY(!fileBar->isVisible() && !fileLabel->isVisible());
  }

  void TheTitleNamesTheProgramAgainAfterARun() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    FromWorker([&] {
      dialog->View().EnableBackupButton(false);
      dialog->View().SetCaptionText(Cp949("50% 완료"));
      dialog->View().SetOverallPercent(100);
      dialog->View().SetCaptionText(Cp949("100%"));
    });
    QTRY_COMPARE(dialog->windowTitle(), QStringLiteral("100%"));
    FromWorker([&] { dialog->View().EnableBackupButton(true); });
    // EnableBackupButton(true) marks the end of the run, which puts the program title and the
    // backup tooltip back.
    QTRY_COMPARE(dialog->windowTitle(), QString::fromUtf8(window_text::kProgramTitle));
    QCOMPARE(Control<CHoverButton>(*dialog, "backupButton")->toolTip(),
             QString::fromUtf8(window_text::kBackupTooltip));
  }

  // A long path loses its middle, never a part of a character; the whole text is the tooltip.
  void ALongStatusIsShortenedInItsMiddle() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    // The path mixes two-byte characters and spaces, so shortening it byte by byte in CP949 could
    // cut a character in half.
    const std::string path = "/home/사용자/아주 긴 이름의 폴더/또 하나의 긴 폴더 이름/내 블로그 백업 !/블로그백업";
    // Utf8ToCp949 gives an optional, which is dereferenced here.
    FromWorker([&] { dialog->View().SetStatusText(*Utf8ToCp949("백업완료 (" + path + ")")); });
    auto* status = Control<QLineEdit>(*dialog, "statusLine");
    QTRY_VERIFY(status->text().startsWith(QString::fromUtf8("백업완료 (")));
    const QString shown = status->text();
    // U+2026 is the horizontal ellipsis that replaces the cut middle.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.endsWith(QString::fromUtf8("/블로그백업)")));
    // The shortened text must fit inside the field's contents width.
    QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
    QCOMPARE(status->toolTip(), QString::fromUtf8(("백업완료 (" + path + ")").c_str()));
    // A replacement character would mean a two-byte character had been split.
    QVERIFY(!shown.contains(QChar::ReplacementCharacter));
  }

  void BoxesOfARunAreModalAndAnswered_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("result");
    const int ok = QMessageBox::Ok;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("message") << "message" << ok << int(QMessageBox::Warning) << ok << true;
    QTest::newRow("question, yes") << "question" << int(QMessageBox::Yes) << int(QMessageBox::Question)
                                   << yesNo << true;
    QTest::newRow("question, no") << "question" << int(QMessageBox::No) << int(QMessageBox::Question) << yesNo
                                  << false;
    // A retry box shows only Ok, and Ok counts as retrying, so it gives true.
    QTest::newRow("retry: the user retries") << "retry" << ok << int(QMessageBox::Warning) << ok << true;
  }
  void BoxesOfARunAreModalAndAnswered() {
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(bool, result);
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    // Holds -1 until the worker has its reply; it is atomic because the worker writes it and the
    // GUI thread reads it.
    std::atomic<int> answered{-1};
    std::thread worker([&] {
      const Text text = Cp949("등록되지 않은 블로그입니다.");
      bool reply = true;
      if (kind == "message") dialog->View().ShowMessage(text);
      if (kind == "question") reply = dialog->View().AskYesNo(text);
      if (kind == "retry") reply = dialog->View().AskRetry(text);
      answered = reply ? 1 : 0;
    });
    // Polling keeps the event loop turning, so the box can be shown and answered while the worker
    // waits. The join comes only after that.
    QTRY_VERIFY(answered.load() != -1);
    worker.join();
    QVERIFY(answerer.answered());
    QCOMPARE(answered.load(), result ? 1 : 0);
    // The box caption is the program name, without the version found in the window title.
    QCOMPARE(answerer.seen().caption, QString::fromUtf8("Plimo 블로그 백업 프로그램"));
    QCOMPARE(answerer.seen().text, QString::fromUtf8("등록되지 않은 블로그입니다."));
    QCOMPARE(int(answerer.seen().icon), icon);
    QCOMPARE(int(answerer.seen().buttons), buttons);
  }

  void ClosingTheWindowReleasesItsThreadsWaitingForAnAnswer() {
    QuietWindow quiet;
    // With an update link set, the start-up check finds a newer build and asks about it.
    quiet.updateLink = Text("http://127.0.0.1/PlimoBackup/new");
    auto dialog = std::make_unique<CBackupDlg>(quiet.Options());
    // The update check asks its question, but the event loop never gets to show it.
    QThread::msleep(50);
    QVERIFY(dialog->UpdateCheckRunning());
    // Destroying the dialog while the check waits for an answer must release that thread without
    // any link being opened.
    dialog.reset();
    QVERIFY(quiet.Opened().empty());
  }

  void TheBackupCommandSaysWhatIsMissing_data() {
    QTest::addColumn<QString>("blogId");
    QTest::addColumn<QString>("message");
    // With no ID, the ID is asked for first, even though the password is empty too.
    QTest::newRow("both fields empty") << QString() << QString::fromUtf8("먼저 아이디를 입력하세요.");
    QTest::newRow("password empty") << QStringLiteral("myblog")
                                    << QString::fromUtf8("먼저 비밀번호를 입력하세요.");
  }
  void TheBackupCommandSaysWhatIsMissing() {
    QFETCH(QString, blogId);
    QFETCH(QString, message);
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QTest::keyClicks(Control<QLineEdit>(*dialog, "blogIdEdit"), blogId);
    BoxAnswerer answerer(QMessageBox::Ok);
    // The button stays enabled and no run starts, so the user can correct the fields and press
    // again.
    QTest::mouseClick(Control<CHoverButton>(*dialog, "backupButton"), Qt::LeftButton);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(answerer.seen().text, message);
    QCOMPARE(answerer.seen().icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen().caption, QString::fromUtf8("Plimo 블로그 백업 프로그램"));
    QVERIFY(Control<CHoverButton>(*dialog, "backupButton")->isEnabled());
    QVERIFY(!dialog->Run().UnderWay());
  }

  void ANewerBuildIsOfferedAtStart_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("yes opens the link") << int(QMessageBox::Yes) << true;
    QTest::newRow("no leaves it") << int(QMessageBox::No) << false;
  }
  void ANewerBuildIsOfferedAtStart() {
    QFETCH(int, answer);
    QFETCH(bool, opens);
    QuietWindow quiet;
    quiet.updateLink = Text("http://127.0.0.1/PlimoBackup/new");
    BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    // The question may come before the window is active, so nothing waits for that.
    CBackupDlg dialog(quiet.Options());
    dialog.show();
    // The answer to the question is only acted on afterwards, so the test also waits for the check
    // thread to end before reading Opened.
    QTRY_VERIFY(answerer.answered());
    QTRY_VERIFY(!dialog.UpdateCheckRunning());
    QCOMPARE(answerer.seen().text,
             QString::fromUtf8("이 프로그램의 새 버전이 검색되었습니다. 지금 확인하시겠습니까?"));
    QCOMPARE(answerer.seen().icon, QMessageBox::Question);
    QCOMPARE(quiet.Opened(), opens ? std::vector<std::string>{"http://127.0.0.1/PlimoBackup/new"}
                                   : std::vector<std::string>{});
  }

  // The quiet options give no update link, so the check ends without any box and nothing is
  // opened.
  void NoNewerBuildAsksNothing() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QTRY_VERIFY(!dialog->UpdateCheckRunning());
    QTest::qWait(50);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(quiet.Opened().empty());
  }

  void TitleButtonsAndDeveloperBlog() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QTest::mouseClick(Control<CHoverButton>(*dialog, "devBlogButton"), Qt::LeftButton);
    // The developer-blog button opens DEV_BLOG_URL through the options' browser hook, which
    // QuietWindow records.
    QCOMPARE(quiet.Opened(), std::vector<std::string>{DEV_BLOG_URL});
    QTest::mouseClick(Control<CHoverButton>(*dialog, "minimizeButton"), Qt::LeftButton);
    QTRY_VERIFY(dialog->isMinimized());
  }

  void TheTitleBandMenuOpensTheAboutBox() {
    QuietWindow quiet;
    const auto dialog = ShownWindow(quiet);
    QString entry;
    bool aboutShown = false;
    // Queued before sendEvent, this runs inside the menu's own event loop, while the menu is still
    // open.
    QTimer::singleShot(0, dialog.get(), [&] {
      QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      entry = menu->actions().value(0)->text();
      // Queued before trigger, so it runs inside the about box's modal loop, checks its title and
      // closes it with Escape.
      QTimer::singleShot(0, dialog.get(), [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        aboutShown = QApplication::activeModalWidget()->windowTitle() ==
                     QString::fromUtf8("Plimo 블로그 백업 프로그램");
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
      });
      menu->actions().value(0)->trigger();
      // Closing the menu lets sendEvent return, so entry can be compared right after it.
      menu->close();
    });
    QContextMenuEvent inBand(QContextMenuEvent::Mouse, QPoint(100, 10), dialog->mapToGlobal(QPoint(100, 10)));
    // Opening the menu blocks sendEvent until the menu closes.
    QApplication::sendEvent(dialog.get(), &inBand);
    QCOMPARE(entry, QString::fromUtf8("PlimoBackup 정보(&A)..."));
    QTRY_VERIFY(aboutShown);

    QContextMenuEvent belowBand(QContextMenuEvent::Mouse, QPoint(100, 40),
                                dialog->mapToGlobal(QPoint(100, 40)));
    // A context menu below the band opens nothing, so no popup is active right after the event.
    QApplication::sendEvent(dialog.get(), &belowBand);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
  }
};

// Registers the test class with the shared GUI test runner.
static RegisterGuiTest<BackupDlgTest> registration;

}  // namespace plimo::test

#include "backup_dlg_test.moc"
