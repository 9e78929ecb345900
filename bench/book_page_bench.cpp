// The book writer's time against the size of one post: an archive of one list page whose post body is
// grown to a list of n items or a text of n escaped characters, written into a book again and again.
// Each size is set beside its double, so the ratios show how the cost grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "index/blog_book.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/bench_backup.hpp"
#include "support/scratch_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// The archive of a blog of one post, backed up once; each benchmark swaps the post's body.
struct OnePostArchive {
  OnePostArchive() {
    sim::Simulator simulator;
    simulator.AddBlog({"pageblog",
                       "secret",
                       "",
                       sim::BlogKind::Normal,
                       {.listPages = 1,
                        .postsPerPage = 1,
                        .commentsPerPost = 0,
                        .relaysPerPost = 0,
                        .imagesPerPost = 0,
                        .attachmentsPerPost = 0}});
    ::setenv("http_proxy", simulator.Start().c_str(), 1);
    RunSettings settings;
    settings.pauseAfterDownload = std::chrono::milliseconds(0);
    completed = bench::RunBackup({"pageblog", "secret"}, folder.native(), settings).end == RunEnd::Completed;
    simulator.Stop();
    std::ifstream saved(root() / "P1.html", std::ios::binary);
    page.assign(std::istreambuf_iterator<char>(saved), {});
  }

  fs::path root() const { return folder.native() / "블로그백업"; }

  // The saved list page with body placed at the start of the post's body.
  bool PlaceBody(const std::string& body) const {
    const size_t bodyStart = page.find("class=\"post-body\"");
    const size_t tagEnd = page.find('>', bodyStart);
    if (bodyStart == std::string::npos || tagEnd == std::string::npos) return false;
    std::string grown = page;
    grown.insert(tagEnd + 1, body);
    std::ofstream(root() / "P1.html", std::ios::binary) << grown;
    return true;
  }

  bench::ScratchFolder folder;
  bool completed = false;
  std::string page;
};

void WriteBooksOf(benchmark::State& state, const std::string& body) {
  static const OnePostArchive archive;
  if (!archive.completed || !archive.PlaceBody(body))
    return state.SkipWithError("the archive of one post could not be made");
  const Text root = archive.folder.program() + "\\" + Cp949("블로그백업");
  const Text blogId = "pageblog";
  const Text title = Cp949("긴 글");
  const CollectedPosts posts;
  const RunVariables figures;
  for (auto _ : state)
    if (!WriteBlogBook({root, blogId, title, figures, posts, std::chrono::system_clock::now()}).written)
      return state.SkipWithError("the book was not written");
  state.counters["bodyBytes"] = static_cast<double>(body.size());
}

std::string Repeated(const char* piece, int64_t times) {
  std::string text;
  for (int64_t count = 0; count < times; ++count) text += piece;
  return text;
}

// A list of n items, each five bytes as a page writes them ("<li>x", the end tags left to the parser).
void BM_BookOfListItems(benchmark::State& state) {
  WriteBooksOf(state, "<ul>" + Repeated("<li>x", state.range(0)) + "</ul>");
}
BENCHMARK(BM_BookOfListItems)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A text of n escaped characters, each of which the book escapes again and its search reads back.
void BM_BookOfEscapedText(benchmark::State& state) {
  WriteBooksOf(state, "<p>" + Repeated("&lt;", state.range(0)) + "</p>");
}
BENCHMARK(BM_BookOfEscapedText)->Arg(200000)->Arg(400000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plimo
