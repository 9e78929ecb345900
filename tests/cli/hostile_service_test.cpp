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

#include "archiver/media.hpp"
#include "child_process.hpp"
#include "connection_trap.hpp"
#include "sim/simulator.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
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
// Outside sanitizer builds, every row's peak resident memory is held under kMemoryBoundKilobytes.
constexpr bool kMemoryIsMeaningful = true;
#endif
// 64 × 1024 KB is 64 MB, compared with the launcher's peak in kilobytes; the gzip bombs and the
// page over 16 MB must all stay below it.
constexpr long kMemoryBoundKilobytes = 64 * 1024;

// What a row checks beyond what every row does.
struct Outcome {
  const sim::Simulator& sim;
  const std::filesystem::path& archive;
  // Wall-clock seconds from starting the child to its exit.
  double seconds;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every saved page holds the posts the service lists there, every picture is one, and nothing
// holds the reply the service sent unasked.
void ExpectEachFileHoldsItsOwnReply(const Outcome& outcome) {
  // For list page n, counted from 1, P<n>.html must contain the logNo of each post the simulator
  // placed on that page.
  const std::vector<std::vector<sim::PostModel>> pages = outcome.sim.Pages("blogger");
  for (size_t page = 0; page < pages.size(); ++page) {
    const std::string saved = ReadFile(outcome.archive / ("P" + std::to_string(page + 1) + ".html"));
    for (const sim::PostModel& post : pages[page])
      EXPECT_NE(saved.find(post.logNo), std::string::npos) << "P" << page + 1 << ".html lacks " << post.logNo;
  }
  int pictures = 0;
  // Every regular file is also scanned for the injected marker, and .gif and .jpg files must start
  // with their format's signature.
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
  // More than five pictures must pass; the 3 pages × 2 posts × 1 image of this blog give six post
  // images on their own.
  EXPECT_GT(pictures, 5);
}

TEST(HostileService, EveryAttackEndsBoundedAndReported) {
  ConnectionTrap trap;
  const std::string outside = "http://127.0.0.1:" + std::to_string(trap.port()) + "/router/reboot";
  // Only the rows with a reply after each picture use keep-alive, so that reply lands on an idle
  // kept connection.
  const sim::NetworkSwitches kept{.keepAlive = true};
  const struct {
    const char* name;
    std::vector<FaultSpec> faults;
    int status;
    std::string said;          // a line the user reads; empty for none in particular
    std::string logged{};      // a part of 에러정보.txt; empty for no log at all
    std::string notInIndex{};  // what index.html must not say
    sim::NetworkSwitches network = {};
    bool offersUpdate = false;
    std::function<void(const Outcome&)> check = nullptr;
  } cases[] = {
      {"gzip bomb on a list page", {{.urlPart = "currentPage=2", .kind = FaultKind::GzipBomb}}, 0, ""},
      {"two gzip layers on every comment list",
       {{.urlPart = "PostCommentMain", .kind = FaultKind::GzipBomb, .times = -1, .layers = 2}},
       6,
       "파일 6개를 저장하지 못했습니다.",
       "http://blog.plimo.kr/PostCommentMain.plm?blogId=blogger&fno=2&logNo="},
      {"comment lists answered 503 every time",
       {{.urlPart = "PostCommentMain.plm?blogId=blogger&fno=1&", .kind = FaultKind::Busy503, .times = -1}},
       6,
       "파일 3개를 저장하지 못했습니다.",
       "http://blog.plimo.kr/PostCommentMain.plm?blogId=blogger&fno=1&logNo="},
      {"gzip bomb as the version text", {{.urlPart = "version.txt", .kind = FaultKind::GzipBomb}}, 0, ""},
      {"endless list page", {{.urlPart = "currentPage=2", .kind = FaultKind::EndlessBody}}, 0, ""},
      {"list page over 16 MB",
       {{.urlPart = "currentPage=2&", .kind = FaultKind::OversizedPage, .times = -1}},
       5,
       "원인: 서버가 보낸 페이지가 너무 큽니다 (16MB를 넘습니다)."},
      {"huge Content-Length on the home page",
       {{.urlPart = ".do", .kind = FaultKind::HugeContentLength}},
       0,
       ""},
      {"version text with escape sequences",
       {{.urlPart = "version.txt", .kind = FaultKind::EscapeSequences}},
       0,
       ""},
      {"media URL with escape sequences",
       {{.urlPart = "currentPage=1&", .kind = FaultKind::EscapedMediaUrl, .times = -1}},
       6,
       "파일 1개를 저장하지 못했습니다.",
       "http://blogfiles1.plimo.kr/escape%1B]0;owned%07%1B[2J%1B[8m.jpg"},
      {"list listed oldest first",
       {{.urlPart = "PostList.plm", .kind = FaultKind::OldestFirst, .times = -1}},
       0,
       "",
       "",
       "총 -"},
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
       "",
       "http://blogfiles"},
      {"two Location headers on a list page, the first outside",
       {{.urlPart = "currentPage=2", .kind = FaultKind::TwoLocations, .location = outside}},
       0,
       ""},
      {"two Location headers on a picture, the first outside",
       {{.urlPart = "blogfiles", .kind = FaultKind::TwoLocations, .location = outside}},
       6,
       "",
       "http://blogfiles"},
      // Each post image is followed by the pause that spares the service, so the unasked reply
      // arrives while the connection idles.
      {"a late extra reply after every post image on a kept connection",
       {{.urlPart = "blogfiles", .kind = FaultKind::LateExtraReply, .times = -1, .pauseMs = 150}},
       0,
       "",
       "",
       "",
       kept,
       false,
       ExpectEachFileHoldsItsOwnReply},
      {"an unasked 408 after every post image on a kept connection",
       {{.urlPart = "blogfiles", .kind = FaultKind::Unasked408, .times = -1, .pauseMs = 150}},
       0,
       "",
       "",
       "",
       kept,
       false,
       ExpectEachFileHoldsItsOwnReply},
      {"a picture trickling two bytes a second",
       {{.urlPart = "blogfiles", .kind = FaultKind::Trickle, .pauseMs = 1000}},
       6,
       "",
       "http://blogfiles",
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
       "",
       "",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Simulator sim;
    // The title carries an escape sequence, so every row also tests that no escape byte of the
    // blog's own text reaches standard error.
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
    // The default {} of most rows leaves every network switch off.
    sim.SetNetwork(c.network);
    const std::string proxy = sim.Start();
    test::TempFolder folder;
    test::TempFolder reportFolder;
    const std::string report = (reportFolder.native() / "peak").string();
    const auto started = std::chrono::steady_clock::now();
    // The launcher takes the report path first, then the program and its arguments.
    ChildProcess child(
        PEAK_MEMORY_LAUNCHER,
        {report, PLIMO_BACKUP_PROGRAM, "--id", "blogger", "--out", folder.native().string(), "--no-open"},
        {"http_proxy=" + proxy, "https_proxy=", "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret"});
    // The trickle row must end within 120 s of this 180 s bound, one low-speed window rather than
    // the deadline.
    const int status = child.Wait(180s);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    sim.Stop();
    long peakKilobytes = 0;
    // The report holds one number of kilobytes; it is printed divided by 1024 as MB.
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
    // The title, the version text and the media URL each carry ESC bytes; none may reach the
    // terminal.
    EXPECT_EQ(child.standardError().find('\x1b'), std::string::npos) << "an escape reached the terminal";
    // A message saying the run was cut off midway must not appear for any row, failing or not.
    EXPECT_EQ(child.standardError().find("도중에 끊겼습니다"), std::string::npos) << child.standardError();

    const std::filesystem::path archive = folder.native() / "블로그백업";
    const std::string log = ReadFile(archive / "에러정보.txt");
    EXPECT_EQ(log.empty(), c.logged.empty()) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // Error-log bytes must be printable or CR/LF; the escaped media URL row shows the form
    // expected, with ESC and BEL percent-encoded as %1B and %07.
    for (const char byte : log)
      EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\r' || byte == '\n')
          << "a control byte in the error log: " << log;
    // Only the oldest-first row sets notInIndex; the index is converted with Cp949ToUtf8Lossy
    // before the UTF-8 phrases are searched.
    if (!c.notInIndex.empty()) {
      const std::string index = Cp949ToUtf8Lossy(ReadFile(archive / "index.html"));
      EXPECT_NE(index.find("동안..."), std::string::npos) << index;
      EXPECT_EQ(index.find(c.notInIndex), std::string::npos) << index;
    }
    // Only the row whose link points to the update host may print the new-version sentence; the
    // link carrying user information must not.
    if (!c.offersUpdate) {
      EXPECT_EQ(child.standardError().find("새 버전"), std::string::npos) << child.standardError();
    }
    if (c.check) c.check({sim, folder.native() / "블로그백업", seconds});

    // The top of the output folder may hold only the archive folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.native()))
      EXPECT_EQ(entry.path().filename(), "블로그백업") << "written outside the archive";
    // No name containing ".part-" may be left and no symlink may exist anywhere in the archive.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.native() / "블로그백업")) {
      EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
      EXPECT_FALSE(entry.is_symlink()) << entry.path();
    }
    for (const sim::LoggedRequest& request : sim.Requests())
      EXPECT_EQ(request.url.find("127.0.0.1"), std::string::npos) << request.url;
    EXPECT_FALSE(trap.WasConnected()) << "a request went around the proxy";
  }
}

