// Every include of src/ points down the layers or stays in its own folder, so each floor can be
// built, tested and ported standing only on the floors below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace plimo {
namespace {

// The layers, bottom up; folders on one floor are siblings and may not include each other.
const std::map<std::string, int> kFloorOfFolder = {
    {"text", 0},                    // Text, the code page's character rule, the result type
    {"platform", 1},                // code page, files, browser, sleeping
    {"net", 2},      {"blog", 2},   // the session and the service | what a run learns of the blog
    {"archiver", 3}, {"index", 3},  // list pages, comments and media; index, help and stylesheet
    {"export", 4},                  // an archive carried to another home
    {"job", 5},                     // the run, its request, outcome and view
    {"cli", 6},      {"app", 6},    // the front ends
};

struct Violation {
  int line;
  std::string include;
};

// The includes of one file of `folder` that point up, sideways, or at a folder without a floor.
std::vector<Violation> IncludeViolations(const std::string& folder, std::istream& source) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  std::vector<Violation> violations;
  const auto own = kFloorOfFolder.find(folder);
  std::string text;
  for (int line = 1; std::getline(source, text); ++line) {
    std::smatch match;
    if (!std::regex_search(text, match, kInclude)) continue;
    const std::string target = match[1];
    if (target == folder) continue;
    const auto other = kFloorOfFolder.find(target);
    if (own == kFloorOfFolder.end() || other == kFloorOfFolder.end() || other->second >= own->second)
      violations.push_back({line, match[0]});
  }
  return violations;
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesPointsDown) {
  const std::filesystem::path root = PLIMO_SOURCE_FOLDER;
  int filesRead = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".hpp" && extension != ".cpp")) continue;
    const std::filesystem::path relative = entry.path().lexically_relative(root);
    const std::string folder = relative.begin()->string();
    if (relative.has_parent_path() && !kFloorOfFolder.count(folder)) {
      ADD_FAILURE() << relative.string() << ": the folder " << folder << " has no floor in the layer order";
      continue;
    }
    std::ifstream source(entry.path());
    for (const Violation& violation : IncludeViolations(folder, source))
      ADD_FAILURE() << relative.string() << ":" << violation.line << ": " << violation.include
                    << " points up or sideways";
    ++filesRead;
  }
  EXPECT_GT(filesRead, 50) << "the sources were not found under " << root;
}

// Windows' own headers define macros by the hundred over ordinary names; they stay in the folders
// that hold the Windows side of a floor.
const std::vector<std::string> kWindowsFolders = {"platform/windows/", "net/wininet/", "cli/windows/",
                                                  "app/windows/"};

bool IncludesAWindowsHeader(std::istream& source) {
  static const std::regex kWindowsInclude(
      R"(^\s*#\s*include\s*<(windows|win[a-z0-9]*|shellapi|shlobj|io)\.h>)", std::regex::icase);
  std::string text;
  while (std::getline(source, text))
    if (std::regex_search(text, kWindowsInclude)) return true;
  return false;
}

TEST(IncludeLayers, WindowsHeadersStayOnTheWindowsSide) {
  const std::filesystem::path root = PLIMO_SOURCE_FOLDER;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    const bool windowsSide =
        std::any_of(kWindowsFolders.begin(), kWindowsFolders.end(),
                    [&](const std::string& folder) { return relative.starts_with(folder); });
    std::ifstream source(entry.path());
    if (!windowsSide && IncludesAWindowsHeader(source))
      ADD_FAILURE() << relative << " includes a Windows header";
  }
  std::istringstream windows("#include <windows.h>\n"), wininet("#  include <WinInet.h>\n"),
      portable("#include <wchar.h>\n#include <string>\n");
  EXPECT_TRUE(IncludesAWindowsHeader(windows));
  EXPECT_TRUE(IncludesAWindowsHeader(wininet));
  EXPECT_FALSE(IncludesAWindowsHeader(portable));
}

// What reads an archive back (the closing files, the exports) works from the folder alone and
// stands on the blog's floor: the network is for the run that makes an archive.
TEST(IncludeLayers, ReadersOfAnArchiveIncludeNothingOfTheNetwork) {
  static const std::regex kNetworkInclude(R"(^\s*#\s*include\s*"net/)");
  const std::filesystem::path root = PLIMO_SOURCE_FOLDER;
  for (const char* folder : {"index", "export", "blog"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      std::ifstream source(entry.path());
      std::string text;
      for (int line = 1; std::getline(source, text); ++line)
        if (std::regex_search(text, kNetworkInclude))
          ADD_FAILURE() << entry.path().lexically_relative(root).generic_string() << ":" << line << ": "
                        << text;
    }
  }
}

TEST(IncludeLayers, TellsDownwardFromUpwardAndSideways) {
  struct Case {
    const char* folder;
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"net", "#include \"platform/files.hpp\"", true},
      {"net", "#include \"net/fetch_page.hpp\"", true},
      {"job", "#include \"archiver/media.hpp\"", true},
      {"net", "#include \"job/run_backup.hpp\"", false},
      {"platform", "#include \"text/text.hpp\"", true},
      {"text", "#include \"platform/codepage.hpp\"", false},
      {"index", "#include \"archiver/backup_run.hpp\"", false},
      {"cli", "#include \"app/backup_dlg.hpp\"", false},
      {"net", "#include \"sim/simulator.hpp\"", false},
      {"net", "#include <curl/curl.h>", true},
  };
  for (const Case& c : cases) {
    std::istringstream source(std::string("// a file\n") + c.include + "\n");
    const std::vector<Violation> violations = IncludeViolations(c.folder, source);
    EXPECT_EQ(violations.empty(), c.allowed) << c.folder << ": " << c.include;
    for (const Violation& violation : violations) EXPECT_EQ(violation.line, 2);
  }
}

}  // namespace
}  // namespace plimo
