#include <chrono>
#include <cstdio>
#include <fstream>

#include "net/service.hpp"
#include "runs/child_process.hpp"
#include "runs/figures.hpp"
#include "support/scratch_folder.hpp"

namespace plimo::bench {
namespace {

constexpr const char* kGnuTime = "/usr/bin/time";

}  // namespace

MemoryFigure MeasurePeakMemory(const std::string& quietBackup, const sim::BlogShape& shape) {
  MemoryFigure figure;
  figure.listPages = shape.listPages;
  figure.posts = shape.listPages * shape.postsPerPage;
  figure.postBodyBytes = shape.postBodyBytes;

  sim::Simulator simulator;
  simulator.AddBlog({"memoryblog", "secret", "", sim::BlogKind::Normal, shape});
  const std::string proxy = simulator.Start();
  figure.listPageBytes =
      simulator.Body(std::string("http://") + BLOG_HOST + "/PostList.plm?blogId=memoryblog&currentPage=1")
          .size();
  ScratchFolder folder;

  // GNU time starts the backup from a process of its own: the peak that the kernel keeps for a process
  // counts the address space it started from, and for a child of this process that would be all
  // the memory of the simulator here.
  const std::string peakFile = (folder.native() / "peak").string();
  const std::vector<std::string> arguments = {
      kGnuTime, "-f", "%M", "-o", peakFile, quietBackup, "memoryblog", "secret", folder.native().string()};
  const auto start = std::chrono::steady_clock::now();
  const int exitStatus = RunChild(arguments, proxy);
  figure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figure.completed = exitStatus == 0;
  std::ifstream(peakFile) >> figure.peakKilobytes;
  std::fprintf(stderr, "  %d posts on %d list pages: peak %ld KB in %.1f s%s\n", figure.posts,
               figure.listPages, figure.peakKilobytes, figure.seconds,
               figure.completed ? "" : " (the run did not complete)");
  simulator.Stop();
  return figure;
}

}  // namespace plimo::bench
