// PlimoBackupSetup.exe under Wine, in a fresh prefix of its own: a silent install for this user
// alone, the installed plimo-backup.exe backing a blog up against the simulator, the entry in
// Add/Remove Programs, and a silent uninstall that takes every installed file and the entry away.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "cli/child_process.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;

// The first start makes the prefix, which takes a while on a busy machine.
constexpr auto kRunBound = 300s;
constexpr const char* kUninstallKey =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PlimoBackup";

const std::filesystem::path kFolder = PLIMO_INSTALLER_WINE_FOLDER;
const std::filesystem::path kPrefix = kFolder / "prefix";

// Wine shows the Linux file system as drive Z:, and the prefix's drive_c as C:.
std::string WindowsPath(const std::filesystem::path& path) {
  std::string shown = "Z:" + path.string();
  std::replace(shown.begin(), shown.end(), '/', '\\');
  return shown;
}

std::filesystem::path LinuxPath(std::string windowsPath) {
  if (!windowsPath.starts_with("C:\\")) return {};
  std::replace(windowsPath.begin(), windowsPath.end(), '\\', '/');
  return kPrefix / "drive_c" / windowsPath.substr(3);
}

// Every file of drive C: and of the home folder, which Wine links in as the user's desktop and
// documents. The temporary folders are left out: the uninstaller runs from a copy there, which
// Windows removes at the next start.
std::set<std::filesystem::path> WineFiles() {
  std::set<std::filesystem::path> files;
  for (const std::filesystem::path& root : {kPrefix / "drive_c", kFolder / "home"}) {
    for (auto entry = std::filesystem::recursive_directory_iterator(root);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
      const std::string name = entry->path().filename().string();
      if (entry->is_directory() && (name == "Temp" || name == "temp")) {
        entry.disable_recursion_pending();
      } else if (!entry->is_directory()) {
        files.insert(entry->path());
      }
    }
  }
  return files;
}

// The values of `reg query KEY`, one "    Name    REG_TYPE    value" line each.
std::map<std::string, std::string> RegistryValues(const std::string& output) {
  std::map<std::string, std::string> values;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    const size_t type = line.find("    REG_");
    if (!line.starts_with("    ") || type == std::string::npos) continue;
    const size_t value = line.find("    ", type + 4);
    values[line.substr(4, type - 4)] = value == std::string::npos ? "" : line.substr(value + 4);
  }
  return values;
}

class WindowsInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.AddBlog(
        {"blogger", "secret", "시험 블로그", sim::BlogKind::Normal, {.listPages = 1, .postsPerPage = 2}});
    // Wine links the user's desktop and documents to the home folder, so the shortcuts land in the
    // test's own; and it mirrors each shortcut as a Linux desktop file that outlives it, which is
    // Wine's and no file of the installer's.
    environment = {"WINEPREFIX=" + kPrefix.string(),
                   "HOME=" + (kFolder / "home").string(),
                   "WINEDLLOVERRIDES=winemenubuilder.exe=d",
                   "http_proxy=" + sim.Start(),
                   "no_proxy=",
                   "PLIMO_PASSWORD=secret"};
    // A server left by an interrupted run would serve the removed prefix.
    Run({"wineserver", "--kill"});
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder / "home");
  }
  void TearDown() override { sim.Stop(); }

  // Commands go through the shell, which finds wineserver on the PATH and passes reg's standard
  // output on to the standard error that ChildProcess keeps.
  int Run(std::vector<std::string> command) {
    command.insert(command.begin(), {"-c", "exec \"$@\" 1>&2", "sh"});
    test::ChildProcess child("/bin/sh", command, environment);
    const int status = child.Wait(kRunBound);
    output = child.standardError();
    log += output;
    return status;
  }

  int Wine(std::vector<std::string> command) {
    command.insert(command.begin(), {PLIMO_WINE_RUN, kPrefix.string()});
    return Run(command);
  }

  sim::Simulator sim;
  std::vector<std::string> environment;
  std::string output;
  std::string log;
};

TEST_F(WindowsInstaller, InstallsForTheUserBacksUpAndUninstallsEveryFile) {
  ASSERT_EQ(Wine({"reg", "query", kUninstallKey}), 1) << "a fresh prefix has no entry\n" << log;
  const std::set<std::filesystem::path> before = WineFiles();

  ASSERT_EQ(Wine({PLIMO_WINDOWS_INSTALLER, "/S"}), 0) << log;
  ASSERT_EQ(Wine({"reg", "query", kUninstallKey}), 0) << log;
  std::map<std::string, std::string> entry = RegistryValues(output);
  EXPECT_EQ(entry["DisplayName"], Cp949("Plimo 블로그 백업 프로그램")) << output;
  EXPECT_EQ(entry["DisplayVersion"], PLIMO_VERSION);
  const std::string folder = entry["InstallLocation"];
  EXPECT_TRUE(folder.starts_with("C:\\users\\") &&
              folder.ends_with("\\AppData\\Local\\Programs\\Plimo Backup"))
      << folder;
  EXPECT_EQ(entry["UninstallString"], "\"" + folder + "\\uninstall.exe\"");
  EXPECT_EQ(entry["QuietUninstallString"], "\"" + folder + "\\uninstall.exe\" /S");

  std::set<std::filesystem::path> installed;
  std::ranges::set_difference(WineFiles(), before, std::inserter(installed, installed.end()));
  ASSERT_TRUE(installed.contains(LinuxPath(folder + "\\plimo-backup.exe"))) << LinuxPath(folder);
  ASSERT_TRUE(installed.contains(LinuxPath(folder + "\\uninstall.exe")));

  const test::TempFolder out;
  EXPECT_EQ(Wine({folder + "\\plimo-backup.exe", "--id", "blogger", "--out", WindowsPath(out.native()),
                  "--no-open"}),
            0)
      << log;
  EXPECT_TRUE(std::filesystem::exists(out.native() / "블로그백업" / "index.html"));

  ASSERT_EQ(Wine({folder + "\\uninstall.exe", "/S"}), 0) << log;
  // The uninstaller hands over to a copy of itself and returns at once; the copy removes the files.
  ASSERT_EQ(Run({"wineserver", "--wait"}), 0) << log;
  for (const std::filesystem::path& file : installed) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  EXPECT_FALSE(std::filesystem::exists(LinuxPath(folder)));
  EXPECT_EQ(Wine({"reg", "query", kUninstallKey}), 1) << "the entry outlives the uninstall\n" << output;
}

// Windows asks for administrator rights before it starts a program whose manifest wants them, or,
// without a level in the manifest, one named like an installer; Wine never asks, so the manifest is
// read here.
TEST(WindowsInstallerFile, AsksForNoAdministratorRights) {
  std::ifstream in(PLIMO_WINDOWS_INSTALLER, std::ios::binary);
  const std::string installer{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(installer.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
}

}  // namespace
}  // namespace plimo
