// The terminal program killed at points spread over a backup and run again into the same folder
// each time ends with the archive that one uninterrupted run makes, byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/book_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Kill attempts per test. Attempt k stops a run after k/(kKills+1) of an uninterrupted run's
// requests; with 70 requests, attempt 3 falls after 30.
constexpr int kKills = 6;

// AtRequest kills as soon as the count is reached. MidMedia waits for a media request at or after
// that count.
enum class KillPoint { AtRequest, MidMedia };

// plimo-backup into out, through the simulator, with nothing to ask on a terminal.
pid_t StartBackup(const fs::path& out, const std::string& proxy) {
  // Both strings are built before the fork, so the child only passes pointers into them to execve.
  const std::string proxyVariable = "http_proxy=" + proxy;
  const std::string outArgument = out.string();
  const pid_t child = ::fork();
  // The parent gets the child's id back; only the child goes on to exec.
  if (child != 0) return child;
  // Standard input and output go to /dev/null, so the program can neither prompt nor print.
  const int quiet = ::open("/dev/null", O_RDWR);
  ::dup2(quiet, STDIN_FILENO);
  ::dup2(quiet, STDOUT_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  const char* arguments[] = {PLIMO_BACKUP_PROGRAM, "--id",      "blogger", "--out",
                             outArgument.c_str(),  "--no-open", "--quiet", nullptr};
  // The environment is replaced wholly; http_proxy sends the program's requests to the simulator.
  const char* environment[] = {proxyVariable.c_str(), "PLIMO_PASSWORD=secret", "LANG=C.UTF-8", nullptr};
  ::execve(PLIMO_BACKUP_PROGRAM, const_cast<char* const*>(arguments), const_cast<char* const*>(environment));
  ::_exit(127);
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  // -1 when the child did not exit normally, for example when it was killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasEnded(pid_t child) {
  int status = 0;
  // Polls without blocking; true once the child has ended and been reaped.
  return ::waitpid(child, &status, WNOHANG) == child;
}

bool IsMedia(const std::string& url) {
  return url.find("http://blogfiles") == 0 || url.find("http://mfiles") == 0;
}

// Every file below folder, by relative path, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Keyed by path relative to the folder, so two archives in different places compare by name.
    files[entry.path().lexically_relative(folder).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// A name containing ".part-" is a file the program was still writing.
bool HasPendingFile(const fs::path& folder) {
  for (const auto& [name, bytes] : FilesBelow(folder))
    if (name.find(".part-") != std::string::npos) return true;
  return false;
}

class CrashConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.AddBlog({"blogger",
                 "secret",
                 "시험 블로그",
                 sim::BlogKind::Normal,
                 {.listPages = 3, .postsPerPage = 2, .imagesPerPost = 1, .attachmentsPerPost = 1}});
    // Media arrive slowly, so that a kill can fall while one is being written.
    for (const char* host : {"http://blogfiles", "http://mfiles"})
      sim.AddFault({.urlPart = host, .kind = sim::FaultKind::SlowBody, .times = -1, .pauseMs = 30});
    // Start yields the proxy address that each started backup is given.
    proxy = sim.Start();
  }
  void TearDown() override { sim.Stop(); }

  // Kills the run once the simulator has seen so many requests; MidMedia waits further, for the
  // next media file to be half-way through its body. False when the run ended first.
  bool KillAfter(pid_t child, size_t requests, KillPoint point) {
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    for (;;) {
      if (HasEnded(child) || Clock::now() > deadline) return false;
      const auto log = sim.Requests();
      if (log.size() >= requests) {
        if (point == KillPoint::AtRequest) break;
        // The search starts at index requests-1, the request that reached the count, and ignores
        // earlier media.
        const auto media =
            std::find_if(log.begin() + static_cast<long>(requests - 1), log.end(),
                         [](const sim::LoggedRequest& request) { return IsMedia(request.url); });
        if (media != log.end()) {
          // Gives the slowed media body time to be partly written before the kill.
          std::this_thread::sleep_for(std::chrono::milliseconds(80));
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The killed child is reaped here, so it is not waited on again.
    return true;
  }

  sim::Simulator sim;
  std::string proxy;
};

TEST_F(CrashConsistency, ARunKilledAndRunAgainEndsWithTheArchiveOfAnUninterruptedRun) {
  test::TempFolder out, kept;
  const fs::path archive = out.native() / "블로그백업";
  sim.ClearRequests();
  // One uninterrupted run sets the request count and the expected files. Its archive is then moved
  // aside, so the first killed run starts from nothing.
  ASSERT_EQ(ExitStatusOf(StartBackup(out.native(), proxy)), 0);
  const size_t requestsOfARun = sim.Requests().size();
  const auto expected = FilesBelow(archive);
  fs::rename(archive, kept.native() / "uninterrupted");

  int killed = 0;
  bool pendingFileLeft = false;
  for (int kill = 1; kill <= kKills; ++kill) {
    sim.ClearRequests();
    const pid_t child = StartBackup(out.native(), proxy);
    // Even attempts kill during a media body, odd ones at a request count.
    const KillPoint point = kill % 2 == 0 ? KillPoint::MidMedia : KillPoint::AtRequest;
    if (!KillAfter(child, std::max<size_t>(1, requestsOfARun * kill / (kKills + 1)), point)) {
      // The run ended before its kill point; it is only reaped.
      ExitStatusOf(child);
      continue;
    }
    ++killed;
    if (fs::exists(archive) && HasPendingFile(archive)) pendingFileLeft = true;
  }
  // At least half the kills, three of six, must have fallen inside a run.
  EXPECT_GE(killed, kKills / 2) << "the kills fell inside the runs";
  EXPECT_TRUE(pendingFileLeft) << "some kill fell while a file was being written";

  // The final run resumes the archive left by the killed runs. It must contain every expected file
  // with matching content and no stray files.
  ASSERT_EQ(ExitStatusOf(StartBackup(out.native(), proxy)), 0);
  const auto actual = FilesBelow(archive);
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    ASSERT_NE(found, actual.end()) << "missing: " << name;
    EXPECT_TRUE(test::SameFileOfTheArchive(name, found->second, bytes)) << "differs: " << name;
  }
  for (const auto& [name, bytes] : actual) EXPECT_TRUE(expected.count(name)) << "stray: " << name;

  const std::string index = actual.at("index.html");
  const std::string statistics = Cp949("동안...");
  ASSERT_NE(index.find(statistics), std::string::npos);
  // Repeated runs into the same archive still leave a single statistics block in the index.
  EXPECT_EQ(index.find(statistics, index.find(statistics) + 1), std::string::npos) << "one statistics block";
}

}  // namespace
}  // namespace plimo
