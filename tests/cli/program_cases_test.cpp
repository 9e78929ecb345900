// The command-line cases that the Linux program and the Windows one under Wine pass alike: the
// archive, the exit statuses, the password, Korean folder names, a second run, replies that fail
// or attack, kept connections, and Ctrl-C.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <thread>

#include "connection_trap.hpp"
#include "platform/codepage.hpp"
#include "sim/request_url.hpp"
#include "support/book_file.hpp"
#include "support/run_command.hpp"
#include "tested_program.hpp"

namespace plimo::test {
namespace {

using namespace std::chrono_literals;
using sim::FaultKind;

// A port on 127.0.0.1 that nothing listens on: taken from the system, then given up.
int ClosedPort() {
  // The address keeps port 0, which asks the kernel for a free ephemeral port on bind. No listen()
  // is ever called, and the socket is closed once getsockname has read the port back, so a
  // connection to that port is refused.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(listener);
  // sin_port is in network byte order; ntohs gives the number that goes into the proxy URL.
  return ntohs(address.sin_port);
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string rather
// than an error, so comparisons against it simply fail.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Relative paths of regular files only, in a sorted set, so two archive trees compare with one
// equality. recursive_directory_iterator throws if the root does not exist.
std::set<std::string> FilesIn(const std::filesystem::path& root) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), root).string());
  return files;
}

// A relative path containing ".part-" marks a file still being written; a finished run must leave
// none.
bool HasPendingFiles(const std::filesystem::path& root) {
  for (const std::string& file : FilesIn(root))
    if (file.find(".part-") != std::string::npos) return true;
  return false;
}

size_t FilesRequested(const sim::Simulator& sim) {
  const std::vector<sim::LoggedRequest> requests = sim.Requests();
  return static_cast<size_t>(
      std::count_if(requests.begin(), requests.end(), [](const sim::LoggedRequest& request) {
        return request.url.starts_with("http://blogfiles") || request.url.starts_with("http://mfiles");
      }));
}

// All the program writes on a terminal of its own until it ends; under Wine that terminal is the
// console, which turns the program's UTF-16 into the terminal's UTF-8.
std::string SaidOnATerminal(const TestedProgram& program, const std::vector<std::string>& arguments,
                            std::chrono::seconds bound) {
  // The argv is the program's command, then its leading arguments, then the test's own arguments.
  // execv does no PATH search, so the command must be a path.
  std::vector<std::string> all{program.command};
  all.insert(all.end(), program.leadingArguments.begin(), program.leadingArguments.end());
  all.insert(all.end(), arguments.begin(), arguments.end());
  int terminal = -1;
  // forkpty makes the new pseudo-terminal the child's standard input, output and error and its
  // controlling terminal; the parent reads everything through `terminal`.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    std::vector<char*> argv;
    // The child works on its own copy of `all` after the fork, so the non-const data() pointers
    // stay valid until execv.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    ::_exit(127);
  }
  std::string said;
  // The bound covers the whole read. A program that never ends still returns what it said, and is
  // killed below.
  const auto until = std::chrono::steady_clock::now() + bound;
  for (;;) {
    pollfd ready{terminal, POLLIN, 0};
    if (std::chrono::steady_clock::now() >= until || ::poll(&ready, 1, 100) < 0) break;
    char buffer[4096];
    // The code reads on POLLHUP as well as POLLIN, so bytes still buffered when the child closes
    // its side are not lost.
    const ssize_t count = (ready.revents & (POLLIN | POLLHUP)) ? ::read(terminal, buffer, sizeof buffer) : 0;
    if (count > 0) said.append(buffer, static_cast<size_t>(count));
    // A read error, or a hangup with nothing left to read, means no process holds the terminal any
    // more, so output is complete.
    if (count < 0 || (count == 0 && (ready.revents & POLLHUP))) break;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(terminal);
  return said;
}

TEST_P(EitherProgram, HelpReadsInKoreanOnATerminal) {
  // Only the help output is examined; the exit status does not matter here.
  const std::string said = SaidOnATerminal(program(), {"--help"}, kRunBound);
  for (const char* text : {"사용법: plimo-backup [옵션]", "블로그 아이디", "130 중지됨", "PLIMO_PASSWORD 환경 변수"})
    EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
}

