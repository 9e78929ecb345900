/*
 * Starts a program through posix_spawnp and blocks until it ends. The child gets this process's
 * environment, with every http_proxy, no_proxy and NO_PROXY entry replaced by one http_proxy set
 * to the given proxy. Its standard output and error go to /dev/null, and it starts in another
 * directory when one is given. ChildEnvironment builds the strings and Pointers turns them into
 * the null-ended arrays that spawning takes.
 */
#include "runs/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace plimo::bench {
namespace {

// This process's environment with http_proxy pointing at the simulator.
std::vector<std::string> ChildEnvironment(const std::string& proxy) {
  std::vector<std::string> environment;
  // The no-proxy variables are dropped too, so that no host the child asks for goes around the
  // simulator.
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "http_proxy=", 11) != 0 && std::strncmp(*entry, "no_proxy=", 9) != 0 &&
        std::strncmp(*entry, "NO_PROXY=", 9) != 0)
      environment.emplace_back(*entry);
  environment.push_back("http_proxy=" + proxy);
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  // These point into the strings themselves, so texts must not be resized or destroyed before the
  // spawn call.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

int RunChild(const std::vector<std::string>& arguments, const std::string& proxy,
             const std::string& directory) {
  // Copied because Pointers needs writable strings to hand out char pointers.
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environment = ChildEnvironment(proxy);
  std::vector<char*> argv = Pointers(argumentTexts);
  std::vector<char*> envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  // The p variant searches PATH for argv[0], so names such as wget need no full path.
  const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, the same as one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plimo::bench
