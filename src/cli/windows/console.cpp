#include "cli/console.hpp"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/windows/wide_text.hpp"

namespace plimo::cli {
namespace {

void (*stopHandler)() = nullptr;

// A console shows escape sequences for a title as text; it has a call of its own.
wchar_t keptTitle[MAX_PATH] = {};
std::atomic<bool> titleKept{false};

// Ctrl-C, Ctrl-Break, a closed console, a logoff or a shutdown: each is a request to stop.
BOOL WINAPI OnConsoleEvent(DWORD) {
  stopHandler();
  return TRUE;
}

HANDLE HandleOf(Stream stream) {
  return ::GetStdHandle(stream == Stream::Input ? STD_INPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

bool IsConsole(Stream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(stream), &mode) != 0;
}

int ConsoleColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(HandleOf(Stream::Error), &info) &&
      info.srWindow.Right > info.srWindow.Left)
    return info.srWindow.Right - info.srWindow.Left + 1;
  return 80;
}

void WriteErrorAtOnce(std::string_view bytes) {
  DWORD written = 0;
  ::WriteFile(HandleOf(Stream::Error), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void KeepConsoleTitle() {
  if (!titleKept) titleKept = ::GetConsoleTitleW(keptTitle, MAX_PATH) > 0;
}

void SetConsoleTitleText(std::string_view utf8) {
  if (const std::optional<std::wstring> wide = WideFromUtf8(utf8)) ::SetConsoleTitleW(wide->c_str());
}

void RestoreConsoleTitle() {
  if (titleKept.exchange(false)) ::SetConsoleTitleW(keptTitle);
}

void OnStopRequests(void (*onStop)()) {
  stopHandler = onStop;
  ::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

}  // namespace plimo::cli