TEST_P(EitherProgram, WritesTheLinuxProgramsArchiveIntoAKoreanFolderAndFetchesNothingTwice) {
  sim.AddBlog({"blogger",
               "secret",
               "시험 블로그",
               sim::BlogKind::Normal,
               {.listPages = 2, .postsPerPage = 2, .imagesPerPost = 2, .attachmentsPerPost = 1}});
  Serve();
  const std::filesystem::path reference = folder.native() / "linux";
  const std::filesystem::path korean = folder.native() / "한글 폴더";
  // The reference archive always comes from the Linux program started directly, whatever the
  // parameter. So the Windows program's archive is held to the Linux one byte for byte.
  auto linuxRun = LinuxProgram().Start({"--id", "blogger", "--out", reference.string(), "--no-open"},
                                       {"http_proxy=" + proxy, "PLIMO_PASSWORD=secret"});
  ASSERT_EQ(linuxRun->Wait(kRunBound), 0) << linuxRun->standardError();
  // program().Path gives the folder as the tested program names it, a Windows path when
  // windowsPaths is set.
  auto run = Run({"--id", "blogger", "--out", program().Path(korean), "--no-open"});
  ASSERT_EQ(run->Wait(kRunBound), 0) << Said(*run);
  EXPECT_NE(Said(*run).find("백업완료 (" + program().Path(korean / "블로그백업") + ")"), std::string::npos)
      << Said(*run);

  const std::filesystem::path expected = reference / "블로그백업";
  const std::filesystem::path written = korean / "블로그백업";
  const std::set<std::string> expectedFiles = FilesIn(expected);
  const std::set<std::string> writtenFiles = FilesIn(written);
  EXPECT_EQ(writtenFiles, expectedFiles);
  for (const std::string& file : expectedFiles) {
    // A missing file is already reported by the set comparison above; comparing its contents would
    // only add noise.
    if (!writtenFiles.contains(file)) continue;
    // The book file carries the time of its run, so it is compared with that time ignored; every
    // other file must be identical.
    if (file == kBookFile)
      EXPECT_TRUE(SameBookButForItsTime(ReadFile(written / file), ReadFile(expected / file)));
    else
      EXPECT_TRUE(ReadFile(written / file) == ReadFile(expected / file)) << file;
  }
  // The English locale makes epubcheck print the English sentence matched below.
  const CommandResult checked = RunCommand("java -Duser.language=en -jar /usr/share/java/epubcheck.jar " +
                                           ShellQuoted((written / kBookFile).string()));
  EXPECT_NE(checked.output.find("No errors or warnings detected."), std::string::npos) << checked.output;

  // The request log is cleared so that FilesRequested counts only the second run's requests, made
  // against the archive the first run left.
  sim.ClearRequests();
  run = Run({"--id", "blogger", "--out", program().Path(korean), "--no-open"});
  ASSERT_EQ(run->Wait(kRunBound), 0) << Said(*run);
  EXPECT_EQ(FilesRequested(sim), 0u) << "a second run fetches no file it has";
}