// A directory link, a FIFO named as the error log and a link named as index.html are planted
// before the first run; it must end with status 4, name all three paths on standard error and
// write nothing into elsewhere.
TEST(HostileService, PlantedLinksAndFifosInTheArchiveAreRefusedByName) {
  sim::Simulator sim;
  sim.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, {.listPages = 1, .postsPerPage = 1}});
  const std::string proxy = sim.Start();
  test::TempFolder folder;
  test::TempFolder elsewhere;
  const std::filesystem::path archive = folder.native() / "블로그백업";
  std::filesystem::create_directories(archive);
  std::filesystem::create_directory_symlink(elsewhere.native(), archive / "files");
  // ASSERT stops the test here if the FIFO cannot be made, since the run would then test nothing
  // about it.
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

// An earlier archive whose pictures were swapped for a link to a file elsewhere and a FIFO, and
// whose comment folder got a link: the next run would otherwise take the link for a picture already
// saved (and pack the file it points to into the book) and wait on the FIFO for ever.
TEST(HostileService, PlantedLinksAndFifosBelowTheTopLevelAreRefusedByName) {
  sim::Simulator sim;
  sim.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, {.listPages = 1, .postsPerPage = 2}});
  const std::string proxy = sim.Start();
  test::TempFolder folder;
  test::TempFolder elsewhere;
  const std::vector<std::string> arguments = {"--id", "blogger", "--out", folder.native().string(), "--no-open"};
  const std::vector<std::string> environment = {"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=",
                                                "PLIMO_PASSWORD=secret"};
  ASSERT_EQ(ChildProcess(PLIMO_BACKUP_PROGRAM, arguments, environment).Wait(60s), 0);

  const std::filesystem::path archive = folder.native() / "블로그백업";
  // Maps a post's first image URL to its path in the archive through LocalMediaName, TargetOf and
  // NativePath; relative_path drops the root so the result can be joined under archive.
  const auto pictureOf = [&](int post) {
    const std::string url = sim.Pages("blogger").front().at(post).imageUrls.front();
    return NativePath(TargetOf(Text(), LocalMediaName(url, MediaKind::PostImage)).path).relative_path();
  };
  const std::filesystem::path linked = pictureOf(0), fifo = pictureOf(1), comment = "comment/planted.html";
  const std::string secret = "the profile of someone else";
  std::ofstream(elsewhere.native() / "profile") << secret;
  std::filesystem::remove(archive / linked);
  std::filesystem::create_symlink(elsewhere.native() / "profile", archive / linked);
  std::filesystem::remove(archive / fifo);
  ASSERT_EQ(::mkfifo((archive / fifo).c_str(), 0600), 0);
  std::filesystem::create_symlink(elsewhere.native() / "profile", archive / comment);
  const auto bookWritten = std::filesystem::last_write_time(archive / "블로그.epub");

  ChildProcess child(PLIMO_BACKUP_PROGRAM, arguments, environment);
  EXPECT_EQ(child.Wait(60s), 4) << child.standardError();
  for (const std::filesystem::path& planted : {linked, fifo, comment})
    EXPECT_NE(child.standardError().find("/블로그백업/" + planted.string()), std::string::npos)
        << planted << "\n" << child.standardError();
  EXPECT_TRUE(std::filesystem::is_symlink(archive / linked)) << "left for the person to look at";
  EXPECT_EQ(std::filesystem::last_write_time(archive / "블로그.epub"), bookWritten) << "no book was made";
  // No regular file of the archive may contain the secret, so the linked profile was not copied
  // in; links themselves are skipped since reading one would read the profile.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(archive)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    EXPECT_EQ(ReadFile(entry.path()).find(secret), std::string::npos) << entry.path();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.native()), {}), 1);
}

}  // namespace
}  // namespace plimo
