// plimo-backup.exe under Wine beside the Linux program, against the same simulated blog: the same
// archive, the same exit statuses, Korean folder names, and a second run that fetches nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "child_process.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;

// Wine's first start makes its prefix, which takes a while on a busy machine.
constexpr auto kRunBound = 300s;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Wine shows the Linux file system as drive Z:.
std::string WindowsPath(const std::filesystem::path& path) {
  std::string shown = "Z:" + path.string();
  std::replace(shown.begin(), shown.end(), '/', '\\');
  return shown;
}

std::set<std::string> FilesIn(const std::filesystem::path& root) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), root).string());
  return files;
}

class WindowsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.AddBlog({"blogger",
                 "secret",
                 "시험 블로그",
                 sim::BlogKind::Normal,
                 {.listPages = 2, .postsPerPage = 2, .imagesPerPost = 2, .attachmentsPerPost = 1}});
    proxy = sim.Start();
  }
  void TearDown() override { sim.Stop(); }

  int RunLinux(const std::filesystem::path& out, const std::string& password = "secret") {
    test::ChildProcess child(PLIMO_BACKUP_PROGRAM, {"--id", "blogger", "--out", out.string(), "--no-open"},
                             {"http_proxy=" + proxy, "no_proxy=", "PLIMO_PASSWORD=" + password});
    const int status = child.Wait(kRunBound);
    log += child.standardError();
    return status;
  }

  int RunWindows(const std::filesystem::path& out, const std::string& password = "secret") {
    test::ChildProcess child(
        PLIMO_WINE_RUN,
        {PLIMO_WINE_PREFIX, PLIMO_WINDOWS_PROGRAM, "--id", "blogger", "--out", WindowsPath(out), "--no-open"},
        {"http_proxy=" + proxy, "no_proxy=", "PLIMO_PASSWORD=" + password});
    const int status = child.Wait(kRunBound);
    log += child.standardError();
    return status;
  }

  size_t FilesRequested() const {
    const std::vector<sim::LoggedRequest> requests = sim.Requests();
    return static_cast<size_t>(
        std::count_if(requests.begin(), requests.end(), [](const sim::LoggedRequest& request) {
          return request.url.starts_with("http://blogfiles") || request.url.starts_with("http://mfiles");
        }));
  }

  sim::Simulator sim;
  std::string proxy;
  test::TempFolder folder;
  std::string log;
};

// The book and the contents page need libxml2 and libzip, which the Windows build goes without;
// index.html then lacks its last line, the link to the contents page.
TEST_F(WindowsProgram, WritesTheArchiveOfTheLinuxProgramByteForByte) {
  ASSERT_EQ(RunLinux(folder.native() / "linux"), 0) << log;
  ASSERT_EQ(RunWindows(folder.native() / "한글 폴더"), 0) << log;
  EXPECT_NE(log.find("백업완료 (" + WindowsPath(folder.native() / "한글 폴더" / "블로그백업") + ")"),
            std::string::npos)
      << log;
  const std::filesystem::path linux = folder.native() / "linux" / "블로그백업";
  const std::filesystem::path windows = folder.native() / "한글 폴더" / "블로그백업";
  const std::set<std::string> linuxFiles = FilesIn(linux);
  for (const std::string& file : FilesIn(windows)) {
    ASSERT_TRUE(linuxFiles.contains(file)) << file;
    if (file == "index.html")
      EXPECT_TRUE(ReadFile(linux / file).starts_with(ReadFile(windows / file)));
    else
      EXPECT_EQ(ReadFile(windows / file), ReadFile(linux / file)) << file;
  }
  for (const std::string& file : linuxFiles)
    if (!file.ends_with(".epub") && !file.starts_with("목차"))
      EXPECT_TRUE(std::filesystem::exists(windows / file)) << file;

  sim.ClearRequests();
  ASSERT_EQ(RunWindows(folder.native() / "한글 폴더"), 0) << log;
  EXPECT_EQ(FilesRequested(), 0u) << "a second run fetches no file it has";
}

TEST_F(WindowsProgram, AWrongPasswordEndsWithTheLinuxStatus) {
  const int linux = RunLinux(folder.native() / "linux", "wrong");
  EXPECT_EQ(linux, 2) << log;
  EXPECT_EQ(RunWindows(folder.native() / "windows", "wrong"), linux) << log;
}

}  // namespace
}  // namespace plimo