TEST_P(EitherProgram, ExitStatusTellsHowTheRunEnded) {
  sim.AddFault({.urlPart = "blogId=missing", .kind = FaultKind::Status404, .times = -1});
  sim.AddFault({.urlPart = "pidlogin.login?id=busy", .kind = FaultKind::Busy503, .times = -1});
  sim.AddBlog({"missing", "secret", "", sim::BlogKind::Normal, {.listPages = 1}});
  sim.AddBlog({"unregistered", "secret", "", sim::BlogKind::Unregistered, {}});
  sim.AddBlog({"unused", "secret", "", sim::BlogKind::Unused, {}});
  // Every character here means something in a query unless it is escaped.
  const std::string escapedPassword = "a&pw=b%41+c d#e?f한";
  sim.AddBlog({"escaped", escapedPassword, "", sim::BlogKind::Normal, {.listPages = 1, .postsPerPage = 1}});
  Serve();
  const std::filesystem::path file = folder.native() / "a file";
  std::ofstream(file) << "not a folder";
  const std::string refused = "로그인에 실패하였습니다. 아이디와 비밀번호를 다시 확인하세요.";
  const std::string unreachable = "Plimo 서비스에 접속할 수 없습니다.";
  // Each case holds an expected exit status and a message that must appear in what the program
  // said. proxyUrl is set only for the closed-port case.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string message;
    std::string proxyUrl{};
  } cases[] = {
      {"no arguments", {}, {}, 1, "사용법 오류: --id 옵션이 필요합니다.\n도움말은 --help로 봅니다."},
      {"a password argument",
       {"--id", "blogger", "--out", "x", "--password", "secret"},
       {},
       1,
       "사용법 오류: 알 수 없는 인수입니다: secret --password"},
      {"both open flags",
       {"--id", "a", "--out", "x", "--open", "--no-open"},
       {},
       1,
       "--open 옵션과 --no-open 옵션은 함께 쓸 수 없습니다."},
      {"no password",
       Backup(),
       {},
       2,
       "먼저 비밀번호를 입력하세요.\n비밀번호는 PLIMO_PASSWORD 환경 변수로 주거나, --password-stdin을"},
      {"wrong password", Backup(), {"PLIMO_PASSWORD=wrong"}, 2, refused},
      {"escaped password", Backup("escaped"), {"PLIMO_PASSWORD=" + escapedPassword}, 0, "백업완료"},
      {"blog not found", Backup("missing"), {"PLIMO_PASSWORD=secret"}, 3, "블로그를 찾을 수 없습니다."},
      {"not registered", Backup("unregistered"), {"PLIMO_PASSWORD=secret"}, 3, "등록되지 않은 블로그입니다."},
      {"never used", Backup("unused"), {"PLIMO_PASSWORD=secret"}, 0, "아직 사용되지 않은 블로그입니다."},
      {"folder not creatable",
       {"--id", "blogger", "--out", program().Path(file / "inside"), "--no-open"},
       {"PLIMO_PASSWORD=secret"},
       4,
       program().Path(file / "inside" / "블로그백업") + " 폴더를 만들거나 쓸 수 없습니다."},
      {"closed proxy port",
       Backup(),
       {"PLIMO_PASSWORD=secret"},
       7,
       unreachable,
       "http://127.0.0.1:" + std::to_string(ClosedPort())},
      {"503 from the service", Backup("busy"), {"PLIMO_PASSWORD=secret"}, 7, unreachable},
  };
  // The archive is removed before each case, so the existence check below reflects this case
  // alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Archive());
    auto child = Run(c.arguments, c.environment, c.proxyUrl);
    EXPECT_EQ(child->Wait(kRunBound), c.status) << Said(*child);
    EXPECT_NE(Said(*child).find(c.message), std::string::npos) << Said(*child);
    // An unreachable service must not be reported as a refused login.
    if (c.status == 7) {
      EXPECT_EQ(Said(*child).find(refused), std::string::npos);
    }
    // Likewise, a refused login must not be reported as an unreachable service.
    if (c.message == refused) {
      EXPECT_EQ(Said(*child).find(unreachable), std::string::npos);
    }
    // Status 2 (no usable password) and status 7 (service unreachable) must stop the run before
    // the archive folder is created.
    if (c.status == 2 || c.status == 7) {
      EXPECT_FALSE(std::filesystem::exists(Archive()));
    }
  }
}

TEST_P(EitherProgram, TakesThePasswordFromStandardInput) {
  Serve();
  // The password is given only on standard input and there is no PLIMO_PASSWORD, so this run has
  // no password it accepts and exits 2.
  auto child = Run(Backup(), {}, "", "secret\n");
  // Without --password-stdin the password is asked on a terminal, and there is none here.
  EXPECT_EQ(child->Wait(kRunBound), 2) << Said(*child);

  std::vector<std::string> arguments = Backup();
  arguments.push_back("--password-stdin");
  child = Run(arguments, {}, "", "secret\n");
  EXPECT_EQ(child->Wait(kRunBound), 0) << Said(*child);
  // Every login request must carry the password read from standard input.
  for (const auto& request : sim.Requests()) {
    if (request.url.find("pidlogin") != std::string::npos) {
      EXPECT_NE(request.url.find("pw=secret"), std::string::npos);
    }
  }
}

