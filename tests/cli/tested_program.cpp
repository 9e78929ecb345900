/*
 * Builds the command line, environment and paths for one TestedProgram, either the Linux program
 * itself or one started through a leading command and its arguments. The EitherProgram fixture
 * clears this process's password and proxy variables, adds a simulated blog with one list page,
 * and starts the simulator only in Serve. Serve therefore has to come before Run, since proxy
 * stays empty until then. Run points the child at the simulator, Backup builds its usual arguments
 * and Said gives back what it wrote on standard error.
 */
#include "tested_program.hpp"

#include <algorithm>
#include <cstdlib>

namespace plimo::test {

// Under Windows paths, "/tmp/a/b" becomes "Z:\tmp\a\b"; otherwise the path is shown unchanged.
std::string TestedProgram::Path(const std::filesystem::path& path) const {
  if (!windowsPaths) return path.string();
  std::string shown = "Z:" + path.string();
  std::replace(shown.begin(), shown.end(), '/', '\\');
  return shown;
}

std::unique_ptr<ChildProcess> TestedProgram::Start(const std::vector<std::string>& arguments,
                                                   const std::vector<std::string>& environment,
                                                   const std::string& input) const {
  // The leading arguments go first: for the Wine instance, these are the prefix and the .exe,
  // ahead of the case's own arguments.
  std::vector<std::string> all = leadingArguments;
  all.insert(all.end(), arguments.begin(), arguments.end());
  return std::make_unique<ChildProcess>(command, all, environment, input);
}

TestedProgram LinuxProgram() {
  return {.name = "Linux", .command = PLIMO_BACKUP_PROGRAM};
}

void PrintTo(const TestedProgram& program, std::ostream* out) {
  *out << program.name;
}

void EitherProgram::SetUp() {
  // A child sees the first of two settings of a name, so this process's own must not be there.
  for (const char* name : {"PLIMO_PASSWORD", "http_proxy", "https_proxy", "no_proxy", "NO_PROXY"})
    ::unsetenv(name);
  // One list page holding one post, with one image and no attachments, keeps each run short.
  sim.AddBlog({"blogger",
               "secret",
               "시험 블로그",
               sim::BlogKind::Normal,
               {.listPages = 1, .postsPerPage = 1, .imagesPerPost = 1, .attachmentsPerPost = 0}});
}

void EitherProgram::Serve(const sim::NetworkSwitches& network) {
  sim.SetNetwork(network);
  // Start gives the proxy URL that Run passes to the child as http_proxy.
  proxy = sim.Start();
}

std::unique_ptr<ChildProcess> EitherProgram::Run(const std::vector<std::string>& arguments,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& proxyUrl,
                                                 const std::string& input) const {
  // Being first, this setting is the one the child sees even if environment names http_proxy
  // again; an empty proxyUrl means the simulator's own.
  std::vector<std::string> full{"http_proxy=" + (proxyUrl.empty() ? proxy : proxyUrl)};
  full.insert(full.end(), environment.begin(), environment.end());
  return program().Start(arguments, full, input);
}

std::string EitherProgram::Said(const ChildProcess& child) const {
  std::string said = child.standardError();
  // Every '\r' is erased, not only those before LF, so cases can compare against LF-only text.
  if (program().crLfLines) std::erase(said, '\r');
  return said;
}

std::vector<std::string> EitherProgram::Backup(const std::string& id) const {
  // The output folder goes through Path, so the Windows program is given its Z: form.
  return {"--id", id, "--out", program().Path(folder.native()), "--no-open"};
}

}  // namespace plimo::test
