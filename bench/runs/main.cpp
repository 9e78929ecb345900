// plimo-run-bench: whole backups against the in-process simulator, each beside its floor, measured in
// one run of this program so that the machine's noise falls on both sides of every ratio. Prints the
// figures as JSON on standard output and its progress on standard error.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "runs/figures.hpp"

namespace {

// Takes its own copy so the caller's order survives the sort. An empty list gives 0, and an even
// count averages the two middle values: {3, 1, 4, 2} sorts to {1, 2, 3, 4}, middle is 2, and the
// result is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The blog of the overhead figures: 50 list pages of 4 posts, each post with two images, an
// attachment, and a comment list and a relay list of its own.
constexpr plimo::sim::BlogShape kOverheadBlog{.listPages = 50,
                                              .postsPerPage = 4,
                                              .categories = 3,
                                              .commentsPerPost = 2,
                                              .relaysPerPost = 1,
                                              .imagesPerPost = 2,
                                              .attachmentsPerPost = 1,
                                              .seed = 11};

// A fifth of those pages with one image a post and no attachment, so that the real pauses (0.4 s
// each) keep the run under half a minute.
const plimo::sim::BlogShape kPausedBlog = [] {
  // Copied from the overhead blog so that categories, comments, relays and seed stay the same and
  // only the page count and media change.
  plimo::sim::BlogShape shape = kOverheadBlog;
  shape.listPages = 10;
  shape.imagesPerPost = 1;
  shape.attachmentsPerPost = 0;
  return shape;
}();

// The blogs whose runs' peak memory is measured: 200 and 2,000 posts as the overhead blog has them;
// 30,000 posts of text alone, a hundred to a list page, since the simulator's compression of the
// pages, not the backup, sets the pace; and 100 list pages of one post of 10 MB each.
constexpr plimo::sim::BlogShape kManyPostsBlog{.listPages = 300,
                                               .postsPerPage = 100,
                                               .categories = 12,
                                               .commentsPerPost = 0,
                                               .relaysPerPost = 0,
                                               .imagesPerPost = 0,
                                               .attachmentsPerPost = 0,
                                               .seed = 13};
// 100 posts of 10,000,000 bytes each, about a thousand megabytes of post text over the whole run.
constexpr plimo::sim::BlogShape kLargePostsBlog{.listPages = 100,
                                                .postsPerPage = 1,
                                                .commentsPerPost = 0,
                                                .relaysPerPost = 0,
                                                .imagesPerPost = 0,
                                                .attachmentsPerPost = 0,
                                                .seed = 17,
                                                .postBodyBytes = 10'000'000};

// Numbers in the stream's default format, separated by a comma and a space; an empty list gives
// [].
std::string Array(const std::vector<double>& values) {
  std::ostringstream out;
  out << "[";
  for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
  out << "]";
  return out.str();
}

std::string Json(const plimo::bench::SavedKinds& kinds) {
  std::ostringstream out;
  out << "{\"listPages\": " << kinds.listPages << ", \"postImages\": " << kinds.postImages
      << ", \"attachments\": " << kinds.attachments << ", \"commentLists\": " << kinds.commentLists
      << ", \"opensOffline\": " << (kinds.opensOffline ? "true" : "false") << "}";
  return out.str();
}

// Single values are medians over the repetitions, while ratios also lists each repetition's own
// ratio so the spread stays visible. listPages comes from the constant shape, not from the figure.
std::string Json(const plimo::bench::OverheadFigure& figure) {
  std::ostringstream out;
  out << "{\"listPages\": " << kOverheadBlog.listPages << ", \"requests\": " << figure.requests
      << ", \"mediaRequests\": " << figure.mediaRequests
      << ", \"failedLoopRequests\": " << figure.failedLoopRequests
      << ", \"incompleteRuns\": " << figure.incompleteRuns
      << ", \"backupSeconds\": " << Median(figure.backupSeconds)
      << ", \"loopSeconds\": " << Median(figure.loopSeconds) << ", \"ratio\": " << Median(figure.ratios)
      << ", \"ratios\": " << Array(figure.ratios) << "}";
  return out.str();
}

// pausedDownloads and pauseSeconds are written as the figure holds them; only the timings and the
// ratio are reduced to medians.
std::string Json(const plimo::bench::PausedFigure& figure) {
  std::ostringstream out;
  out << "{\"listPages\": " << kPausedBlog.listPages << ", \"pausedDownloads\": " << figure.pausedDownloads
      << ", \"incompleteRuns\": " << figure.incompleteRuns << ", \"pauseSeconds\": " << figure.pauseSeconds
      << ", \"coldSeconds\": " << Median(figure.coldSeconds)
      << ", \"warmSeconds\": " << Median(figure.warmSeconds) << ", \"ratio\": " << Median(figure.ratios)
      << ", \"ratios\": " << Array(figure.ratios) << "}";
  return out.str();
}

std::string Json(const plimo::bench::NetworkRow& row) {
  std::ostringstream out;
  out << "{\"program\": \"" << row.program << "\", \"latencyMs\": " << row.latencyMs
      << ", \"seconds\": " << row.seconds << ", \"requests\": " << row.requests
      << ", \"connections\": " << row.connections << ", \"forcedClosings\": " << row.forcedClosings
      << ", \"pausedDownloads\": " << row.pausedDownloads << ", \"floorSeconds\": " << row.floorSeconds
      << ", \"completed\": " << (row.completed ? "true" : "false") << ", \"saved\": " << Json(row.saved)
      << "}";
  return out.str();
}

// Rows joined in their given order; no rows gives [].
std::string Json(const std::vector<plimo::bench::NetworkRow>& rows) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + Json(rows[i]);
  return out + "]";
}

