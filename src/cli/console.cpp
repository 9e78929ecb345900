#include "cli/console.hpp"

#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

namespace plimo::cli {
namespace {

// xterm's title stack keeps the title that the run replaces.
constexpr char kSaveTitle[] = "\033[22;0t";
constexpr char kRestoreTitle[] = "\033[23;0t";
std::atomic<bool> titleKept{false};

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

// The signals are blocked in this thread and in every thread it starts afterwards, and one thread
// of their own takes them as they come: there onStop may do what any thread does, where a signal
// handler could only set a flag.
void OnStopRequests(void (*onStop)()) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A closed terminal or session is a stop too: the page is finished and no temporary file stays.
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::thread([stopSignals, onStop] {
    for (;;) {
      int signal = 0;
      if (sigwait(&stopSignals, &signal) == 0) onStop();
    }
  }).detach();
}

}  // namespace plimo::cli
