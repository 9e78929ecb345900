#include "cli/console.hpp"

#include <windows.h>

namespace plimo::cli {
namespace {

void (*stopHandler)() = nullptr;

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

void OnStopRequests(void (*onStop)()) {
  stopHandler = onStop;
  ::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

}  // namespace plimo::cli
