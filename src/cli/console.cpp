#include "cli/console.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace plimo::cli {
namespace {

void (*stopHandler)() = nullptr;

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

void OnStopRequests(void (*onStop)()) {
  stopHandler = onStop;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A closed terminal or session is a stop too: the page is finished and no temporary file stays.
  std::signal(SIGHUP, OnSignal);
}

}  // namespace plimo::cli
