/*
 * The constructor sets up the simulator and the request, Run starts the backup and waits for it,
 * and the test then reads the outcome and the archive folder's files.
 */
#include "support/sim_backup.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/codepage.hpp"

namespace plimo::test {

SimBackup::SimBackup(sim::BlogShape shape, sim::BlogKind kind, const sim::NetworkSwitches& network) {
  sim.AddBlog({"blogger", "secret", "시험 블로그", kind, shape});
  sim.SetNetwork(network);
  // Every request in this process then goes through the simulator, and clearing both no_proxy
  // spellings keeps any host from bypassing it.
  const std::string proxy = sim.Start();
  ::setenv("http_proxy", proxy.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  request.blogId = "blogger";
  request.password = "secret";
  // Short pauses keep retries and timeouts within test time, and an answer waits at most 2
  // seconds.
  request.bounds.answerBound = std::chrono::milliseconds(2000);
  request.bounds.pauseAfterDownload = std::chrono::milliseconds(0);
  request.bounds.pauseAfterTimeout = std::chrono::milliseconds(10);
  request.bounds.firstRetryPause = std::chrono::milliseconds(10);
  request.bounds.longestRetryPause = std::chrono::milliseconds(40);
  request.bounds.listPageTries = 4;
  view.folder = folder.native().string();
}

SimBackup::~SimBackup() { sim.Stop(); }

StartResult SimBackup::Run() {
  const StartResult result = OnStartBackup(request, session, view, run);
  // A stop asked by a test still lets the run finish its page.
  if (result == StartResult::Started) static_cast<void>(run.AwaitEnd(std::chrono::minutes(5)));
  return result;
}

std::optional<RunEnd> SimBackup::End() const {
  // Nothing while the run has no recorded outcome.
  if (const RunOutcome* outcome = run.Outcome()) return outcome->end;
  return std::nullopt;
}

std::string SimBackup::Read(const std::string& relativeUtf8) const {
  std::ifstream in(archive() / relativeUtf8, std::ios::binary);
  // A missing file leaves the stream failed, so the result is an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> SimBackup::Files() const {
  std::vector<std::string> files;
  if (!std::filesystem::exists(archive())) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(archive()))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(archive()).string());
  // Sorted so that tests can compare the list to a fixed one whatever the directory order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace plimo::test
