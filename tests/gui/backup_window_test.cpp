// The window's logic without a toolkit: a window that records what it is asked to do, and a bridge
// that carries every call at once.
#include "app/backup_window.hpp"

#include <QTest>
#include <functional>
#include <map>
#include <vector>

#include "app/resource_ids.hpp"
#include "app/window_texts.hpp"
#include "gui/gui_test.hpp"
#include "platform/codepage.hpp"

namespace plimo::test {
namespace {

// Runs each call at once on the caller's thread, so the tests need no event loop. Call ignores its
// bool argument and returns the call's own result.
class ImmediateBridge : public ThreadBridge {
 public:
  void Post(std::function<void()> call) override { call(); }
  bool Call(std::function<bool()> call, bool) override { return call(); }
  void Close() override {}
};

// Records every request from the window in public fields. fields, overseas and answer are the
// inputs a test sets.
class RecordingWindow : public ToolkitWindow {
 public:
  // A field the test never set reads as an empty Text.
  Text FieldText(WindowField field) const override { return fields.count(field) ? fields.at(field) : Text(); }
  bool OverseasChecked() const override { return overseas; }
  void FocusBlogId() override { focused = true; }
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowProgress(WindowProgress bar, int position, const std::string& label) override {
    progress[bar] = {position, label};
  }
  void ShowFileProgress(bool) override {}
  void SetTitle(const std::string& text) override { title = text; }
  void SetButtonStrip(WindowButton button, int stripId) override { strips[button] = stripId; }
  void SetButtonToolTip(WindowButton button, const std::string& text) override { toolTips[button] = text; }
  void StartTimer(WindowTimer timer, std::chrono::milliseconds delay) override { timers[timer] = delay; }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  // The question is recorded before answer runs, so an answer that changes the run state still
  // leaves the question counted.
  bool AskQuestion(const std::string& question) override {
    questions.push_back(question);
    return answer();
  }
  // No name or folder is ever given.
  std::optional<Text> AskName() override { return std::nullopt; }
  std::optional<std::string> AskFolder() override { return std::nullopt; }
  void Hide() override { hidden = true; }
  void End() override { ended = true; }

  std::map<WindowField, Text> fields;
  bool overseas = false;
  std::function<bool()> answer = [] { return true; };

  bool focused = false;
  std::string status;
  std::map<WindowProgress, std::pair<int, std::string>> progress;
  std::string title;
  std::map<WindowButton, int> strips;
  std::map<WindowButton, std::string> toolTips;
  std::map<WindowTimer, std::chrono::milliseconds> timers;
  std::vector<std::string> warnings;
  std::vector<std::string> questions;
  bool hidden = false;
  bool ended = false;
};

// A window whose run, if any, is pretended through the button the run takes and gives back.
struct Fixture {
  // window is declared last, so bridge, toolkit, opened and processEnded already exist when it is
  // built and when the hooks from Options() touch them.
  Fixture() : window(toolkit, bridge, Options()) {}

  BackupWindowOptions Options() {
    BackupWindowOptions options;
    // The update check never finds a newer build, so opening asks no question.
    options.checkForUpdate = [](const InternetSession&) { return std::optional<Text>(); };
    options.openInBrowser = [this](const std::string& link) {
      opened.push_back(link);
      return true;
    };
    options.endProcess = [this] { processEnded = true; };
    // Matches the 5000 ms that CloseAndBackupDuringARun expects on the end-process timer.
    options.stopBound = std::chrono::milliseconds(5000);
    return options;
  }

  ImmediateBridge bridge;
  RecordingWindow toolkit;
  std::vector<std::string> opened;
  bool processEnded = false;
  BackupWindow window;
};

enum class Trigger { Close, Backup };
// EndsWhileAsked is a run that ends while the stop question is still open.
enum class RunState { Idle, GoesOn, EndsWhileAsked };

}  // namespace

class BackupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensWithTheProgramsTitleActiveButtonsAndTheFocusToCome() {
    Fixture fixture;
    fixture.window.Open();
    const RecordingWindow& toolkit = fixture.toolkit;
    QCOMPARE(toolkit.title, std::string(window_text::kProgramTitle));
    QCOMPARE(toolkit.status, std::string("현재 상태 : 백업대기중"));
    QCOMPARE(toolkit.strips.at(WindowButton::Backup), resource::kBackupActive);
    QCOMPARE(toolkit.strips.at(WindowButton::Close), resource::kCloseActive);
    QCOMPARE(toolkit.toolTips.at(WindowButton::Backup), std::string(window_text::kBackupTooltip));
    // The focus is only moved once the Focus timer fires, which the test does by hand.
    QCOMPARE(toolkit.timers.at(WindowTimer::Focus), std::chrono::milliseconds(100));
    fixture.window.OnTimer(WindowTimer::Focus);
    QVERIFY(toolkit.focused);

    // Losing activation switches all four buttons to their inactive strips.
    fixture.window.OnActivation(Activation::Inactive);
    const std::map<WindowButton, int> grey = {{WindowButton::Backup, resource::kBackupInactive},
                                              {WindowButton::DevBlog, resource::kDevBlogInactive},
                                              {WindowButton::Minimize, resource::kMinimizeInactive},
                                              {WindowButton::Close, resource::kCloseInactive}};
    QCOMPARE(toolkit.strips, grey);
  }