// Every way a media file can fail to arrive, hostile ones included: the run still reaches its end,
// the file is logged and counted, nothing half-written stays, and a later run that gets the file is
// a full success again.
TEST_P(EitherProgram, MissingFilesAreLoggedCountedAndEndTheRunWithStatusSix) {
  // The trap records any connection made to it. A redirect aimed at it that the program followed
  // directly, instead of through the proxy, shows up in the check after the loop.
  ConnectionTrap trap;
  const std::string trapHost = "127.0.0.1:" + std::to_string(trap.port());
  Serve();
  // The first image URL of the first post on the first list page, which every case here makes
  // fail.
  const std::string image = sim.Pages("blogger").front().front().imageUrls.front();
  const size_t path = image.find('/', std::string_view("http://").size());
  const std::string movedImage = image.substr(0, path) + std::string(sim::kMovedPrefix) + image.substr(path);
  const struct {
    const char* name;
    sim::FaultSpec fault;
    bool runsToTheSizeBound = false;
  } cases[] = {
      {"404", {.urlPart = image, .kind = FaultKind::Status404, .times = -1}},
      {"401", {.urlPart = image, .kind = FaultKind::Status401, .times = -1}},
      {"cut mid-body", {.urlPart = image, .kind = FaultKind::CloseMidBody, .times = -1}},
      {"empty body", {.urlPart = image, .kind = FaultKind::Empty, .times = -1}},
      {"no answer", {.urlPart = image, .kind = FaultKind::Hang, .times = -1}},
      {"huge Content-Length", {.urlPart = image, .kind = FaultKind::HugeContentLength, .times = -1}, true},
      {"redirected to another host",
       {.urlPart = image,
        .kind = FaultKind::RedirectTo,
        .times = -1,
        .location = "http://" + trapHost + "/x.jpg"}},
      // Both lead to the picture itself: only the reading of the reply refuses it. (A tab in the
      // status line is the Linux table's: Wine shows WinINet the status line rebuilt.)
      {"redirect with two Location headers",
       {.urlPart = image, .kind = FaultKind::TwoLocations, .times = -1, .location = movedImage}},
  };
  const std::string sentence =
      "파일 1개를 저장하지 못했습니다. 에러정보.txt에서 목록을 확인한 뒤 다시 백업하세요.";
  const std::string separator = program().windowsPaths ? "\\" : "/";
  for (const auto& c : cases) {
    // Cases that read until the size bound are skipped for a program that does not reach that
    // bound quickly enough to finish within kRunBound.
    if (c.runsToTheSizeBound && !program().readsToTheFileBoundQuickly) continue;
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Archive());
    // Faults are cleared so that only this case's fault is active.
    sim.ClearFaults();
    sim.AddFault(c.fault);
    auto child = Run(Backup());
    // Status 6 means the run reached its end with files missing.
    ASSERT_EQ(child->Wait(kRunBound), 6) << Said(*child);
    EXPECT_NE(Said(*child).find("백업완료 (" + program().Path(Archive()) + ") " + sentence),
              std::string::npos)
        << Said(*child);
    // P1.html holds the post whose image failed, so its presence shows the run carried on past the
    // failure.
    EXPECT_TRUE(std::filesystem::exists(Archive() / "P1.html"));
    EXPECT_FALSE(HasPendingFiles(Archive()));
    const std::string log = ReadFile(Archive() / "에러정보.txt");
    // Exactly one line: the single failed image, without duplicates.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // The log is CP949. The URL is matched as is, but the sentence and the archive path are
    // converted before matching. The line ends with the images folder and the program's separator.
    EXPECT_NE(log.find(image + *Utf8ToCp949("파일을 다운로드하지 못했습니다. " +
                                            program().Path(Archive() / "images") + separator)),
              std::string::npos)
        << log;
  }
  EXPECT_FALSE(trap.WasConnected()) << "a request went around the proxy";

  // The archive from the last case is kept, so this run completes the missing file into the same
  // folder. A log left over from earlier runs must then disappear.
  sim.ClearFaults();
  auto again = Run(Backup());
  EXPECT_EQ(again->Wait(kRunBound), 0) << Said(*again);
  EXPECT_FALSE(std::filesystem::exists(Archive() / "에러정보.txt"))
      << "the file arrived: the log names nothing that is still missing";
}

// A name from a hostile page reaches the service as the same bytes from either system: WinINet would
// read its backslashes as folders and climb out of the path, so both send them escaped.
TEST_P(EitherProgram, AsksForAHostileNameByItsOwnBytes) {
  // A path with backslashes. If read as folder separators, it would climb above the archive.
  const std::string climbing = "/avicon/..\\..\\..\\..\\evil4.gif";
  const std::string sent = "/avicon/..%5C..%5C..%5C..%5Cevil4.gif";
  sim.AddBlog({"blogger",
               "secret",
               "",
               sim::BlogKind::Normal,
               {.listPages = 1, .postsPerPage = 1, .commentsPerPost = 1, .firstAviconPath = climbing}});
  Serve();
  auto child = Run(Backup());
  EXPECT_EQ(child->Wait(kRunBound), 0) << Said(*child);
  const std::vector<sim::LoggedRequest> requests = sim.Requests();
  // The name must be requested once with its backslashes escaped as %5C and answered with 200.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const sim::LoggedRequest& request) {
    return request.url == "http://item.plimo.kr" + sent && request.status == 200;
  }));
  // Any request naming evil4.gif must be exactly the escaped one, so no unescaped form ever left
  // the program.
  for (const sim::LoggedRequest& request : requests)
    EXPECT_EQ(request.url.find("evil4.gif") != std::string::npos,
              request.url == "http://item.plimo.kr" + sent)
        << request.url;
  // The archive folder must be the only entry left in the test folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.native()))
    EXPECT_EQ(entry.path().filename(), "블로그백업") << "written outside the archive";
}

