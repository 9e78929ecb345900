// plimo-backup against a hostile service: every attack ends as a bounded, reported failure, with the
// run's memory bounded, no file left half-written or written outside the archive, no connection
// anywhere but the proxy, and nothing but text on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>

#include "child_process.hpp"
#include "connection_trap.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;
using sim::FaultKind;
using sim::FaultSpec;
using test::ChildProcess;
using test::ConnectionTrap;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory and quarantine are most of such a build's resident set.
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif
constexpr long kMemoryBoundKilobytes = 64 * 1024;

// What a row checks beyond what every row does.
struct Outcome {
  const sim::Simulator& sim;
  const std::filesystem::path& archive;
  double seconds;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every saved page holds the posts the service lists there, every picture is one, and nothing
// holds the reply the service sent unasked.
void ExpectEachFileHoldsItsOwnReply(const Outcome& outcome) {
  const std::vector<std::vector<sim::PostModel>> pages = outcome.sim.Pages("blogger");
  for (size_t page = 0; page < pages.size(); ++page) {
    const std::string saved = ReadFile(outcome.archive / ("P" + std::to_string(page + 1) + ".html"));
    for (const sim::PostModel& post : pages[page])
      EXPECT_NE(saved.find(post.logNo), std::string::npos) << "P" << page + 1 << ".html lacks " << post.logNo;
  }
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(outcome.archive)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadFile(entry.path());
    EXPECT_EQ(bytes.find(sim::kInjectedMarker), std::string::npos) << entry.path();
    const std::string extension = entry.path().extension().string();
    if (extension == ".gif") {
      EXPECT_EQ(bytes.substr(0, 4), "GIF8") << entry.path();
      ++pictures;
    } else if (extension == ".jpg") {
      EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8") << entry.path();
      ++pictures;
    }
  }
  EXPECT_GT(pictures, 5);
}

