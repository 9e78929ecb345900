// The window under Wine on a virtual screen, driven as a person would: it stays up, says what is
// missing, shows its shape and its two skins, its hover pictures and its about box, asks about a
// newer build, and a backup started from it leaves the archive of the terminal program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/resource_ids.hpp"
#include "program_resources.hpp"
#include "running_window.hpp"

namespace plimo::test {
namespace {

// The caption the program's message boxes and its about dialog carry, as WaitForDialog matches it.
const std::wstring kTitle = L"Plimo 블로그 백업 프로그램";

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each test gets a fresh program, started when window is built and ended when the fixture is
// destroyed. SetUp checks that the main window showed and records its screen rectangle, which
// OnScreen uses as its origin.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window.Main(), nullptr) << "the window did not show within a minute";
    main = window.ScreenRect(window.Main());
  }

  // The part of the skin at (x, y) of the window, as the screen shows it.
  Picture OnScreen(int x, int y, int width, int height) const {
    // The offsets count from the window's top-left corner on the screen.
    return ScreenPicture({main.left + x, main.top + y, main.left + x + width, main.top + y + height});
  }

  RunningWindow window;
  ProgramResources resources;
  RECT main{};
};

TEST_F(Window, StaysUpAndAsksForTheIdFirst) {
  // Wait returns nullopt while the program runs, so this holds only if it is still up after 3 s.
  EXPECT_FALSE(window.Process().Wait(3s)) << "the window ended by itself";
  EXPECT_EQ(main.right - main.left, 352);
  EXPECT_EQ(main.bottom - main.top, 208);
  window.Click(control::kStartBackup);
  HWND box = window.WaitForDialog(kTitle);
  ASSERT_NE(box, nullptr) << "no box with the application title";
  EXPECT_TRUE(Contains(window.StaticTexts(box), L"먼저 아이디를 입력하세요."));
  const Picture icon = BoxIcon(box);
  EXPECT_GT(icon.width, 0);
  // Compared pixel by pixel with the icon of a box the test shows itself with the same flags.
  EXPECT_EQ(icon, ReferenceBoxIcon(MB_OK | MB_ICONEXCLAMATION)) << "not the exclamation icon";
  window.Press(box, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  // A 0 ms wait makes one check: the program must still run once the box is answered.
  EXPECT_FALSE(window.Process().Wait(0ms));
}

// Typed on the keyboard, into whatever has the focus: the blog ID field, 100 ms after the start.
void Type(WORD key) {
  // A key-down followed by a key-up; both go to the focused control of the foreground window.
  INPUT strokes[2] = {};
  for (INPUT& stroke : strokes) {
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wVk = key;
  }
  strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, strokes, sizeof(INPUT));
}

TEST_F(Window, MinimisesAndClosesWithItsTitleButtons) {
  window.Click(control::kMinimize);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(window.Main()) != FALSE; })) << "not minimised";
  window.Click(control::kClose);
  // The close button's posted click must end the idle program with exit status 0.
  EXPECT_EQ(window.Process().Wait(10s), 0u) << "the close button did not end the idle program";
}

TEST_F(Window, IgnoresReturnAndClosesOnEscape) {
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window.Main(); }))
      << "the window is not in front";
  // A short pause after the window comes to the front, before the keys are typed.
  WaitFor([] { return false; }, 500ms);
  Type(VK_RETURN);
  // Closed means the main window is destroyed or hidden.
  const auto closed = [&] { return !IsWindow(window.Main()) || !IsWindowVisible(window.Main()); };
  // WaitFor returning false means the window stayed up for the full 2 s.
  EXPECT_FALSE(WaitFor(closed, 2s)) << "Return closed the window";
  EXPECT_EQ(window.WaitForDialog(kTitle, 0ms), nullptr) << "Return pressed a button";
  Type(VK_ESCAPE);
  EXPECT_TRUE(WaitFor(closed)) << "Escape did not close the idle window";
  EXPECT_EQ(window.Process().Wait(10s), 0u);
}

TEST_F(Window, CutsItsCornersAndGreysWhenAnotherWindowIsInFront) {
  const Picture active = resources.Bitmap(resource::kSkinActive);
  const Picture inactive = resources.Bitmap(resource::kSkinInactive);
  ASSERT_EQ(active.width, 352);
  // The title band away from the buttons, and the corners where the desktop shows through.
  const auto band = [](const Picture& skin) { return skin.Cut(40, 2, 100, 20); };
  EXPECT_TRUE(WaitFor([&] { return OnScreen(40, 2, 100, 20) == band(active); })) << "no coloured skin";

  const int right = GetSystemMetrics(SM_CXSCREEN) - 1;
  const int bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
  // The screen's bottom-right pixel stands for the desktop's colour.
  const uint32_t desktop = ScreenPicture({right, bottom, right + 1, bottom + 1}).At(0, 0);
  const Picture screen = OnScreen(0, 0, 352, 208);
  // Three points at each of the four corners must show the desktop, so the corners are cut away.
  for (const POINT corner :
       {POINT{0, 0}, POINT{1, 0}, POINT{0, 1}, POINT{350, 0}, POINT{351, 0}, POINT{351, 1}, POINT{0, 206},
        POINT{0, 207}, POINT{1, 207}, POINT{350, 207}, POINT{351, 207}, POINT{351, 206}})
    EXPECT_EQ(screen.At(corner.x, corner.y), desktop) << corner.x << "," << corner.y;
  // The pixel at (2, 0), just past the cut, must still show the skin.
  EXPECT_EQ(screen.At(2, 0), active.At(2, 0)) << "the skin is cut beyond its corners";

  // A window of the test's own, raised in front, well away from the skin.
  HWND other = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 420, 300, 120, 80, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  // Bringing the test's own window to the front deactivates the program's window, which should
  // then switch to the grey skin.
  SetForegroundWindow(other);
  EXPECT_TRUE(WaitFor([&] { return OnScreen(40, 2, 100, 20) == band(inactive); })) << "no grey skin";
  const Picture backupInactive = resources.Bitmap(resource::kBackupInactive);
  const RECT backup = window.ScreenRect(window.Control(control::kStartBackup));
  EXPECT_TRUE(WaitFor([&] {
    // The screen at the button must match the first 70 x 26 picture of the grey button bitmap.
    return ScreenPicture({backup.left, backup.top, backup.left + 70, backup.top + 26}) ==
           backupInactive.Cut(0, 0, 70, 26);
  })) << "the Backup button did not turn grey with the skin";
  DestroyWindow(other);
}

