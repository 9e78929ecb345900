// plimo-backup-gui.exe started as a child of the test under the same Wine, and what the test reads
// and does on its windows through the Win32 API, as a person at the screen would.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plimo::test {

using namespace std::chrono_literals;

// Pixels of the screen or of a bitmap, row by row, as 0x00RRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  Picture Cut(int x, int y, int cutWidth, int cutHeight) const;
  bool operator==(const Picture&) const = default;
};

// The screen's pixels of a rectangle given in screen coordinates.
Picture ScreenPicture(const RECT& area);

// Calls check every 100 ms until it is true or the time is up; the test's own windows get their
// messages meanwhile.
bool WaitFor(const std::function<bool()>& check, std::chrono::milliseconds bound = 10s);

// The icon of a message box as the screen shows it.
Picture BoxIcon(HWND box);
// The icon of a message box of the test's own with these MB_ flags, as the screen shows it.
Picture ReferenceBoxIcon(UINT flags);

// The Linux path of a file in the build tree as Wine shows it, on drive Z:.
std::wstring WinePath(const char* linuxPath);

// The text of a window of any process.
std::wstring WindowText(HWND window);
// The name of a window's class, such as "Static" or "#32770".
std::wstring ClassOf(HWND window);

// A program of the test's Wine started with the given environment changes (NAME=value).
class ChildProgram {
 public:
  ChildProgram(const std::wstring& program, const std::wstring& arguments,
               const std::vector<std::wstring>& environment = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // The exit status, or nothing when the program was still running at the bound.
  std::optional<DWORD> Wait(std::chrono::milliseconds bound);
  DWORD Id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
};

class RunningWindow {
 public:
  explicit RunningWindow(const std::vector<std::wstring>& environment = {});

  // The main window, once shown; null when it did not come.
  HWND Main() const { return main_; }
  HWND Control(int id) const { return GetDlgItem(main_, id); }
  RECT ScreenRect(HWND window) const;

  // A click as the button reports it, posted so that a box it opens does not hold the test.
  void Click(int control) const;
  void SetText(int control, const std::wstring& text) const;

  // A top-level dialog of the program other than the main window whose caption is the given one,
  // once it is shown; null when none came within the bound.
  HWND WaitForDialog(const std::wstring& caption, std::chrono::milliseconds bound = 10s) const;
  // Any top-level dialog of the program owned by the main window.
  HWND WaitForOwnedDialog(std::chrono::milliseconds bound = 10s) const;
  // The texts of a dialog's static controls, in their order.
  std::vector<std::wstring> StaticTexts(HWND dialog) const;
  void Press(HWND dialog, int button) const;
  // The program's top-level windows of a window class.
  std::vector<HWND> WindowsOfProgram(const std::wstring& className) const;

  ChildProgram& Process() { return program_; }

 private:
  ChildProgram program_;
  HWND main_ = nullptr;
};

}  // namespace plimo::test
