// The book of a 2,000-post blog written from its archive: the end of a completed run that reads every
// saved page and comment page again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "index/blog_book.hpp"
#include "platform/codepage.hpp"
#include "sim/simulator.hpp"
#include "support/bench_backup.hpp"
#include "support/scratch_folder.hpp"

namespace plimo {
namespace {

// 500 list pages of 4 posts, each with two pictures, an attachment, two comments and a relay.
const sim::BlogShape kShape{.listPages = 500, .postsPerPage = 4};

// The collected posts as the run had them before it emptied its lists, from what the blog holds.
CollectedPosts PostsOf(const std::vector<std::vector<sim::PostModel>>& pages) {
  CollectedPosts posts;
  for (size_t page = 0; page < pages.size(); ++page)
    for (size_t place = 0; place < pages[page].size(); ++place) {
      const sim::PostModel& post = pages[page][place];
      if (std::find(posts.categoryKeys.begin(), posts.categoryKeys.end(), post.categoryKey) ==
          posts.categoryKeys.end()) {
        posts.categoryKeys.push_back(post.categoryKey);
        posts.categoryNames.push_back(*Utf8ToCp949(post.categoryNameUtf8));
      }
      posts.entries.push_back(std::make_unique<PostEntry>(
          PostEntry{*Utf8ToCp949(post.categoryNameUtf8), *Utf8ToCp949(post.titleUtf8),
                    static_cast<int>(page) + 1, static_cast<int>(place) + 1, ReadNumber(post.categoryKey)}));
    }
  return posts;
}

// Backed up once for all repetitions: the backup takes far longer than the book.
struct BackedUpBlog {
  BackedUpBlog() {
    sim::Simulator simulator;
    simulator.AddBlog({"bookblog", "secret", "", sim::BlogKind::Normal, kShape});
    ::setenv("http_proxy", simulator.Start().c_str(), 1);
    RunSettings settings;
    settings.pauseAfterDownload = std::chrono::milliseconds(0);
    completed = bench::RunBackup({"bookblog", "secret"}, folder.native(), settings).end == RunEnd::Completed;
    posts = PostsOf(simulator.Pages("bookblog"));
    simulator.Stop();
  }
  bench::ScratchFolder folder;
  bool completed = false;
  CollectedPosts posts;
};

void BM_BlogBookOf2000Posts(benchmark::State& state) {
  static const BackedUpBlog blog;
  if (!blog.completed) return state.SkipWithError("the backup of the blog did not complete");
  const Text root = blog.folder.program() + "\\" + Cp949("블로그백업");
  const Text blogId = "bookblog";
  const Text title = Cp949("책 블로그");
  RunVariables figures;
  figures.postTotal = 2000;
  figures.commentCount = 6000;
  figures.newestDate = "2007-03-10 15:20";
  figures.oldestDate = "2006-12-31 23:50";
  for (auto _ : state)
    if (!WriteBlogBook({root, blogId, title, figures, blog.posts, std::chrono::system_clock::now()}).written)
      return state.SkipWithError("the book was not written");
  state.counters["posts"] = static_cast<double>(blog.posts.entries.size());
  state.counters["bookBytes"] =
      static_cast<double>(std::filesystem::file_size(blog.folder.native() / "블로그백업" / "블로그.epub"));
}
BENCHMARK(BM_BlogBookOf2000Posts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace plimo