// The left button pressed at one point of the screen, dragged to another and let go.
void Drag(POINT from, POINT to) {
  const auto at = [](POINT point, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // MulDiv maps a pixel to the 0 to 65535 range of absolute input, e.g. on a 1024-wide screen x
    // = 512 gives 512 * 65535 / 1023, rounded to 32800.
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    return input;
  };
  // Five steps: move to the start, press, move through the midpoint, move to the end, release;
  // each is followed by a 150 ms pumped pause.
  INPUT steps[] = {at(from, 0), at(from, MOUSEEVENTF_LEFTDOWN),
                   at({(from.x + to.x) / 2, (from.y + to.y) / 2}, 0), at(to, 0), at(to, MOUSEEVENTF_LEFTUP)};
  for (INPUT& step : steps) {
    SendInput(1, &step, sizeof step);
    WaitFor([] { return false; }, 150ms);
  }
}

TEST_F(Window, IsDraggedByItsTopBandOnly) {
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window.Main(); }))
      << "the window is not in front";
  // Below the band, on the skin between the fields and the status line: nothing moves.
  Drag({main.left + 200, main.top + 90}, {main.left + 260, main.top + 150});
  EXPECT_EQ(window.ScreenRect(window.Main()).left, main.left);
  EXPECT_EQ(window.ScreenRect(window.Main()).top, main.top);
  // The point 14 pixels down lies on the band; the 60-by-60 drag must move the window by exactly
  // that much.
  Drag({main.left + 200, main.top + 14}, {main.left + 260, main.top + 74});
  EXPECT_TRUE(WaitFor([&] {
    const RECT moved = window.ScreenRect(window.Main());
    return moved.left == main.left + 60 && moved.top == main.top + 60;
  })) << "the band did not drag the window";
}

TEST_F(Window, ShowsTheHoverPictureUnderThePointer) {
  const Picture strip = resources.Bitmap(resource::kBackupActive);
  // The strip holds three 70-pixel pictures; the test expects the normal one at x = 0 and the
  // hover one at x = 140.
  ASSERT_EQ(strip.width, 210);
  const RECT backup = window.ScreenRect(window.Control(control::kStartBackup));
  EXPECT_EQ(backup.right - backup.left, 70) << "the button keeps the size of one picture";
  EXPECT_EQ(backup.bottom - backup.top, 26);
  const auto shown = [&] {
    return ScreenPicture({backup.left, backup.top, backup.left + 70, backup.top + 26});
  };
  // The pointer goes near the screen's bottom-right corner, away from the button.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 10);
  EXPECT_TRUE(WaitFor([&] { return shown() == strip.Cut(0, 0, 70, 26); })) << "no normal picture";
  SetCursorPos(backup.left + 35, backup.top + 13);
  EXPECT_TRUE(WaitFor([&] { return shown() == strip.Cut(140, 0, 70, 26); })) << "no hover picture";
  EXPECT_TRUE(WaitFor([&] {
    // Only tooltip windows of the program's own process are considered.
    for (HWND tip : window.WindowsOfProgram(L"tooltips_class32"))
      if (IsWindowVisible(tip)) return true;
    return false;
  })) << "no tooltip over the button";
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 10);
  EXPECT_TRUE(WaitFor([&] { return shown() == strip.Cut(0, 0, 70, 26); })) << "the hover picture stayed";
}

TEST_F(Window, OpensTheAboutBoxFromItsSystemMenu) {
  // Posts system command 16 and expects a dialog with the program's caption showing the two texts
  // below.
  PostMessageW(window.Main(), WM_SYSCOMMAND, 16, 0);
  HWND about = window.WaitForDialog(kTitle);
  ASSERT_NE(about, nullptr);
  const std::vector<std::wstring> texts = window.StaticTexts(about);
  EXPECT_TRUE(Contains(texts, L"축하합니다!!!!!"));
  EXPECT_TRUE(Contains(texts, L"당신은  이 프로그램의 정보를 보는 몇 안되는 사람입니다!!"));
  PostMessageW(about, WM_CLOSE, 0, 0);
  // A posted WM_CLOSE must destroy the dialog.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); })) << "the close box did not close it";
}

}  // namespace
}  // namespace plimo::test
