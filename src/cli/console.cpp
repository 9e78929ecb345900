#include "cli/console.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>

namespace plimo::cli {
namespace {

void (*stopHandler)() = nullptr;

// xterm's title stack keeps the title that the run replaces.
constexpr char kSaveTitle[] = "\033[22;0t";
constexpr char kRestoreTitle[] = "\033[23;0t";
std::atomic<bool> titleKept{false};

extern "C" void OnSignal(int) {
  stopHandler();
}

}  // namespace

bool IsConsole(Stream stream) {
  return ::isatty(stream == Stream::Input ? STDIN_FILENO : STDERR_FILENO);
}

int ConsoleColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void WriteErrorAtOnce(std::string_view bytes) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}

void KeepConsoleTitle() {
  if (!titleKept.exchange(true)) std::cerr << kSaveTitle << std::flush;
}

void SetConsoleTitleText(std::string_view utf8) {
  std::cerr << "\033]0;" << utf8 << "\007" << std::flush;
}

void RestoreConsoleTitle() {
  if (!titleKept.exchange(false)) return;
  WriteErrorAtOnce(std::string_view(kRestoreTitle, sizeof kRestoreTitle - 1));
}

void OnStopRequests(void (*onStop)()) {
  stopHandler = onStop;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A closed terminal or session is a stop too: the page is finished and no temporary file stays.
  std::signal(SIGHUP, OnSignal);
}

}  // namespace plimo::cli
