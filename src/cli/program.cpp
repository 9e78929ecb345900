/*
 * Runs the command-line backup. It parses the options with CLI11, converts the id, the name and
 * the password to code page 949, builds a TerminalView and starts the backup through
 * OnStartBackup, while an update check on another thread shares the same InternetSession. The
 * StartResult, and after a started run the RunEnd, are mapped to exit statuses. runStop and
 * runStarted are shared with the Ctrl-C handler. runStarted is set only after the start succeeds,
 * so a stop before then ends the program at once.
 */
#include "cli/program.hpp"

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stop_token>
#include <thread>

#include "blog/archive_layout.hpp"
#include "cli/console.hpp"
#include "cli/export_command.hpp"
#include "cli/korean_usage.hpp"
#include "cli/password.hpp"
#include "cli/terminal_view.hpp"
#include "job/backup_request.hpp"
#include "job/run_outcome.hpp"
#include "job/running_backup.hpp"
#include "job/start_backup.hpp"
#include "net/run_settings.hpp"
#include "net/update_check.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "program_version.hpp"

namespace {

// The footer text lists each of these values, so the two must change together.
enum ExitStatus : int {
  kCompleted = 0,
  kUsage = 1,
  kInputOrLogin = 2,
  kBlogMissing = 3,
  kArchiveUnwritable = 4,
  kServiceFailing = 5,
  kFilesMissing = 6,
  kServiceUnreachable = 7,
  kStopped = 130,
};

// One status a line, so that the list reads on a terminal of 80 columns.
constexpr const char* kExitStatusFooter =
    "끝내는 상태:\n"
    "    0 백업을 끝까지 마침\n"
    "    1 사용법 오류\n"
    "    2 입력 또는 로그인 실패\n"
    "    3 블로그가 없거나 등록되지 않음\n"
    "    4 백업 폴더나 그 안의 파일을 쓸 수 없음\n"
    "    5 목록 페이지를 계속 받지 못함 (저장한 페이지는 남음)\n"
    "    6 끝까지 마쳤으나 받지 못한 파일이 있음 (에러정보.txt)\n"
    "    7 Plimo 서비스에 접속할 수 없음\n"
    "  130 중지됨\n"
    "\n"
    "비밀번호는 PLIMO_PASSWORD 환경 변수, --password-stdin, 또는 터미널의 입력으로 받습니다.\n"
    "\n"
    "백업을 WordPress 등 다른 블로그로 옮기려면: plimo-backup export --help";

// How long AwaitRun waits after a stop request before the program ends without the run.
constexpr auto kStopGrace = std::chrono::seconds(5);

// The stop of the program's one run, which the stop requests reach once the run has started.
std::stop_source runStop;
// Before a run has started, nothing would watch runStop, so OnStopRequest exits instead of
// requesting a stop.
std::atomic<bool> runStarted{false};

// Ctrl-C is the window's close: during a run the current page is finished and the run stops;
// a second Ctrl-C, or one while nothing runs, ends at once.
void OnStopRequest() {
  // request_stop returns true only for the call that made the request, so a second Ctrl-C falls
  // through to the exit.
  if (runStarted && runStop.request_stop()) return;
  plimo::cli::RestoreConsoleTitle();
  // _Exit runs no destructors or atexit handlers, which is why the title is restored by hand
  // first.
  std::_Exit(kStopped);
}

// Started maps to 0 only for a moment: RunProgram replaces it with the status of the RunEnd. A
// value outside the cases falls through to the return after the switch.
int ExitStatusOf(plimo::StartResult result) {
  switch (result) {
    case plimo::StartResult::Started:
      return kCompleted;
    case plimo::StartResult::InputMissing:
    case plimo::StartResult::Cancelled:
    case plimo::StartResult::LoginFailed:
      return kInputOrLogin;
    case plimo::StartResult::ServiceUnreachable:
      return kServiceUnreachable;
    case plimo::StartResult::FolderRefused:
    case plimo::StartResult::FolderNotCreated:
      return kArchiveUnwritable;
  }
  return kInputOrLogin;
}

int ExitStatusOf(plimo::RunEnd end) {
  switch (end) {
    case plimo::RunEnd::Completed:
    case plimo::RunEnd::Unused:
      return kCompleted;
    case plimo::RunEnd::NotFound:
    case plimo::RunEnd::NotRegistered:
      return kBlogMissing;
    case plimo::RunEnd::WriteFailed:
      return kArchiveUnwritable;
    case plimo::RunEnd::PagesUnavailable:
    case plimo::RunEnd::ListCutShort:
      return kServiceFailing;
    case plimo::RunEnd::FilesMissing:
      return kFilesMissing;
    case plimo::RunEnd::Stopped:
      return kStopped;
  }
  return kStopped;
}

// The caller gets nothing back after the error is printed, and ends the program with its own
// status.
std::optional<plimo::Text> FromArgument(const std::string& utf8, const char* what) {
  std::optional<plimo::Text> text = plimo::Utf8ToCp949(utf8);
  if (!text) std::cerr << what << ": 한국어 코드 페이지로 쓸 수 없는 문자가 있습니다.\n";
  return text;
}

// Built from UTF-8 as such: a path made from a narrow string reads it in the system's code page.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  // Built from UTF-8 bytes, for example the three bytes of one Hangul syllable, the path keeps
  // that syllable instead of reading each byte in a code page.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// After a stop the person learns what is left and how to go on.
std::string WhereTheStoppedArchiveIs(const plimo::Text& archiveFolder) {
  return "백업은 " + plimo::Cp949ToUtf8Lossy(plimo::DisplayPath(archiveFolder)) +
         "에 있습니다. 같은 폴더로 다시 백업하면 이미 받은 파일은 건너뛰고 이어서 받습니다.";
}

// What the terminal saw of the list page that kept failing.
std::string CauseOf(const plimo::FetchReply& reply, const plimo::RunSettings& settings) {
  // A transport failure is named first; the HTTP status is looked at only when there was none.
  // Example for TooLarge: 8388608 bytes gives "8MB", and the integer division shows 1.5 MB as 1.
  switch (reply.failure) {
    case plimo::FetchFailure::NoConnection:
      return "원인: 서버에 연결하지 못했습니다.";
    case plimo::FetchFailure::NoAnswer:
      return "원인: 서버가 제한 시간 안에 응답하지 않았습니다.";
    case plimo::FetchFailure::BrokenOff:
      return "원인: 응답이 도중에 끊겼습니다.";
    case plimo::FetchFailure::TooLarge:
      return "원인: 서버가 보낸 페이지가 너무 큽니다 (" +
             std::to_string(settings.largestPageBytes / (1024 * 1024)) + "MB를 넘습니다).";
    case plimo::FetchFailure::None:
      break;
  }
  // A reply of 200 with no failure that still kept failing was empty or too short.
  if (reply.status != 200)
    return "원인: 서버가 HTTP " + std::to_string(reply.status) + " 상태로 응답했습니다.";
  return "원인: 서버가 비어 있거나 너무 짧은 페이지를 보냈습니다.";
}

// Waits for the run; after a stop request it gets kStopGrace to finish its page, and the program
// ends without it when it cannot.
const plimo::RunOutcome& AwaitRun(plimo::RunningBackup& run, const plimo::Text& archiveFolder) {
  // A null outcome means the run did not end within kStopGrace.
  if (const plimo::RunOutcome* outcome = run.AwaitEnd(kStopGrace)) return *outcome;
  std::cerr << "\n중지: 현재 페이지를 마치지 못하고 끝냅니다. " << WhereTheStoppedArchiveIs(archiveFolder)
            << "\n"
            << std::flush;
  plimo::cli::RestoreConsoleTitle();
  // _Exit leaves the run's thread as it is instead of waiting for it or destroying it.
  std::_Exit(kStopped);
}

}  // namespace