// Pages that never end, announce more than they hold, trickle, or send the program elsewhere: each
// ends bounded, and the run carries on as it would without the page.
TEST_P(EitherProgram, HostilePagesEndBoundedAndTheRunCarriesOn) {
  ConnectionTrap trap;
  const std::string trapHost = "127.0.0.1:" + std::to_string(trap.port());
  sim.AddBlog({"blogger",
               "secret",
               "",
               sim::BlogKind::Normal,
               {.listPages = 3,
                .postsPerPage = 1,
                .commentsPerPost = 1,
                .imagesPerPost = 0,
                .attachmentsPerPost = 0}});
  Serve();
  const struct {
    const char* name;
    sim::FaultSpec fault;
  } cases[] = {
      {"endless list page", {.urlPart = "currentPage=2", .kind = FaultKind::EndlessBody}},
      {"huge Content-Length on the home page", {.urlPart = ".do", .kind = FaultKind::HugeContentLength}},
      {"trickling version text", {.urlPart = "version.txt", .kind = FaultKind::Trickle, .pauseMs = 500}},
      {"list page redirected to https",
       {.urlPart = "currentPage=2", .kind = FaultKind::RedirectTo, .location = "https://" + trapHost + "/x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Archive());
    sim.ClearFaults();
    sim.AddFault(c.fault);
    auto child = Run(Backup());
    // Each hostile reply must still let the run exit 0 and write the last list page, P3.html.
    EXPECT_EQ(child->Wait(kRunBound), 0) << Said(*child);
    EXPECT_TRUE(std::filesystem::exists(Archive() / "P3.html"));
    EXPECT_FALSE(HasPendingFiles(Archive()));
  }
  EXPECT_FALSE(trap.WasConnected()) << "a request went around the proxy";
}

// Each thread keeps one connection for its requests; the server closing it after a few requests,
// or while it idles through a Retry-After, costs a new connection and no failed request.
TEST_P(EitherProgram, KeepsItsConnectionsAndReopensThoseTheServerClosed) {
  const struct {
    const char* name;
    sim::NetworkSwitches network;
    std::optional<sim::FaultSpec> fault;
    // This counts reopenings forced by a fault; reopenings after every requestsPerConnection
    // requests are counted separately.
    int forcedReopenings;  // besides those after every requestsPerConnection requests
  } cases[] = {
      {"persistent", {.keepAlive = true}, std::nullopt, 0},
      {"closed after three requests", {.keepAlive = true, .requestsPerConnection = 3}, std::nullopt, 0},
      {"idle connection dropped",
       {.keepAlive = true, .idleLimitSeconds = 1},
       sim::FaultSpec{.urlPart = "currentPage=2", .kind = FaultKind::Busy503, .retryAfter = 2},
       1},
  };
  // The login, the update check and the run each have a thread.
  constexpr int kThreads = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Archive());
    // Each case gets a fresh simulator, so its network switches and its connection count start
    // fresh and apart from the fixture's sim.
    sim::Simulator server;
    server.AddBlog({"blogger",
                    "secret",
                    "",
                    sim::BlogKind::Normal,
                    {.listPages = 2, .postsPerPage = 2, .imagesPerPost = 1, .attachmentsPerPost = 1}});
    // In the idle case, page 2 answers 503 with Retry-After 2 s. The connection waits longer than
    // the server's 1 s idle limit, so the server drops it and one reopening is forced.
    if (c.fault) server.AddFault(*c.fault);
    server.SetNetwork(c.network);
    auto child = Run(Backup(), {"PLIMO_PASSWORD=secret"}, server.Start());
    ASSERT_EQ(child->Wait(kRunBound), 0) << Said(*child);
    EXPECT_TRUE(std::filesystem::exists(Archive() / "P2.html"));
    const std::vector<sim::LoggedRequest> requests = server.Requests();
    // A reply other than 200 is allowed only as the 503 the fault itself produces.
    for (const sim::LoggedRequest& request : requests)
      EXPECT_TRUE(request.status == 200 || (c.fault && request.status == 503))
          << request.url << " " << request.status;
    const int requestCount = static_cast<int>(requests.size());
    // The connection bound is checked only for a program marked as keeping connections through the
    // proxy.
    if (!program().keepsConnectionsThroughTheProxy) continue;
    // One connection per thread, plus one per requestsPerConnection requests, plus forced
    // reopenings. Example: 20 requests closed after three give 3 + 6 + 0 = 9 at most.
    EXPECT_LE(server.ConnectionsOpened(),
              kThreads + requestCount / c.network.requestsPerConnection + c.forcedReopenings)
        << requestCount << " requests";
  }
}

