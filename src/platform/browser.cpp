#include "platform/browser.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace plimo {

bool OpenInBrowser(const std::string& utf8UrlOrPath) {
  // Spawned directly, not through a shell, so the link (which may come from a page) never reaches
  // one. xdg-open may wait for the browser it starts, so it is reaped in the background.
  const char* arguments[] = {"xdg-open", utf8UrlOrPath.c_str(), nullptr};
  // The terminal program takes its stop signals on a thread of its own and blocks them everywhere
  // else; the browser must not inherit that and ignore its own Ctrl-C.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t nothingBlocked;
  sigemptyset(&nothingBlocked);
  posix_spawnattr_setsigmask(&attributes, &nothingBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, "xdg-open", nullptr, &attributes, const_cast<char**>(arguments), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return false;
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace plimo
