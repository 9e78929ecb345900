// plimo-backup as a user runs it: its exit statuses, what it prints, where it takes the password
// from, and Ctrl-C during a run.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "child_process.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

// A port on 127.0.0.1 that nothing listens on: taken from the system, then given up.
int ClosedPort() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(listener);
  return ntohs(address.sin_port);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

size_t LinesIn(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("PLIMO_PASSWORD");
    sim.AddBlog({"blogger",
                 "secret",
                 "시험 블로그",
                 sim::BlogKind::Normal,
                 {.listPages = 1, .postsPerPage = 1, .imagesPerPost = 1, .attachmentsPerPost = 0}});
    proxy = sim.Start();
  }
  void TearDown() override { sim.Stop(); }

  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment = {"PLIMO_PASSWORD=secret"},
                                      const std::string& input = "", const std::string& proxyUrl = "") {
    std::vector<std::string> fullEnvironment{"http_proxy=" + (proxyUrl.empty() ? proxy : proxyUrl),
                                             "no_proxy=", "NO_PROXY="};
    fullEnvironment.insert(fullEnvironment.end(), environment.begin(), environment.end());
    return std::make_unique<ChildProcess>(PLIMO_BACKUP_PROGRAM, arguments, fullEnvironment, input);
  }

  // Permissions do not hold root back, so as root the program runs as nobody, with the temporary
  // folder and the archive open to it.
  std::unique_ptr<ChildProcess> StartWithoutPrivileges(const std::vector<std::string>& arguments) {
    if (::geteuid() != 0) return Start(arguments);
    for (const std::filesystem::path& open : {folder.native(), Archive()})
      std::filesystem::permissions(open, std::filesystem::perms::all, std::filesystem::perm_options::add);
    std::vector<std::string> asNobody{"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                      PLIMO_BACKUP_PROGRAM};
    asNobody.insert(asNobody.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment{"http_proxy=" + proxy,
                                         "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret"};
    return std::make_unique<ChildProcess>("/usr/bin/setpriv", asNobody, environment);
  }

  std::vector<std::string> Backup(const std::string& id = "blogger") const {
    return {"--id", id, "--out", folder.native().string(), "--no-open"};
  }
  std::filesystem::path Archive() const { return folder.native() / "블로그백업"; }

  sim::Simulator sim;
  std::string proxy;
  test::TempFolder folder;
};

TEST_F(CommandLine, BacksUpTheBlogAndSaysWhereItIs) {
  auto child = Start(Backup());
  ASSERT_EQ(child->Wait(60s), 0) << child->standardError();
  EXPECT_TRUE(std::filesystem::exists(Archive() / "P1.html"));
  EXPECT_TRUE(std::filesystem::exists(Archive() / "블로그.hhc"));
  EXPECT_NE(child->standardError().find("1페이지 백업중...(페이지 분석)\n"), std::string::npos);
  EXPECT_NE(child->standardError().find("백업완료 (" + Archive().string() + ")"), std::string::npos);
  EXPECT_NE(child->standardError().find("\n전자책 (EPUB): " + (Archive() / "블로그.epub").string() + "\n"),
            std::string::npos);
}

TEST_F(CommandLine, ExitStatusTellsHowTheRunEnded) {
  sim.AddFault({.urlPart = "blogId=missing", .kind = sim::FaultKind::Status404, .times = -1});
  sim.AddBlog({"missing", "secret", "", sim::BlogKind::Normal, {.listPages = 1}});
  sim.AddBlog({"unregistered", "secret", "", sim::BlogKind::Unregistered, {}});
  sim.AddBlog({"unused", "secret", "", sim::BlogKind::Unused, {}});
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string message;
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
       {"PLIMO_PASSWORD="},
       2,
       "먼저 비밀번호를 입력하세요.\n비밀번호는 PLIMO_PASSWORD 환경 변수로 주거나, --password-stdin을"},
      {"wrong password",
       Backup(),
       {"PLIMO_PASSWORD=wrong"},
       2,
       "로그인에 실패하였습니다. 아이디와 비밀번호를 다시 확인하세요."},
      {"blog not found", Backup("missing"), {"PLIMO_PASSWORD=secret"}, 3, "블로그를 찾을 수 없습니다."},
      {"not registered", Backup("unregistered"), {"PLIMO_PASSWORD=secret"}, 3, "등록되지 않은 블로그입니다."},
      {"never used", Backup("unused"), {"PLIMO_PASSWORD=secret"}, 0, "아직 사용되지 않은 블로그입니다."},
      {"folder not creatable",
       {"--id", "blogger", "--out", "/dev/null/inside", "--no-open"},
       {"PLIMO_PASSWORD=secret"},
       4,
       "/dev/null/inside/블로그백업 폴더를 만들거나 쓸 수 없습니다."},
  };
  for (const auto& c : cases) {
    auto child = Start(c.arguments, c.environment);
    EXPECT_EQ(child->Wait(60s), c.status) << c.name << "\n" << child->standardError();
    EXPECT_NE(child->standardError().find(c.message), std::string::npos) << c.name << "\n"
                                                                         << child->standardError();
  }
}