TEST(HostileService, EveryAttackEndsBoundedAndReported) {
  ConnectionTrap trap;
  const std::string outside = "http://127.0.0.1:" + std::to_string(trap.port()) + "/router/reboot";
  const sim::NetworkSwitches kept{.keepAlive = true};
  const struct {
    const char* name;
    std::vector<FaultSpec> faults;
    int status;
    std::string said;  // a line the user reads; empty for none in particular
    sim::NetworkSwitches network = {};
    bool offersUpdate = false;
    std::function<void(const Outcome&)> check = nullptr;
  } cases[] = {
      {"gzip bomb on a list page", {{.urlPart = "currentPage=2", .kind = FaultKind::GzipBomb}}, 0, ""},
      {"two gzip layers on every comment list",
       {{.urlPart = "PostCommentMain", .kind = FaultKind::GzipBomb, .times = -1, .layers = 2}},
       0,
       ""},
      {"gzip bomb as the version text", {{.urlPart = "version.txt", .kind = FaultKind::GzipBomb}}, 0, ""},
      {"endless list page", {{.urlPart = "currentPage=2", .kind = FaultKind::EndlessBody}}, 0, ""},
      {"huge Content-Length on the home page",
       {{.urlPart = ".do", .kind = FaultKind::HugeContentLength}},
       0,
       ""},
      {"version text with escape sequences",
       {{.urlPart = "version.txt", .kind = FaultKind::EscapeSequences}},
       0,
       ""},
      {"maintenance pages without the end of the list",
       {{.urlPart = "currentPage=2", .kind = FaultKind::MaintenancePage, .times = -1}},
       5,
       "2페이지에 글도 목록의 끝도 없어 그 앞에서 백업을 마쳤습니다."},
      {"pages that repeat",
       {{.urlPart = "currentPage=2", .kind = FaultKind::RepeatedFirstPage, .times = -1}},
       5,
       "2페이지가 앞 페이지와 같은 글을 다시 보여 주어 그 앞에서 백업을 마쳤습니다."},
      {"tab in the status line of a list page's redirect",
       {{.urlPart = "currentPage=2", .kind = FaultKind::TabInStatusLine, .location = outside}},
       0,
       ""},
      {"tab in the status line of a picture's redirect",
       {{.urlPart = "blogfiles", .kind = FaultKind::TabInStatusLine, .location = outside}},
       6,
       ""},
      {"two Location headers on a list page, the first outside",
       {{.urlPart = "currentPage=2", .kind = FaultKind::TwoLocations, .location = outside}},
       0,
       ""},
      {"two Location headers on a picture, the first outside",
       {{.urlPart = "blogfiles", .kind = FaultKind::TwoLocations, .location = outside}},
       6,
       ""},
      // Each post image is followed by the pause that spares the service, so the unasked reply
      // arrives while the connection idles.
      {"a late extra reply after every post image on a kept connection",
       {{.urlPart = "blogfiles", .kind = FaultKind::LateExtraReply, .times = -1, .pauseMs = 150}},
       0,
       "",
       kept,
       false,
       ExpectEachFileHoldsItsOwnReply},
      {"an unasked 408 after every post image on a kept connection",
       {{.urlPart = "blogfiles", .kind = FaultKind::Unasked408, .times = -1, .pauseMs = 150}},
       0,
       "",
       kept,
       false,
       ExpectEachFileHoldsItsOwnReply},
      {"a picture trickling two bytes a second",
       {{.urlPart = "blogfiles", .kind = FaultKind::Trickle, .pauseMs = 1000}},
       6,
       "",
       {},
       false,
       [](const Outcome& outcome) { EXPECT_LT(outcome.seconds, 120) << "one low-speed window, not the deadline"; }},
      {"update link with user information",
       {{.urlPart = "version.txt",
         .kind = FaultKind::UpdateLink,
         .location = "https://blog.plimo.kr@evil.example/PlimoBackupSetup.exe"}},
       0,
       ""},
      {"update link to the update host",
       {{.urlPart = "version.txt", .kind = FaultKind::UpdateLink, .location = "http://www.quelm.kr/new"}},
       0,
       "이 프로그램의 새 버전이 있습니다: http://www.quelm.kr/new",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Simulator sim;
    sim.AddBlog({"blogger",
                 "secret",
                 "시험 블로그\x1b]0;title\x07",
                 sim::BlogKind::Normal,
                 {.listPages = 3,
                  .postsPerPage = 2,
                  .commentsPerPost = 1,
                  .relaysPerPost = 0,
                  .imagesPerPost = 1,
                  .attachmentsPerPost = 0}});
    for (const FaultSpec& fault : c.faults) sim.AddFault(fault);
    sim.SetNetwork(c.network);
    const std::string proxy = sim.Start();
    test::TempFolder folder;
    test::TempFolder reportFolder;
    const std::string report = (reportFolder.native() / "peak").string();
    const auto started = std::chrono::steady_clock::now();
    ChildProcess child(
        PEAK_MEMORY_LAUNCHER,
        {report, PLIMO_BACKUP_PROGRAM, "--id", "blogger", "--out", folder.native().string(), "--no-open"},
        {"http_proxy=" + proxy, "https_proxy=", "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret"});
    const int status = child.Wait(180s);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    sim.Stop();
    long peakKilobytes = 0;
    std::ifstream(report) >> peakKilobytes;
    std::cout << c.name << ": exit " << status << ", " << peakKilobytes / 1024 << " MB peak, " << seconds
              << " s\n";

    EXPECT_EQ(status, c.status) << child.standardError();
    if (kMemoryIsMeaningful) {
      EXPECT_LT(peakKilobytes, kMemoryBoundKilobytes);
    }
    if (!c.said.empty()) {
      EXPECT_NE(child.standardError().find(c.said), std::string::npos) << child.standardError();
    }
    EXPECT_EQ(child.standardError().find('\x1b'), std::string::npos) << "an escape reached the terminal";
    if (!c.offersUpdate) {
      EXPECT_EQ(child.standardError().find("새 버전"), std::string::npos) << child.standardError();
    }
    if (c.check) c.check({sim, folder.native() / "블로그백업", seconds});

    for (const auto& entry : std::filesystem::directory_iterator(folder.native()))
      EXPECT_EQ(entry.path().filename(), "블로그백업") << "written outside the archive";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.native() / "블로그백업")) {
      EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
      EXPECT_FALSE(entry.is_symlink()) << entry.path();
    }
    for (const sim::LoggedRequest& request : sim.Requests())
      EXPECT_EQ(request.url.find("127.0.0.1"), std::string::npos) << request.url;
    EXPECT_FALSE(trap.WasConnected()) << "a request went around the proxy";
  }
}

TEST(HostileService, PlantedLinksAndFifosInTheArchiveAreRefusedByName) {
  sim::Simulator sim;
  sim.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, {.listPages = 1, .postsPerPage = 1}});
  const std::string proxy = sim.Start();
  test::TempFolder folder;
  test::TempFolder elsewhere;
  const std::filesystem::path archive = folder.native() / "블로그백업";
  std::filesystem::create_directories(archive);
  std::filesystem::create_directory_symlink(elsewhere.native(), archive / "files");
  ASSERT_EQ(::mkfifo((archive / "에러정보.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink(elsewhere.native() / "profile", archive / "index.html");

  ChildProcess child(PLIMO_BACKUP_PROGRAM,
                     {"--id", "blogger", "--out", folder.native().string(), "--no-open"},
                     {"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret"});
  EXPECT_EQ(child.Wait(60s), 4) << child.standardError();
  for (const char* name : {"/블로그백업/files", "/블로그백업/에러정보.txt", "/블로그백업/index.html"})
    EXPECT_NE(child.standardError().find(name), std::string::npos) << name << "\n" << child.standardError();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.native()));
}

}  // namespace
}  // namespace plimo
