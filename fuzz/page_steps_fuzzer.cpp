// The page steps on arbitrary page text: list-page conversion written to a file, titles and dates,
// comment-page rewriting and links, and media collection, all under ASan and UBSan.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "archiver/backup_run.hpp"
#include "archiver/comment_pages.hpp"
#include "archiver/list_page.hpp"
#include "archiver/media.hpp"
#include "archiver/post_analysis.hpp"
#include "platform/files.hpp"
#include "silent_view.hpp"

namespace plimo {
namespace {

// The folder the converted pages are written to, made once for the whole fuzzing process.
const Text& PageFolder() {
  // The lambda runs once per process, so every input writes into the same folder.
  static const Text folder = [] {
    std::string name = "/tmp/plimo-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which is why the name is a mutable string.
    if (!::mkdtemp(name.data())) fuzz::Violated("a folder for the pages", name);
    return *ProgramPath(name);
  }();
  return folder;
}

void ConvertListPage(BackupRun& run, const Text& page, int n) {
  Text text = ComposeListPage(page, n);
  const auto file = OpenPageFile(run.view, PageFolder() + "\\P1.html");
  if (!file) fuzz::Violated("the page file opens", PageFolder());
  const Text titles = AnalyseListPage(run, text, n);
  CollectPostDates(run.vars, text);
  if (!WriteListPage(text, titles, **file)) fuzz::Violated("the page file is written", PageFolder());
  // Posts are cleared because the same run is analysed again on the raw page afterwards.
  run.posts = {};
}

void ReadCommentLinks(const Text& page) {
  ReadCommentLink(page);
  const Text marker = "onclick=\"sublayer(";
  int found = 0;
  // Each search resumes one byte past the last hit, and the cap of 64 bounds the work on a page
  // full of markers.
  for (int at = Find(page, marker); at >= 0 && found < 64; at = Find(page, marker, at + 1), ++found)
    ReadCommentLink(Mid(page, at));
}

void CollectMedia(const Text& page) {
  for (MediaKind kind :
       {MediaKind::PostImage, MediaKind::Attachment, MediaKind::Avicon, MediaKind::Emoticon}) {
    MediaList list;
    CollectMediaUrls(page, kind, list);
    // The target is discarded; only building the path from the collected URL is exercised.
    for (const Text& url : list.urls) TargetOf(PageFolder(), LocalMediaName(url, kind));
  }
}

}  // namespace
}  // namespace plimo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plimo;
  // These are built once and shared by all inputs; only the BackupRun is fresh per input.
  static const Text blogId = "blogger";
  static const Text archiveFolder = PageFolder();
  static InternetSession session;
  static const RunSettings settings;
  static const RunStop stop{std::stop_token()};
  static fuzz::SilentView view;
  BackupRun run{blogId, archiveFolder, session, settings, stop, view};
  const Text page(reinterpret_cast<const char*>(data), size);
  // The page number runs from 1 to 4 and follows the input size, so size 10 gives 3.
  const int n = 1 + static_cast<int>(size % 4);

  ConvertListPage(run, page, n);
  // The raw page is analysed as well, without the composition step.
  AnalyseListPage(run, page, n);
  CollectPostDates(run.vars, page);
  run.posts = {};

  for (CommentListKind kind : {CommentListKind::Comments, CommentListKind::Relays}) {
    // Each kind rewrites its own copy, so the second kind sees the page unchanged.
    Text comment = page;
    RewriteCommentPage(comment, kind);
  }
  ReadCommentLinks(page);
  CollectMedia(page);
  return 0;
}