  void CloseAndBackupDuringARun_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<RunState>("run");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stopping");
    QTest::addColumn<bool>("ended");
    QTest::newRow("close, idle") << Trigger::Close << RunState::Idle << true << false << false << true;
    QTest::newRow("close, No") << Trigger::Close << RunState::GoesOn << false << true << false << false;
    QTest::newRow("close, Yes") << Trigger::Close << RunState::GoesOn << true << true << true << false;
    // Once the run has ended while the question was open, Yes stops nothing; a close then ends the
    // window like an idle close.
    QTest::newRow("close, Yes after the run ended")
        << Trigger::Close << RunState::EndsWhileAsked << true << true << false << true;
    QTest::newRow("backup, No") << Trigger::Backup << RunState::GoesOn << false << true << false << false;
    QTest::newRow("backup, Yes") << Trigger::Backup << RunState::GoesOn << true << true << true << false;
    // The same case from the Backup button ends nothing, because the press only offered to stop.
    QTest::newRow("backup, Yes after the run ended")
        << Trigger::Backup << RunState::EndsWhileAsked << true << true << false << false;
  }
  // Yes stops a run that goes on: the window hides and the process ends after the bound if the
  // run has not stopped by then. A run that ended while the question stood is not stopped.
  void CloseAndBackupDuringARun() {
    QFETCH(Trigger, trigger);
    QFETCH(RunState, run);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, stopping);
    QFETCH(bool, ended);
    Fixture fixture;
    // EnableBackupButton(false) is how a run is marked as started.
    if (run != RunState::Idle) fixture.window.EnableBackupButton(false);
    // The answer hook can end the run before the window sees the reply, which is what
    // EndsWhileAsked needs.
    fixture.toolkit.answer = [&] {
      if (run == RunState::EndsWhileAsked) fixture.window.EnableBackupButton(true);
      return answer;
    };
    if (trigger == Trigger::Close) fixture.window.CloseOrStop();
    if (trigger == Trigger::Backup) fixture.window.OnBackupPressed();

    QCOMPARE(fixture.toolkit.questions.size(), size_t(asked ? 1 : 0));
    if (asked) QCOMPARE(fixture.toolkit.questions.front(), std::string(window_text::kStopQuestion));
    QCOMPARE(fixture.window.Run().StopRequested(), stopping);
    QCOMPARE(fixture.toolkit.hidden, stopping);
    QCOMPARE(fixture.toolkit.timers.count(WindowTimer::EndProcess), size_t(stopping ? 1 : 0));
    QCOMPARE(fixture.toolkit.ended, ended);
    if (stopping) {
      QCOMPARE(fixture.toolkit.timers.at(WindowTimer::EndProcess), std::chrono::milliseconds(5000));
      // Firing the EndProcess timer by hand stands for the bound running out, and it must call the
      // endProcess hook.
      fixture.window.OnTimer(WindowTimer::EndProcess);
      QVERIFY(fixture.processEnded);
    }
  }

  void ClosingCopiesTheControlsIntoTheRequest() {
    Fixture fixture;
    fixture.toolkit.fields = {{WindowField::BlogId, Cp949("내블로그")},
                              {WindowField::Password, Text("secret")}};
    fixture.toolkit.overseas = true;
    // Closing while idle reads both fields and the check box into the request.
    fixture.window.CloseOrStop();
    const BackupRequest& request = fixture.window.Request();
    QCOMPARE(request.blogId, Cp949("내블로그"));
    QCOMPARE(request.password, Text("secret"));
    QVERIFY(request.overseas);
  }

  // The run's stop ends in a close a moment later, without a question: the run is over.
  void AStoppedRunClosesTheWindowAfterAMoment() {
    Fixture fixture;
    fixture.window.EnableBackupButton(false);
    QCOMPARE(fixture.toolkit.toolTips.at(WindowButton::Backup), std::string(window_text::kStopTooltip));
    fixture.window.RequestClose();
    // The close is not immediate: it waits for the 100 ms CloseAfterStop timer.
    QCOMPARE(fixture.toolkit.timers.at(WindowTimer::CloseAfterStop), std::chrono::milliseconds(100));
    QVERIFY(!fixture.toolkit.ended);
    fixture.window.OnTimer(WindowTimer::CloseAfterStop);
    QVERIFY(fixture.toolkit.questions.empty());
    QVERIFY(fixture.toolkit.ended);
  }

  // The bar stops at its ends; the label says what the run reported.
  void PercentsBeyondTheBarsEndsFillItAndAreSaidAsTheyCame() {
    Fixture fixture;
    fixture.window.SetOverallPercent(150);
    // -3 is held at the bar's lower end, 0, while its label keeps "-3%".
    fixture.window.SetFilePercent(-3);
    QCOMPARE(fixture.toolkit.progress.at(WindowProgress::Total), std::make_pair(100, std::string("150%")));
    QCOMPARE(fixture.toolkit.progress.at(WindowProgress::File), std::make_pair(0, std::string("-3%")));
  }
};

// Registers the test class with the shared GUI test runner.
static RegisterGuiTest<BackupWindowTest> registration;

}  // namespace plimo::test

#include "backup_window_test.moc"