// A login that the service never answered, or answered with its own error, says nothing of the password.
TEST_F(CommandLine, LoginFailureNamesItsCause) {
  sim.AddFault({.urlPart = "pidlogin.login?id=busy", .kind = sim::FaultKind::Busy503, .times = -1});
  const std::string unreachable = "Plimo 서비스에 접속할 수 없습니다.";
  const std::string refused = "로그인에 실패하였습니다. 아이디와 비밀번호를 다시 확인하세요.";
  const struct {
    const char* name;
    std::string id;
    std::string password;
    std::string proxyUrl;
    int status;
    std::string message;
  } cases[] = {
      {"closed proxy port", "blogger", "secret", "http://127.0.0.1:" + std::to_string(ClosedPort()), 7,
       unreachable},
      {"503 from the service", "busy", "secret", "", 7, unreachable},
      {"wrong password", "blogger", "wrong", "", 2, refused},
  };
  for (const auto& c : cases) {
    auto child = Start(Backup(c.id), {"PLIMO_PASSWORD=" + c.password}, "", c.proxyUrl);
    EXPECT_EQ(child->Wait(60s), c.status) << c.name << "\n" << child->standardError();
    EXPECT_NE(child->standardError().find(c.message), std::string::npos) << c.name << "\n"
                                                                         << child->standardError();
    EXPECT_EQ(child->standardError().find(c.status == 7 ? refused : unreachable), std::string::npos)
        << c.name;
    EXPECT_FALSE(std::filesystem::exists(Archive())) << c.name;
  }
}

// Every way a media file can fail to arrive: the run still reaches its end, the file is logged and
// counted, the end says so, and a later run that gets the file is a full success again.
TEST_F(CommandLine, MissingFilesAreLoggedCountedAndEndTheRunWithStatusSix) {
  const std::string image = sim.Pages("blogger").front().front().imageUrls.front();
  const std::string logLineEnd = "으로 링크되었습니다.\r\n";
  const struct {
    const char* name;
    std::optional<sim::FaultKind> fault;
    bool imagesUnwritable;
    int missing;  // the post image, or with images/ unwritable also the five layout images
  } cases[] = {
      {"404", sim::FaultKind::Status404, false, 1},
      {"401", sim::FaultKind::Status401, false, 1},
      {"cut mid-body", sim::FaultKind::CloseMidBody, false, 1},
      {"empty body", sim::FaultKind::Empty, false, 1},
      {"time-out", sim::FaultKind::Hang, false, 1},
      {"images/ unwritable", std::nullopt, true, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Archive());
    sim.ClearFaults();
    if (c.fault) sim.AddFault({.urlPart = image, .kind = *c.fault, .times = -1});
    if (c.imagesUnwritable) {
      std::filesystem::create_directories(Archive() / "images");
      std::filesystem::permissions(Archive() / "images", std::filesystem::perms::all,
                                   std::filesystem::perm_options::remove);
      std::filesystem::permissions(Archive() / "images", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec |
                                                             std::filesystem::perms::others_read |
                                                             std::filesystem::perms::others_exec);
    }
    auto child = c.imagesUnwritable ? StartWithoutPrivileges(Backup()) : Start(Backup());
    ASSERT_EQ(child->Wait(60s), 6) << child->standardError();
    const std::string sentence =
        "파일 " + std::to_string(c.missing) +
        "개를 저장하지 못했습니다. 에러정보.txt에서 목록을 확인한 뒤 다시 백업하세요.";
    EXPECT_NE(child->standardError().find(sentence + "\n"), std::string::npos) << child->standardError();
    EXPECT_NE(child->standardError().find("백업완료 (" + Archive().string() + ") " + sentence),
              std::string::npos)
        << child->standardError();
    EXPECT_TRUE(std::filesystem::exists(Archive() / "P1.html"));
    EXPECT_TRUE(std::filesystem::exists(Archive() / "블로그.hhc"));

    const std::string log = ReadFile(Archive() / "에러정보.txt");
    EXPECT_EQ(LinesIn(log), static_cast<size_t>(c.missing)) << log;
    const std::string imageFolder = (Archive() / "images").string() + "/";
    EXPECT_NE(log.find(image + *Utf8ToCp949("파일을 다운로드하지 못했습니다. ") + *Utf8ToCp949(imageFolder)),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find('\\'), std::string::npos) << "local paths in this system's form";
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  }

  // The last case's folder cannot take files; the one before it gets its image on a second run.
  std::filesystem::remove_all(Archive());
  sim.AddFault({.urlPart = image, .kind = sim::FaultKind::Status404, .times = -1});
  ASSERT_EQ(Start(Backup())->Wait(60s), 6);
  sim.ClearFaults();
  auto again = Start(Backup());
  EXPECT_EQ(again->Wait(60s), 0) << again->standardError();
  EXPECT_EQ(again->standardError().find("저장하지 못했습니다"), std::string::npos) << again->standardError();
  EXPECT_EQ(LinesIn(ReadFile(Archive() / "에러정보.txt")), 1u) << "the log is kept, never emptied";
}

