// The window against the simulated service (scripts/wine-window-tests starts it): a backup started
// from the window leaves the archive of the terminal program, and a newer build is asked about.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/resource_ids.hpp"
#include "app/window_texts.hpp"
#include "running_window.hpp"

namespace plimo::test {
namespace {

namespace fs = std::filesystem;

const std::wstring kTitle = L"Plimo 블로그 백업 프로그램";

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  GetEnvironmentVariableW(name, value, 1024);
  return value;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<fs::path> FilesIn(const fs::path& root) {
  std::set<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root));
  return files;
}

std::wstring Wide(const char* utf8) {
  std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), static_cast<int>(wide.size()));
  wide.pop_back();
  return wide;
}

// A box stands over the middle of the window, give or take the rounding of the two middles, as far
// as the screen allows: the window starts in the screen's corner, and a box wider than it stays
// whole on the screen.
bool OverTheMiddleOf(const RunningWindow& window, HWND box) {
  const RECT main = window.ScreenRect(window.Main());
  const RECT place = window.ScreenRect(box);
  const long width = place.right - place.left;
  const long height = place.bottom - place.top;
  const long left = std::clamp((main.left + main.right - width) / 2, 0L, GetSystemMetrics(SM_CXSCREEN) - width);
  const long top = std::clamp((main.top + main.bottom - height) / 2, 0L, GetSystemMetrics(SM_CYSCREEN) - height);
  return std::abs(place.left - left) <= 2 && std::abs(place.top - top) <= 2;
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The dialog of the program showing this text, once it does.
HWND WaitForBox(const RunningWindow& window, const std::wstring& text, std::chrono::milliseconds bound) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        HWND box = window.WaitForDialog(kTitle, 0ms);
        if (box && Contains(window.StaticTexts(box), text)) found = box;
        return found != nullptr;
      },
      bound);
  return found;
}

// Types the blogger's ID and password, presses 백업하기 and accepts the folder the browser offers
// after the login.
void StartARunIntoTheOfferedFolder(const RunningWindow& window, std::chrono::milliseconds loginBound) {
  window.SetText(control::kBlogId, L"blogger");
  window.SetText(control::kPassword, L"secret");
  window.Click(control::kStartBackup);
  HWND browser = window.WaitForOwnedDialog(loginBound);
  ASSERT_NE(browser, nullptr) << "no folder browser after the login";
  // Give the browser time to select its initial folder before it is accepted.
  WaitFor([] { return false; }, 2s);
  window.Press(browser, IDOK);
}

TEST(WindowBackup, LeavesTheArchiveOfTheTerminalProgram) {
  ASSERT_FALSE(Environment(L"http_proxy").empty()) << "no simulator: run through scripts/wine-window-tests";
  // The browser preselects drive C:'s root, which the test accepts: the archive goes there.
  const fs::path archive = L"C:\\블로그백업";
  const fs::path reference = L"C:\\terminal-archive";
  fs::remove_all(archive);
  fs::remove_all(reference);

  ChildProgram reference_run(WinePath(PLIMO_TERMINAL_PROGRAM),
                             L"--id blogger --out C:\\terminal-archive --no-open",
                             {L"PLIMO_PASSWORD=secret"});
  ASSERT_EQ(reference_run.Wait(300s), 0u) << "the terminal program's backup failed";

  RunningWindow window;
  ASSERT_NE(window.Main(), nullptr);
  ASSERT_NO_FATAL_FAILURE(StartARunIntoTheOfferedFolder(window, 30s));

  HWND done = WaitForBox(window, L"백업이 완료되었습니다. 백업된 내용을 보시겠습니까?", 300s);
  ASSERT_NE(done, nullptr) << "the run did not end with its question";
  EXPECT_TRUE(OverTheMiddleOf(window, done)) << "the box is not over the window";
  window.Press(done, IDNO);
  EXPECT_TRUE(WaitFor([&] { return WindowText(window.Main()) == Wide(window_text::kProgramTitle); }))
      << "the title did not name the program again after the run";

  const fs::path made = archive;
  const fs::path expected = reference / L"블로그백업";
  const std::set<fs::path> files = FilesIn(made);
  EXPECT_EQ(files, FilesIn(expected));
  // The book carries the time its run ended; the cases of the terminal program compare two books
  // entry by entry.
  for (const fs::path& file : files) {
    if (file != L"블로그.epub") {
      EXPECT_EQ(ReadFile(made / file), ReadFile(expected / file)) << file.string();
    }
  }
  EXPECT_TRUE(files.contains(L"블로그.epub"));
  EXPECT_TRUE(files.contains(L"목차.html"));
  EXPECT_GT(files.size(), 10u);
}

