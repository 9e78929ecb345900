#include "archiver/comment_pages.hpp"

#include <algorithm>

#include "archiver/error_log.hpp"
#include "archiver/media.hpp"
#include "blog/media_origins.hpp"
#include "net/fetch_page.hpp"
#include "net/service.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

constexpr int kCommentListTries = 3;

// A list that broke off, arrived empty or as a busy page would stand in the archive as a post
// without comments while the run reports success, so it is asked for again a few times. The
// service's own refusals, such as 404, would only come again.
Expected<FetchedPage, FetchReply> FetchCommentList(const BackupRun& run, const Text& url) {
  RunSettings::Duration pause = run.settings.firstRetryPause;
  for (int attempt = 1;; ++attempt) {
    auto list = FetchPage(run.session, url, run.settings, run.stop.Token());
    const bool busy = ReplyOf(list).status == 429 || ReplyOf(list).status >= 500;
    if ((list && !list->text.empty() && !busy) || attempt >= kCommentListTries || !run.stop.Pause(pause))
      return list;
    pause = std::min(pause * 2, run.settings.longestRetryPause);
  }
}

// A list that did not arrive whole, whether refused, broken off, past its size bound or cut short
// by a stop, is missing from the archive as a media file would be: logged and counted, and shown
// unless the person asked for the stop.
void ReportUnsavedList(BackupRun& run, const Text& url, const Text& path) {
  if (!run.stop.Requested()) {
    run.view.SetStatusText(Cp949("실패: ") + url);
    run.view.ReportProgress({.step = RunStep::FileNotSaved});
  }
  LogMissingFile(run.archiveFolder, url, path);
  ++run.filesMissing;
}

// Every comment and relay of the service's lists is headed by its writer's avicon, and nothing else
// in a list is.
int ListEntriesOf(const Text& comment) {
  int entries = 0;
  for (int at = Find(comment, AVICON_PREFIX); at >= 0; at = Find(comment, AVICON_PREFIX, at + 1)) ++entries;
  return entries;
}

void CountListEntries(BackupRun& run, const CommentLink& link, const Text& comment) {
  if (run.countedCommentLists.insert(FormatText("%d-", static_cast<int>(link.kind)) + link.postNumber).second)
    run.vars.commentCount += ListEntriesOf(comment);
}

}  // namespace

WriteResult SaveCommentPages(BackupRun& run, Text& text, int page) {
  const Text marker = "onclick=\"sublayer";
  const int linkBytes = 50;
  // Kept apart until the scan is over: a hidden link holds a post number from the page, which must
  // not be taken for a comment link of its own.
  Text hiddenLinks;
  WriteResult written;
  int start = static_cast<int>(marker.size());
  for (;;) {
    run.view.SetStatusText(Format(Cp949("%d페이지 백업중...(덧글)"), page));
    const int match = Find(text, marker, start);
    if (match < 0) break;
    start = match + static_cast<int>(marker.size());

    const CommentLink link = ReadCommentLink(Mid(text, match, linkBytes));
    const Text url = CommentListUrl(run.blogId, link);
    auto fetched = FetchCommentList(run, url);
    const CommentPageFile file = CommentPageFileOf(run.archiveFolder, link);
    hiddenLinks += "<a href='" + file.link + "'></a>";
    const Text backLink = Format(
        Cp949("[<a href='../P%d.html' target='_top'>원본글</a>]<title>덧글 (P%d)</title>"), page, page);
    Text comment;
    if (!fetched || fetched->text.empty() || fetched->reply.status != 200) {
      ReportUnsavedList(run, url, file.path);
      // A list the service could not give this time must not replace the one an earlier run saved.
      if (FileExists(file.path)) continue;
      comment = UnsavedCommentPage(link.kind);
    } else {
      comment = std::move(fetched->text);
      RewriteCommentPage(comment, link.kind);
      CountListEntries(run, link, comment);
      LocaliseCommentIcons(run, comment, page);
    }
    WriteResult pageWritten = WriteTextFile(file.path, comment + backLink, WriteMode::Create);
    if (written) written = std::move(pageWritten);
  }
  text += hiddenLinks;
  return written;
}

}  // namespace plimo
