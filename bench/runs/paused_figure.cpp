/*
 * Checks whether a backup into an empty folder costs about its pauses plus a run that finds the
 * media already there. Each repetition runs cold into an empty folder and counts the post-image
 * and attachment downloads it logged. It then runs warm into a folder holding those media and
 * compares cold time with pauses plus warm time.
 */
#include <cstdio>

#include "blog/media_origins.hpp"
#include "net/service.hpp"
#include "runs/figures.hpp"

namespace plimo::bench {
namespace {

// Post images and attachments are the downloads after which the run pauses.
bool IsPausedDownload(const std::string& url) {
  // Both tests are prefix checks.
  return url.rfind(BLOGFILES_PREFIX, 0) == 0 || url.rfind(MFILES_PREFIX, 0) == 0;
}

}  // namespace

PausedFigure MeasurePausedRun(sim::Simulator& simulator, RunFolders& folders, const BlogLogin& blog,
                              int repetitions) {
  PausedFigure figure;
  const RunSettings settings;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    const std::filesystem::path empty = folders.Empty();
    // The log is read before the warm run, so only the cold run's downloads are counted.
    simulator.ClearRequests();
    const TimedRun coldRun = RunBackup(blog, empty, settings);
    const double cold = coldRun.wall.count();
    int downloads = 0;
    for (const sim::LoggedRequest& request : simulator.Requests())
      if (IsPausedDownload(request.url)) ++downloads;
    const TimedRun warmRun = RunBackup(blog, folders.WithMediaOf(empty), settings);
    const double warm = warmRun.wall.count();
    if (coldRun.end != RunEnd::Completed || warmRun.end != RunEnd::Completed) ++figure.incompleteRuns;

    // For example, 40 downloads with a 500 ms pause give 20 s.
    const double pauses = downloads * std::chrono::duration<double>(settings.pauseAfterDownload).count();
    // These two are overwritten each repetition, so the figure keeps the last repetition's values.
    figure.pausedDownloads = downloads;
    figure.pauseSeconds = pauses;
    figure.coldSeconds.push_back(cold);
    figure.warmSeconds.push_back(warm);
    // For example, cold 25 s against 20 s of pauses plus 4 s warm gives 25 / 24 ≈ 1.042 x.
    figure.ratios.push_back(cold / (pauses + warm));
    std::fprintf(stderr, "  empty folder %.3f s against %d pauses (%.1f s) + %.3f s: %.4f x\n", cold,
                 downloads, pauses, warm, figure.ratios.back());
  }
  return figure;
}

}  // namespace plimo::bench