// Wine hands SIGINT to a console program as the console's Ctrl-C event, which reaches the handler
// the program set with SetConsoleCtrlHandler.
TEST_P(EitherProgram, CtrlCFinishesThePageAndStops) {
  sim.AddBlog({"blogger",
               "secret",
               "",
               sim::BlogKind::Normal,
               {.listPages = 3, .postsPerPage = 2, .imagesPerPost = 2, .attachmentsPerPost = 0}});
  Serve();
  auto child = Run(Backup());
  // SIGINT is sent only once page 2 is being analysed, so there is a page in progress to finish.
  ASSERT_TRUE(child->WaitForError("2페이지 백업중...(페이지 분석)", kRunBound)) << Said(*child);
  const auto interrupted = std::chrono::steady_clock::now();
  child->Signal(SIGINT);
  // 130 is 128 plus SIGINT. The run is allowed 20 s to end, but must stop within 5.5 s of the
  // signal.
  EXPECT_EQ(child->Wait(20s), 130) << Said(*child);
  EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 5500ms);
  // Page 2 is finished, page 3 is never started, and the .hhc file written at the end of a full
  // run is absent.
  EXPECT_TRUE(std::filesystem::exists(Archive() / "P2.html"));
  EXPECT_FALSE(std::filesystem::exists(Archive() / "P3.html"));
  EXPECT_FALSE(std::filesystem::exists(Archive() / "블로그.hhc"));
  EXPECT_FALSE(HasPendingFiles(Archive()));
  EXPECT_NE(Said(*child).find("중지: 백업은 " + program().Path(Archive()) + "에 있습니다."),
            std::string::npos)
      << Said(*child);
}

// A list page the service never answers holds the run past its stop: the program waits out the grace
// and says it could not finish the page, or a second Ctrl-C ends it at once.
TEST_P(EitherProgram, AStopThatCannotFinishItsPageEndsAfterTheGraceOrASecondCtrlC) {
  // Page 2 of the list never gets an answer, so the page in progress at the stop cannot be
  // finished.
  sim.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, {.listPages = 3, .postsPerPage = 2}});
  sim.AddFault({.urlPart = "currentPage=2&", .kind = FaultKind::Hang, .times = -1});
  Serve();
  const struct {
    const char* name;
    bool secondCtrlC;
    std::chrono::milliseconds least, most;
  } cases[] = {{"grace", false, 4500ms, 20s}, {"second Ctrl-C", true, 0ms, 4s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto child = Run(Backup());
    ASSERT_TRUE(child->WaitForError("2페이지 백업중...(페이지 분석)", kRunBound)) << Said(*child);
    child->Signal(SIGINT);
    if (c.secondCtrlC) {
      // The pause lets the first SIGINT be delivered and handled. Two standard signals that are
      // pending together merge into one.
      std::this_thread::sleep_for(300ms);
      child->Signal(SIGINT);
    }
    // Timing starts after the last signal, so the second Ctrl-C case measures only its own effect.
    const auto interrupted = std::chrono::steady_clock::now();
    EXPECT_EQ(child->Wait(30s), 130) << Said(*child);
    const auto took = std::chrono::steady_clock::now() - interrupted;
    EXPECT_GE(took, c.least);
    EXPECT_LT(took, c.most);
    EXPECT_TRUE(std::filesystem::exists(Archive() / "P1.html"));
    // The message that the page could not be finished belongs only to the grace case. A second
    // Ctrl-C ends the run without it.
    EXPECT_EQ(Said(*child).find("마치지 못하고") != std::string::npos, !c.secondCtrlC) << Said(*child);
  }
}

}  // namespace
}  // namespace plimo::test
