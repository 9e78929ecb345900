/*
 * Starts a program of the test's Wine as a child and drives its windows from outside. ChildProgram
 * launches it with a temporarily changed environment. RunningWindow then polls the child's
 * top-level #32770 windows until its main dialog shows, and finds later dialogs the same way.
 * Every wait goes through WaitFor, which dispatches the test thread's own messages between polls,
 * so the test's own windows keep working while it waits. Clicks are posted rather than sent, so a
 * modal box they open does not block the test. Screen pixels come back as 0x00RRGGBB Pictures,
 * which lets a box's icon be compared with one shown by the test itself.
 */
#include "running_window.hpp"

#include <thread>

namespace plimo::test {

// Each slash becomes a backslash behind the drive prefix, e.g. "/build/a.exe" gives
// "Z:\build\a.exe"; each byte is widened on its own, without any multibyte decoding.
std::wstring WinePath(const char* linuxPath) {
  std::wstring path = L"Z:";
  for (const char* at = linuxPath; *at; ++at) path += *at == '/' ? L'\\' : static_cast<wchar_t>(*at);
  return path;
}

// Reads the rectangle through At row by row, so the copy keeps the same row-major layout; At
// indexes the vector unchecked, so the rectangle must lie inside the picture.
Picture Picture::Cut(int x, int y, int cutWidth, int cutHeight) const {
  Picture cut{cutWidth, cutHeight, {}};
  for (int row = y; row < y + cutHeight; ++row)
    for (int column = x; column < x + cutWidth; ++column) cut.pixels.push_back(At(column, row));
  return cut;
}

Picture ScreenPicture(const RECT& area) {
  Picture picture{area.right - area.left, area.bottom - area.top, {}};
  // The vector is sized up front so the copy loop below can write each pixel by index.
  picture.pixels.resize(static_cast<size_t>(picture.width * picture.height));
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so its first row is the area's top row, matching
  // Picture's order; at 32 bits per pixel each pixel is one uint32_t and rows need no padding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, copy);
  // Copies from the screen DC at the area's screen coordinates into the DIB's origin.
  BitBlt(memory, 0, 0, picture.width, picture.height, screen, area.left, area.top, SRCCOPY);
  // GDI may batch its drawing, so it is flushed before the DIB's bits are read directly through
  // the pointer.
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  // The top byte of each pixel is masked off, leaving 0x00RRGGBB, so two pictures compare equal on
  // colour alone.
  for (size_t at = 0; at < picture.pixels.size(); ++at) picture.pixels[at] = pixels[at] & 0xffffff;
  // The previous bitmap goes back into the memory DC before the DIB is deleted, and the DCs are
  // released last.
  SelectObject(memory, previous);
  DeleteObject(copy);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The deadline is tested only after check, so even a 0 ms bound runs one pumped check; a longer
// bound can overrun by up to one 100 ms sleep plus the time of check.
bool WaitFor(const std::function<bool()>& check, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    // Pending messages are dispatched before each check, so a check that reads the test's own
    // windows sees their latest state.
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(100ms);
  }
}

Picture BoxIcon(HWND box) {
  // Left time to paint itself.
  WaitFor([] { return false; }, 500ms);
  // Walks the box's direct children and captures the first Static control whose style type is
  // SS_ICON; an empty Picture means the box had none.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) != L"Static" || (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
      continue;
    RECT place{};
    // GetWindowRect gives screen coordinates, the form ScreenPicture expects.
    GetWindowRect(child, &place);
    return ScreenPicture(place);
  }
  return {};
}