TEST(WindowBackup, AsksAnOverseasResidentForTheNameBeforeTheLogin) {
  ASSERT_FALSE(Environment(L"http_proxy").empty()) << "no simulator: run through scripts/wine-window-tests";
  RunningWindow window;
  ASSERT_NE(window.Main(), nullptr);
  window.SetText(control::kBlogId, L"blogger");
  window.SetText(control::kPassword, L"secret");
  SendMessageW(window.Control(control::kOverseas), BM_SETCHECK, BST_CHECKED, 0);

  // Cancelled: no login, so neither a box nor the folder browser follows.
  window.Click(control::kStartBackup);
  HWND name = window.WaitForDialog(L"이름 입력");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(Contains(window.StaticTexts(name), L"Plimo의 정책상 [이름]정보가 필요합니다."));
  window.Press(name, IDCANCEL);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(name); }));
  EXPECT_EQ(window.WaitForOwnedDialog(2s), nullptr) << "something followed a cancelled name";

  // Confirmed, even empty: the login goes ahead and the folder is asked for; a cancelled folder
  // leaves the window as it was.
  window.Click(control::kStartBackup);
  name = window.WaitForDialog(L"이름 입력");
  ASSERT_NE(name, nullptr);
  window.Press(name, IDOK);
  HWND browser = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        browser = window.WaitForOwnedDialog(0ms);
        return browser && browser != name && IsWindow(browser) && WindowText(browser) != L"이름 입력";
      },
      30s))
      << "no folder browser after the login with a name";
  window.Press(browser, IDCANCEL);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(browser); }));
  EXPECT_NE(IsWindowEnabled(window.Control(control::kStartBackup)), FALSE);
  EXPECT_EQ(window.WaitForDialog(kTitle, 1s), nullptr) << "a box followed a cancelled folder";
}

// 백업하기 and closing during a run both ask first: 아니요 lets the run go on, 예 hides the window
// at once and ends the program soon after.
TEST(WindowBackup, DuringARunBackupAndCloseAskWhetherToStop) {
  const std::wstring slow = Environment(L"PLIMO_SLOW_BLOG_PROXY");
  ASSERT_FALSE(slow.empty()) << "no simulator: run through scripts/wine-window-tests";
  RunningWindow window({L"http_proxy=" + slow});
  ASSERT_NE(window.Main(), nullptr);
  const std::wstring waiting = WindowText(window.Control(control::kStatusLine));
  ASSERT_NO_FATAL_FAILURE(StartARunIntoTheOfferedFolder(window, 60s));
  ASSERT_TRUE(WaitFor([&] { return WindowText(window.Control(control::kStatusLine)) != waiting; }, 60s))
      << "the run did not start: " << WindowText(window.Control(control::kStatusLine));

  const std::wstring question = Wide(window_text::kStopQuestion);
  window.Click(control::kStartBackup);
  HWND box = WaitForBox(window, question, 10s);
  ASSERT_NE(box, nullptr) << "백업하기 during the run asked nothing";
  EXPECT_TRUE(OverTheMiddleOf(window, box)) << "the box is not over the window";
  window.Press(box, IDNO);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_FALSE(window.Process().Wait(1s)) << "아니요 ended the program";
  EXPECT_TRUE(IsWindowVisible(window.Main()));

  PostMessageW(window.Main(), WM_CLOSE, 0, 0);
  box = WaitForBox(window, question, 10s);
  ASSERT_NE(box, nullptr) << "closing during the run asked nothing";
  window.Press(box, IDYES);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window.Main()); }, 2s))
      << "the window stayed on the screen";
  const auto closed = std::chrono::steady_clock::now();
  EXPECT_EQ(window.Process().Wait(10s), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - closed, 7s) << "the stop took longer than its bound";
}

TEST(WindowUpdate, AsksWhenTheHostAnnouncesANewerBuild) {
  const std::wstring newer = Environment(L"PLIMO_NEWER_BUILD_PROXY");
  ASSERT_FALSE(newer.empty()) << "no simulator: run through scripts/wine-window-tests";
  RunningWindow window({L"http_proxy=" + newer});
  ASSERT_NE(window.Main(), nullptr);
  HWND question = WaitForBox(window, L"이 프로그램의 새 버전이 검색되었습니다. 지금 확인하시겠습니까?", 30s);
  ASSERT_NE(question, nullptr);
  EXPECT_NE(GetDlgItem(question, IDYES), nullptr);
  const Picture icon = BoxIcon(question);
  EXPECT_GT(icon.width, 0);
  EXPECT_EQ(icon, ReferenceBoxIcon(MB_YESNO | MB_ICONQUESTION)) << "not the question icon";
  window.Press(question, IDNO);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(question); }));
  EXPECT_FALSE(window.Process().Wait(1s)) << "answering no ended the program";
}

}  // namespace
}  // namespace plimo::test
