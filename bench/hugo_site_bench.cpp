// The static site of a 2,000-post blog written from its archive: every post read back with its
// comment and relay pages, and its pictures and attachments copied into its bundle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "export/archive_reader.hpp"
#include "export/hugo_site.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/bench_backup.hpp"
#include "support/scratch_folder.hpp"

namespace plimo {
namespace {

// 500 list pages of 4 posts, each with two pictures, an attachment, two comments and a relay.
const sim::BlogShape kShape{.listPages = 500, .postsPerPage = 4};

// Backed up once for all repetitions: the backup takes far longer than the export.
struct BackedUpBlog {
  BackedUpBlog() {
    sim::Simulator simulator;
    simulator.AddBlog({"siteblog", "secret", "", sim::BlogKind::Normal, kShape});
    ::setenv("http_proxy", simulator.Start().c_str(), 1);
    RunSettings settings;
    settings.pauseAfterDownload = std::chrono::milliseconds(0);
    completed = bench::RunBackup({"siteblog", "secret"}, folder.native(), settings).end == RunEnd::Completed;
    simulator.Stop();
  }
  bench::ScratchFolder folder;
  bool completed = false;
};

void BM_HugoSiteOf2000Posts(benchmark::State& state) {
  static const BackedUpBlog blog;
  if (!blog.completed) return state.SkipWithError("the backup of the blog did not complete");
  const Text archive = blog.folder.program() + "\\" + Cp949("블로그백업");
  const Text exportFolder = blog.folder.program() + "\\export";
  int posts = 0;
  for (auto _ : state) {
    const std::unique_ptr<ExportWriter> site = MakeHugoSite(exportFolder, archive);
    const auto reading = ReadArchive(archive, *site);
    if (!reading) return state.SkipWithError("the site was not written");
    posts = reading->posts;
  }
  state.counters["posts"] = posts;
}
BENCHMARK(BM_HugoSiteOf2000Posts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace plimo