// --out may name a folder that does not exist yet; a blog that is not there leaves nothing behind.
TEST_F(CommandLine, MakesTheOutFolderAndLeavesNothingForABlogThatIsNotThere) {
  sim.AddBlog({"unregistered", "secret", "", sim::BlogKind::Unregistered, {}});
  const std::filesystem::path fresh = folder.native() / "new" / "backups";
  auto child = Start({"--id", "unregistered", "--out", fresh.string(), "--no-open"});
  EXPECT_EQ(child->Wait(60s), 3) << child->standardError();
  EXPECT_FALSE(std::filesystem::exists(folder.native() / "new"));

  child = Start({"--id", "blogger", "--out", fresh.string(), "--no-open"});
  EXPECT_EQ(child->Wait(60s), 0) << child->standardError();
  EXPECT_TRUE(std::filesystem::exists(fresh / "블로그백업" / "P1.html"));
}

TEST_F(CommandLine, TakesThePasswordFromStandardInput) {
  auto child = Start(Backup(), {}, "secret\n");
  // Without --password-stdin the password is asked on a terminal, and there is none here.
  EXPECT_EQ(child->Wait(60s), 2) << child->standardError();

  std::vector<std::string> arguments = Backup();
  arguments.push_back("--password-stdin");
  child = Start(arguments, {}, "secret\n");
  EXPECT_EQ(child->Wait(60s), 0) << child->standardError();
  for (const auto& request : sim.Requests()) {
    if (request.url.find("pidlogin") != std::string::npos) {
      EXPECT_NE(request.url.find("pw=secret"), std::string::npos);
    }
  }
}

TEST_F(CommandLine, CtrlCFinishesThePageAndStops) {
  sim.AddBlog({"blogger",
               "secret",
               "",
               sim::BlogKind::Normal,
               {.listPages = 3, .postsPerPage = 2, .imagesPerPost = 2, .attachmentsPerPost = 0}});
  auto child = Start(Backup());
  ASSERT_TRUE(child->WaitForError("2페이지 백업중...(페이지 분석)", 60s)) << child->standardError();
  const auto interrupted = std::chrono::steady_clock::now();
  child->Signal(SIGINT);
  EXPECT_EQ(child->Wait(10s), 130) << child->standardError();
  EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 5500ms);
  EXPECT_TRUE(std::filesystem::exists(Archive() / "P2.html"));
  EXPECT_FALSE(std::filesystem::exists(Archive() / "P3.html"));
  EXPECT_FALSE(std::filesystem::exists(Archive() / "블로그.hhc"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Archive()))
    EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
  EXPECT_NE(child->standardError().find("중지: 백업은 " + Archive().string() + "에 있습니다."),
            std::string::npos)
      << child->standardError();
}

}  // namespace
}  // namespace plimo
