// Pictures of the Windows window for review, taken from the virtual screen as BMP files: idle, in
// the middle of a run against the simulator, its question when 백업하기 is pressed then, and the
// name and about dialogs.
// Usage (through scripts/screenshot-windows): window_screenshots.exe FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/resource_ids.hpp"
#include "running_window.hpp"

namespace plimo::test {
namespace {

// Pixels of desktop kept around a captured window on each side.
constexpr int kMargin = 12;

// Writes the value's low bytes first (little-endian), e.g. Append(b, 54, 4) adds 36 00 00 00.
void Append(std::string& bytes, uint32_t value, int size) {
  for (int at = 0; at < size; ++at) bytes += static_cast<char>((value >> (8 * at)) & 0xff);
}

// Writes an uncompressed 24-bit BMP; the 14-byte file header and 40-byte info header put the
// pixels at offset 54.
bool SaveBitmap(const Picture& picture, const std::wstring& path) {
  // Rows are padded to a multiple of 4 bytes, e.g. a width of 5 needs 15 bytes and takes 16.
  const int stride = (picture.width * 3 + 3) & ~3;
  const auto imageSize = static_cast<uint32_t>(stride * picture.height);
  std::string bytes = "BM";
  Append(bytes, 54 + imageSize, 4);
  Append(bytes, 0, 4);
  Append(bytes, 54, 4);
  Append(bytes, 40, 4);
  Append(bytes, static_cast<uint32_t>(picture.width), 4);
  // A positive height marks the rows as bottom-up, so the loop below writes the picture's last row
  // first.
  Append(bytes, static_cast<uint32_t>(picture.height), 4);
  Append(bytes, 1, 2);
  Append(bytes, 24, 2);
  Append(bytes, 0, 4);
  Append(bytes, imageSize, 4);
  for (int field = 0; field < 4; ++field) Append(bytes, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y) {
    const size_t rowStart = bytes.size();
    // Three low bytes of 0x00RRGGBB go out as blue, green, red, the byte order BMP pixels use.
    for (int x = 0; x < picture.width; ++x) Append(bytes, picture.At(x, y), 3);
    // Pads the row just written up to the stride.
    bytes.append(static_cast<size_t>(stride) - (bytes.size() - rowStart), '\0');
  }
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// Widens the area by the margin on each side, then clips it to the screen so the capture never
// reaches past its edges.
bool SaveArea(RECT area, const std::wstring& folder, const wchar_t* name, int margin) {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  area = {std::max(area.left - margin, screen.left), std::max(area.top - margin, screen.top),
          std::min(area.right + margin, screen.right), std::min(area.bottom + margin, screen.bottom)};
  // Dispatches messages for 700 ms before the capture, giving the windows time to paint.
  WaitFor([] { return false; }, std::chrono::milliseconds(700));
  const bool saved = SaveBitmap(ScreenPicture(area), folder + L"\\" + name);
  if (!saved) std::fprintf(stderr, "window_screenshots: cannot save %ls\n", name);
  return saved;
}

bool SaveAround(HWND window, const std::wstring& folder, const wchar_t* name, int margin) {
  RECT area{};
  GetWindowRect(window, &area);
  return SaveArea(area, folder, name, margin);
}

// The box with the window behind it.
bool SaveBoxOver(HWND window, HWND box, const std::wstring& folder, const wchar_t* name) {
  RECT windowArea{};
  RECT boxArea{};
  RECT both{};
  GetWindowRect(window, &windowArea);
  GetWindowRect(box, &boxArea);
  // The capture covers both the window and the box over it.
  UnionRect(&both, &windowArea, &boxArea);
  return SaveArea(both, folder, name, kMargin);
}

int Run(const std::wstring& folder) {
  bool saved = true;
  {
    RunningWindow window;
    if (!window.Main()) {
      std::fputs("window_screenshots: the window did not show\n", stderr);
      return 1;
    }
    saved &= SaveAround(window.Main(), folder, L"idle.bmp", kMargin);

    // Posts system command 16 to the main window, then waits for a dialog with the program's
    // caption to save as about.bmp.
    PostMessageW(window.Main(), WM_SYSCOMMAND, 16, 0);
    if (HWND about = window.WaitForDialog(L"Plimo 블로그 백업 프로그램")) {
      saved &= SaveAround(about, folder, L"about.bmp", 0);
      PostMessageW(about, WM_CLOSE, 0, 0);
    } else {
      // A missing dialog only marks the result as failed; the remaining pictures are still taken.
      saved = false;
    }

    window.SetText(control::kBlogId, L"blogger");
    window.SetText(control::kPassword, L"secret");
    // With the overseas box checked, 백업하기 brings up the name dialog, which is captured and then
    // cancelled.
    SendMessageW(window.Control(control::kOverseas), BM_SETCHECK, BST_CHECKED, 0);
    window.Click(control::kStartBackup);
    if (HWND name = window.WaitForDialog(L"이름 입력")) {
      saved &= SaveAround(name, folder, L"name-dialog.bmp", 0);
      window.Press(name, IDCANCEL);
    } else {
      saved = false;
    }
  }
  // A run of its own, caught between its pages.
  RunningWindow window;
  if (!window.Main()) return 1;
  window.SetText(control::kBlogId, L"blogger");
  window.SetText(control::kPassword, L"secret");
  window.Click(control::kStartBackup);
  // The folder browser comes after the login; it is given 2 s before being accepted, and the run 4
  // s before its picture.
  if (HWND browser = window.WaitForOwnedDialog(30s)) {
    WaitFor([] { return false; }, 2s);
    window.Press(browser, IDOK);
    WaitFor([] { return false; }, 4s);
    saved &= SaveAround(window.Main(), folder, L"running.bmp", kMargin);
    // Pressing 백업하기 again during the run brings up the question, captured together with the window
    // behind it.
    window.Click(control::kStartBackup);
    if (HWND question = window.WaitForDialog(L"Plimo 블로그 백업 프로그램")) {
      saved &= SaveBoxOver(window.Main(), question, folder, L"stop-question.bmp");
      window.Press(question, IDNO);
    } else {
      saved = false;
    }
  } else {
    saved = false;
  }
  // Exits with 1 when any picture was not saved.
  return saved ? 0 : 1;
}

}  // namespace
}  // namespace plimo::test

int wmain(int argc, wchar_t** argv) {
  // A wrong argument count exits with 2, apart from the 1 of a failed capture.
  if (argc != 2) {
    std::fputs("usage: window_screenshots.exe FOLDER\n", stderr);
    return 2;
  }
  return plimo::test::Run(argv[1]);
}
