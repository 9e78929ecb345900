// The WordPress file of a 2,000-post blog written from its archive: every saved list page and comment
// page read again and carried over post by post.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "export/archive_reader.hpp"
#include "export/wordpress_file.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/bench_backup.hpp"
#include "support/scratch_folder.hpp"

namespace plimo {
namespace {

// 500 list pages of 4 posts, each with two pictures, an attachment, two comments each answered once,
// and a relay.
const sim::BlogShape kShape{.listPages = 500, .postsPerPage = 4, .repliesPerComment = 1};

// Backed up once for all repetitions: the backup takes far longer than the export.
struct BackedUpBlog {
  BackedUpBlog() {
    sim::Simulator simulator;
    simulator.AddBlog({"exportblog", "secret", "", sim::BlogKind::Normal, kShape});
    ::setenv("http_proxy", simulator.Start().c_str(), 1);
    RunSettings settings;
    settings.pauseAfterDownload = std::chrono::milliseconds(0);
    completed =
        bench::RunBackup({"exportblog", "secret"}, folder.native(), settings).end == RunEnd::Completed;
    simulator.Stop();
  }
  bench::ScratchFolder folder;
  bool completed = false;
};

void BM_WordPressFileOf2000Posts(benchmark::State& state) {
  static const BackedUpBlog blog;
  if (!blog.completed) return state.SkipWithError("the backup of the blog did not complete");
  const Text root = blog.folder.program() + "\\" + Cp949("블로그백업");
  const Text out = blog.folder.program() + "\\export";
  int posts = 0;
  for (auto _ : state) {
    const std::unique_ptr<ExportWriter> writer =
        MakeWordPressFile({.outFolder = out, .archiveFolder = {}, .baseUrl = "http://localhost:8080"});
    const auto reading = ReadArchive(root, *writer);
    if (!reading) return state.SkipWithError("the WordPress file was not written");
    posts = reading->posts;
  }
  state.counters["posts"] = posts;
  state.counters["fileBytes"] =
      static_cast<double>(std::filesystem::file_size(blog.folder.native() / "export" / kWordPressFileName));
}
BENCHMARK(BM_WordPressFileOf2000Posts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace plimo
