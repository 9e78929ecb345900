// plimo-backup as a user runs it on Linux: what only this system has (the book, file permissions,
// folders made for a run). The cases both programs share are in program_cases_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "child_process.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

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

  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments) {
    return std::make_unique<ChildProcess>(
        PLIMO_BACKUP_PROGRAM, arguments,
        std::vector<std::string>{"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret"});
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

// A folder that cannot take the files: each is logged with its path, the run reaches its end.
TEST_F(CommandLine, AnImagesFolderThatTakesNoFileEndsTheRunWithStatusSix) {
  const std::string image = sim.Pages("blogger").front().front().imageUrls.front();
  std::filesystem::create_directories(Archive() / "images");
  std::filesystem::permissions(Archive() / "images", std::filesystem::perms::all,
                               std::filesystem::perm_options::remove);
  std::filesystem::permissions(Archive() / "images",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // The post image and the five layout images.
  const std::string sentence =
      "파일 6개를 저장하지 못했습니다. 에러정보.txt에서 목록을 확인한 뒤 다시 백업하세요.";
  auto child = StartWithoutPrivileges(Backup());
  ASSERT_EQ(child->Wait(60s), 6) << child->standardError();
  EXPECT_NE(child->standardError().find("백업완료 (" + Archive().string() + ") " + sentence),
            std::string::npos)
      << child->standardError();
  EXPECT_TRUE(std::filesystem::exists(Archive() / "블로그.hhc"));
  const std::string log = ReadFile(Archive() / "에러정보.txt");
  EXPECT_EQ(LinesIn(log), 6u) << log;
  EXPECT_NE(log.find(image + *Utf8ToCp949("파일을 다운로드하지 못했습니다. " +
                                          (Archive() / "images").string() + "/")),
            std::string::npos)
      << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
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

}  // namespace
}  // namespace plimo
