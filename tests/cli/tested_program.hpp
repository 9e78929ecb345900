// plimo-backup as the command-line cases start it: the Linux program itself, or the Windows one
// under Wine. Both must pass the same cases; the fixture starts the simulator they run against.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo::test {

struct TestedProgram {
  std::string name{};
  std::string command{};
  std::vector<std::string> leadingArguments{};  // before the program's own
  bool windowsPaths = false;
  // Windows ends the lines of text written to a pipe with CR LF.
  bool crLfLines = false;
  // Wine's WinINet opens a new connection for every request it sends through a proxy, and the
  // simulator is one; it keeps connections made straight to a server.
  bool keepsConnectionsThroughTheProxy = true;
  // WinINet under Wine reads about 12 MB/s in the program's 1 KB pieces of a file: an image that
  // runs to the 2 GB bound takes over three minutes there.
  bool readsToTheFileBoundQuickly = true;

  // A path as the program takes it in an argument and shows it; under Wine the Linux file system is
  // drive Z:.
  std::string Path(const std::filesystem::path& path) const;
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment,
                                      const std::string& input = "") const;
};

TestedProgram LinuxProgram();
// Names the program in a failure's message.
void PrintTo(const TestedProgram& program, std::ostream* out);

class EitherProgram : public ::testing::TestWithParam<TestedProgram> {
 protected:
  // A Wine start that has to make its prefix first takes a while on a busy machine.
  static constexpr std::chrono::seconds kRunBound{180};

  void SetUp() override;
  void TearDown() override { sim.Stop(); }

  const TestedProgram& program() const { return GetParam(); }
  // Starts the simulator; faults may still be added after.
  void Serve(const sim::NetworkSwitches& network = {});
  std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment = {"PLIMO_PASSWORD=secret"},
                                    const std::string& proxyUrl = "", const std::string& input = "") const;
  // What the program wrote on standard error, its lines ended with LF.
  std::string Said(const ChildProcess& child) const;
  std::vector<std::string> Backup(const std::string& id = "blogger") const;
  std::filesystem::path Archive() const { return folder.native() / "블로그백업"; }

  sim::Simulator sim;
  std::string proxy;
  TempFolder folder;
};

}  // namespace plimo::test