Picture ReferenceBoxIcon(UINT flags) {
  const wchar_t* caption = L"plimo reference box";
  // MessageBoxW blocks until the box is answered, so it runs on its own thread while this one
  // finds, captures and answers the box.
  std::thread shown([&] { MessageBoxW(nullptr, L"", caption, flags); });
  HWND box = nullptr;
  WaitFor([&] { return (box = FindWindowW(L"#32770", caption)) != nullptr; });
  const Picture icon = box ? BoxIcon(box) : Picture{};
  // A MB_YESNO box has no OK button, so it is answered with IDNO; every other flag set gets IDOK.
  const int answer = (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  if (box) PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
  // The join returns only once MessageBoxW has returned on the other thread.
  shown.join();
  return icon;
}

std::wstring WindowText(HWND window) {
  wchar_t text[1024] = {};
  // The 5 s timeout with SMTO_ABORTIFHUNG keeps a hung target from stalling the test; the zeroed
  // buffer turns a failed call into an empty string, and text is cut at 1023 characters.
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  // The zeroed buffer gives an empty name on failure; longer names are cut to 63 characters.
  GetClassNameW(window, name, 64);
  return name;
}

ChildProgram::ChildProgram(const std::wstring& program, const std::wstring& arguments,
                           const std::vector<std::wstring>& environment) {
  // The child takes the test's environment with the changes; the test's own stays as it was.
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
  for (const std::wstring& entry : environment) {
    // Each entry is split at its first '=', e.g. "http_proxy=a=b" sets http_proxy to "a=b".
    const std::wstring name = entry.substr(0, entry.find(L'='));
    wchar_t old[4096];
    const DWORD length = GetEnvironmentVariableW(name.c_str(), old, 4096);
    // A length of zero is taken to mean unset, so on restore the variable is removed rather than
    // set empty.
    saved.emplace_back(name, length ? std::optional<std::wstring>(old) : std::nullopt);
    SetEnvironmentVariableW(name.c_str(), entry.substr(name.size() + 1).c_str());
  }
  // The program path is quoted as the first word, so a path with spaces stays one argument.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // A null environment block makes the child inherit the test's current one, which at this point
  // carries the changes.
  CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                 &process_);
  // Restores each saved variable after the child has started, so the test's own environment ends
  // as it began.
  for (const auto& [name, value] : saved)
    SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
}

// A zero-time wait that times out means the child is still running. It is then terminated and
// given up to 5 s to end before both handles close. A child that never started has a null handle
// and is left alone.
ChildProgram::~ChildProgram() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::optional<DWORD> ChildProgram::Wait(std::chrono::milliseconds bound) {
  if (!process_.hProcess) return std::nullopt;
  // The bound is narrowed to a DWORD of milliseconds; nullopt covers both a child that never
  // started and one still running at the bound.
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(bound.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD status = 0;
  GetExitCodeProcess(process_.hProcess, &status);
  return status;
}

RunningWindow::RunningWindow(const std::vector<std::wstring>& environment)
    : program_(WinePath(PLIMO_GUI_PROGRAM), L"", environment) {
  WaitFor(
      [&] {
        // The main dialog is the visible, unowned #32770 window that holds a control with ID 1000;
        // owned boxes fail the GW_OWNER test, and main_ stays null if none shows within 60 s.
        for (HWND dialog : WindowsOfProgram(L"#32770"))
          if (GetWindow(dialog, GW_OWNER) == nullptr && IsWindowVisible(dialog) && GetDlgItem(dialog, 1000))
            main_ = dialog;
        return main_ != nullptr;
      },
      60s);
}

std::vector<HWND> RunningWindow::WindowsOfProgram(const std::wstring& className) const {
  struct Search {
    DWORD process;
    const std::wstring& className;
    std::vector<HWND> found;
  } search{program_.Id(), className, {}};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        // The callback is a captureless lambda turned into a function pointer, so the search state
        // travels through the LPARAM.
        auto* wanted = reinterpret_cast<Search*>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == wanted->process && ClassOf(window) == wanted->className)
          wanted->found.push_back(window);
        // Returning TRUE keeps the enumeration going over every top-level window.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RECT RunningWindow::ScreenRect(HWND window) const {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void RunningWindow::Click(int control) const {
  // Posts the WM_COMMAND a button sends its parent when clicked, with the control's handle as
  // lParam.
  PostMessageW(main_, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(control)));
}

void RunningWindow::SetText(int control, const std::wstring& text) const {
  // SendMessageW waits until the target has handled the message, so the text is in place when this
  // returns.
  SendMessageW(Control(control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

HWND RunningWindow::WaitForDialog(const std::wstring& caption, std::chrono::milliseconds bound) const {
  HWND found = nullptr;
  WaitFor(
      [&] {
        for (HWND dialog : WindowsOfProgram(L"#32770"))
          if (dialog != main_ && IsWindowVisible(dialog) && WindowText(dialog) == caption) found = dialog;
        return found != nullptr;
      },
      bound);
  return found;
}

HWND RunningWindow::WaitForOwnedDialog(std::chrono::milliseconds bound) const {
  HWND found = nullptr;
  WaitFor(
      [&] {
        for (HWND dialog : WindowsOfProgram(L"#32770"))
          if (dialog != main_ && IsWindowVisible(dialog) && GetWindow(dialog, GW_OWNER) == main_)
            found = dialog;
        return found != nullptr;
      },
      bound);
  return found;
}

std::vector<std::wstring> RunningWindow::StaticTexts(HWND dialog) const {
  std::vector<std::wstring> texts;
  // Children come in the order GetWindow walks them, and only Static ones are kept.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassOf(child) == L"Static") texts.push_back(WindowText(child));
  return texts;
}

void RunningWindow::Press(HWND dialog, int button) const {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

}  // namespace plimo::test