std::string Json(const plimo::bench::NetworkFigure& figure) {
  std::ostringstream out;
  // Posts are derived from the shape: 5 list pages of 4 posts give 20.
  out << "{\"listPages\": " << figure.shape.listPages
      << ", \"posts\": " << figure.shape.listPages * figure.shape.postsPerPage
      << ", \"blog\": " << Json(figure.blog) << ", \"peers\": " << Json(figure.peers)
      << ", \"latencies\": " << Json(figure.latencies) << "}";
  return out.str();
}

std::string Json(const plimo::bench::MemoryFigure& figure) {
  std::ostringstream out;
  out << "{\"posts\": " << figure.posts << ", \"listPages\": " << figure.listPages
      << ", \"postBodyBytes\": " << figure.postBodyBytes << ", \"peakKilobytes\": " << figure.peakKilobytes
      << ", \"listPageBytes\": " << figure.listPageBytes << ", \"seconds\": " << figure.seconds
      << ", \"completed\": " << (figure.completed ? "true" : "false") << "}";
  return out.str();
}

}  // namespace

// Runs the figures in a fixed order: overhead, then the paused run on one shared simulator, then
// memory and network, each of which starts simulators of its own.
int main(int argc, char** argv) {
  CLI::App app{"Times whole backups against the in-process simulator and prints the figures as JSON.",
               "plimo-run-bench"};
  int repetitions = 5;
  int pausedRepetitions = 1;
  // The default backup program is the one beside this executable, found through /proc/self/exe.
  std::string quietBackup =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "plimo-quiet-backup").string();
  app.add_option("--repetitions", repetitions, "runs of the overhead figure")->capture_default_str();
  app.add_option("--paused-repetitions", pausedRepetitions, "runs with the real pauses; 0 leaves them out")
      ->capture_default_str();
  bool memory = true;
  // The ! form makes --no-memory set the same variable to false.
  app.add_flag("--memory,!--no-memory", memory, "measure the peak memory of a backup process")
      ->capture_default_str();
  app.add_option("--quiet-backup", quietBackup, "the backup program whose memory is measured")
      ->capture_default_str();
  int networkPages = 5;
  app.add_option(
         "--network-pages", networkPages,
         "list pages of the blog backed up on a simulated network, from an empty folder with the real "
         "pauses; 0 leaves the network figures out")
      ->capture_default_str();
  bool peers = true;
  app.add_flag("--peers,!--no-peers", peers, "back the same blog up with wget and httrack beside the program")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // Both blogs live on one simulator, so the overhead and paused figures share its proxy.
  plimo::sim::Simulator simulator;
  simulator.AddBlog({"overheadblog", "secret", "", plimo::sim::BlogKind::Normal, kOverheadBlog});
  simulator.AddBlog({"pausedblog", "secret", "", plimo::sim::BlogKind::Normal, kPausedBlog});
  ::setenv("http_proxy", simulator.Start().c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");

  plimo::bench::RunFolders folders;
  std::cerr << "whole backup with every file present against a plain libcurl loop:\n";
  const plimo::bench::OverheadFigure overhead =
      plimo::bench::MeasureOverhead(simulator, folders, {"overheadblog", "secret"}, repetitions);
  std::string paused = "null";
  if (pausedRepetitions > 0) {
    std::cerr << "whole backup from an empty folder with the real pauses:\n";
    paused =
        Json(plimo::bench::MeasurePausedRun(simulator, folders, {"pausedblog", "secret"}, pausedRepetitions));
  }
  // Stopped before the memory figures, since each of those starts its own simulator.
  simulator.Stop();

  std::string memoryFigures = "null";
  if (memory) {
    std::cerr << "peak resident memory of a backup process:\n";
    // Ten times the posts on ten times the pages: what a run keeps of each page shows as the difference.
    plimo::sim::BlogShape tenfold = kOverheadBlog;
    // 500 list pages, so 2,000 posts against the 200 of the overhead blog.
    tenfold.listPages *= 10;
    memoryFigures = "[";
    // Four shapes in this order: 200, 2,000 and 30,000 posts, then 100 posts of 10 MB.
    for (const plimo::sim::BlogShape& shape : {kOverheadBlog, tenfold, kManyPostsBlog, kLargePostsBlog})
      memoryFigures +=
          (memoryFigures.size() > 1 ? ", " : "") + Json(plimo::bench::MeasurePeakMemory(quietBackup, shape));
    memoryFigures += "]";
  }

  std::string network = "null";
  if (networkPages > 0) {
    std::cerr << "whole backups from an empty folder on a simulated network with persistent connections:\n";
    plimo::sim::BlogShape shape = kOverheadBlog;
    // Only the page count changes; each post keeps the overhead blog's images, attachment and
    // lists.
    shape.listPages = networkPages;
    // The peers run at 50 ms of latency, and the program alone at 0 and 200 ms.
    network = Json(plimo::bench::MeasureNetwork(shape, 50, {0, 200}, peers));
  }

  // Figures that were left out print as null, so the object always has all four keys.
  std::cout << "{\n  \"overhead\": " << Json(overhead) << ",\n  \"paused\": " << paused
            << ",\n  \"memory\": " << memoryFigures << ",\n  \"network\": " << network << "\n}\n";
  // The exit status is 0 even when a run did not complete; the figures carry completed flags and
  // counts of incomplete runs.
  return 0;
}
