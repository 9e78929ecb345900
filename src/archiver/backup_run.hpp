// The state of one backup run as the page steps share it: what they work on (the blog, the archive
// root, the session with its bounds, the stop), the view they report to, and what the run learns and
// finds on the way. Made afresh for each run and local to it.
#pragma once

#include <map>
#include <set>

#include "archiver/run_stop.hpp"
#include "archiver/run_view.hpp"
#include "blog/blog_posts.hpp"
#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo {

struct BackupRun {
  const Text& blogId;
  // The archive root, without a trailing separator.
  const Text& archiveFolder;
  InternetSession& session;
  const RunSettings& settings;
  const RunStop& stop;
  RunView& view;

  // The figures that the page steps hand to each other and that the index's statistics are made of.
  RunVariables vars{};
  // The posts and categories in list order.
  CollectedPosts posts{};
  // Media files and comment or relay lists that did not arrive; each has its line in the error log.
  int filesMissing = 0;
  // Why the crawl stopped before the service showed the end of its list, in one line for the
  // user; empty when it reached the end.
  Text listCutShort{};
  // The URL that each local media name of the run stands for (names relative to the archive root,
  // their Latin letters in lower case).
  std::map<Text, Text> mediaUrlOfName{};
  // The comment and relay lists whose entries the statistics have counted, by kind and post
  // number: a post that a page links twice, or two pages show, is counted once.
  std::set<Text> countedCommentLists{};
  // How long the error log was as the run began; the run's end keeps only what is still missing.
  uint64_t errorLogAtStart = 0;
};

}  // namespace plimo