namespace plimo::cli {

int RunProgram(std::vector<std::string> arguments) {
  // The export command is handed off before CLI11 sees the arguments, so this program's required
  // options do not apply to it.
  if (arguments.size() > 1 && arguments[1] == kExportCommand) return RunExportCommand(std::move(arguments));
  CLI::App app{"Plimo 블로그 백업 프로그램: 블로그 하나를 오프라인 사본으로 저장합니다.", "plimo-backup"};
  // Must come before the add_option calls, which take the Korean group name from the defaults.
  plimo::cli::UseKoreanUsage(app);
  app.footer(kExitStatusFooter);
  std::string id, out, name;
  bool open = false, noOpen = false, passwordStdin = false, quiet = false;
  app.add_option("--id", id, "블로그 아이디")->required();
  app.add_option("--out", out,
                 "백업할 폴더 (없으면 상위 폴더까지 만들고, 그 안에 블로그백업 폴더를 만듭니다)")
      ->required();
  app.add_option("--name", name, "국외 거주자의 이름 (비어 있어도 됩니다)");
  auto* openFlag = app.add_flag("--open", open, "백업이 끝나면 index.html을 브라우저로 엽니다");
  app.add_flag("--no-open", noOpen, "백업이 끝나도 브라우저를 열지 않습니다")->excludes(openFlag);
  app.add_flag("--password-stdin", passwordStdin,
               "비밀번호를 표준 입력의 첫 줄에서 읽습니다 (PLIMO_PASSWORD가 우선)");
  app.add_flag("--quiet", quiet, "진행 상황을 출력하지 않습니다");
  app.set_version_flag("--version", "plimo-backup " PLIMO_VERSION, "프로그램의 버전을 보이고 끝냅니다");
  try {
    // CLI11 wants mutable char pointers; they point into arguments, which outlives the parse.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::Success& success) {
    // CLI11 throws Success for --help and --version; exit prints the text and returns 0.
    return app.exit(success);
  } catch (const CLI::ParseError& error) {
    // Every parse error, whatever code CLI11 would give, ends with status 1.
    app.exit(error);
    return kUsage;
  }

  plimo::BackupRequest request;
  // The arguments are checked before the password is read, so a bad --id or --name ends the
  // program without a prompt.
  const std::optional<plimo::Text> blogId = FromArgument(id, "--id");
  const std::optional<plimo::Text> typedName = FromArgument(name, "--name");
  if (!blogId || !typedName) return kUsage;
  const std::optional<plimo::Text> password =
      FromArgument(plimo::cli::ReadPassword(passwordStdin ? plimo::cli::PasswordSource::StandardInput
                                                          : plimo::cli::PasswordSource::EnvironmentOrPrompt),
                   "비밀번호");
  // A password with characters outside the code page counts as an input failure (2), not as a
  // usage error.
  if (!password) return kInputOrLogin;
  request.blogId = *blogId;
  request.password = *password;
  // The mere presence of --name counts, so --name "" still marks the request as overseas.
  request.overseas = app.count("--name") > 0;

  const bool onTerminal = IsConsole(Stream::Error);
  // --quiet wins, then a live line when standard error is a console; otherwise progress is printed
  // as lines. CLI11 rejects --open together with --no-open, so at most one of them is set.
  plimo::cli::TerminalView view(quiet        ? plimo::cli::Progress::Quiet
                                : onTerminal ? plimo::cli::Progress::Live
                                             : plimo::cli::Progress::Lines,
                                open     ? plimo::cli::OpenArchive::Yes
                                : noOpen ? plimo::cli::OpenArchive::No
                                         : plimo::cli::OpenArchive::Ask,
                                typedName,
                                Utf8Of(std::filesystem::absolute(PathFromUtf8(out)).lexically_normal()));

  // From here on, Ctrl-C goes to OnStopRequest.
  OnStopRequests(&OnStopRequest);

  // The update check shares the session, never opens a browser and never holds up the run.
  plimo::InternetSession session;
  // Read at the end to choose between joining this thread and leaving it running.
  std::atomic<bool> updateChecked{false};
  // The thread holds session and view by reference; this is why the end of RunProgram never
  // destroys them while the thread still runs.
  std::thread updateCheck([&] {
    if (const auto link = plimo::CheckForUpdate(session))
      view.PrintLine("이 프로그램의 새 버전이 있습니다: " + plimo::Cp949ToUtf8Lossy(*link));
    updateChecked = true;
  });

  // The run watches runStop, so a stop requested by OnStopRequest reaches it.
  plimo::RunningBackup run(runStop);
  const plimo::StartResult started = plimo::OnStartBackup(request, session, view, run);
  int status = ExitStatusOf(started);
  // With an id but no password, the likely cause is that no terminal was there to prompt on, so
  // the other two ways of giving the password are named.
  if (started == plimo::StartResult::InputMissing && !request.blogId.empty() && request.password.empty())
    view.PrintLine(
        "비밀번호는 PLIMO_PASSWORD 환경 변수로 주거나, --password-stdin을 붙여 표준 입력의 첫 줄로 주세요.");
  if (started == plimo::StartResult::Started) {
    // Set only now: from here a Ctrl-C asks the run to stop instead of ending the program.
    runStarted = true;
    const plimo::RunOutcome& outcome = AwaitRun(run, request.archiveFolder);
    const plimo::RunEnd end = outcome.end;
    status = ExitStatusOf(end);
    const std::filesystem::path book =
        plimo::NativePath(outcome.archiveFolder) / PathFromUtf8(plimo::kBookName);
    // The book is named only for runs that reached the end of the list, and only when the file
    // exists.
    if ((end == plimo::RunEnd::Completed || end == plimo::RunEnd::FilesMissing) && !quiet &&
        std::filesystem::is_regular_file(book))
      view.PrintLine("전자책 (EPUB): " + Utf8Of(book));
    if (end == plimo::RunEnd::PagesUnavailable)
      view.PrintLine(CauseOf(outcome.listPageFailure, request.bounds));
    if (end == plimo::RunEnd::Stopped)
      view.PrintLine("중지: " + WhereTheStoppedArchiveIs(outcome.archiveFolder));
    // A blog that is not there leaves nothing to keep, so the folders made for --out are removed
    // again when they are empty.
    if (end == plimo::RunEnd::NotFound || end == plimo::RunEnd::NotRegistered)
      view.RemoveMadeFoldersLeftEmpty();
  }
  if (started == plimo::StartResult::FolderNotCreated) view.RemoveMadeFoldersLeftEmpty();
  // Only statuses 0 and 6 reached the end. For example, a stop (130) gives NotTheEnd, so no
  // completed final status is printed.
  view.Finish(status == kCompleted || status == kFilesMissing ? plimo::cli::RunReached::End
                                                               : plimo::cli::RunReached::NotTheEnd);

  // The session and the view would be destroyed under the still-running check, so the thread is
  // detached and _Exit skips those destructors. Standard error is flushed first because _Exit does
  // not flush it.
  if (!updateChecked) {
    // Its answer no longer matters; the session it borrows must not be torn down under it.
    updateCheck.detach();
    std::cerr << std::flush;
    std::_Exit(status);
  }
  updateCheck.join();
  return status;
}

}  // namespace plimo::cli
