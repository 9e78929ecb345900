#include "job/backup_thread.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include "archiver/backup_run.hpp"
#include "archiver/comment_pages.hpp"
#include "archiver/list_page.hpp"
#include "archiver/media.hpp"
#include "archiver/post_analysis.hpp"
#include "export/run_export.hpp"
#include "index/blog_book.hpp"
#include "index/contents_page.hpp"
#include "index/help_project.hpp"
#include "job/index_steps.hpp"
#include "net/fetch_page.hpp"
#include "net/service.hpp"
#include "platform/browser.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// A list page shorter than this cannot hold a post; it is some error page of the service.
constexpr size_t kShortestListPage = 500;

// A page past the size bound comes back the same however long the run waits; one more try is
// enough for a reply that ran on by mistake.
constexpr int kTooLargeListPageTries = 2;

// The crawl goes on until the service shows the end of its list, but never for ever: a service
// that never shows it is stopped this far past the pages that the announced post count fills
// (posts written during the run, or a count that lags, stay well inside), and in any case at the
// absolute cap, which a blog of 300,000 posts at ten a page would only reach.
constexpr int kAnnouncedPagesFactor = 2;
constexpr int kPagesPastAnnounced = 10;
constexpr int kMostListPages = 30000;

// The run as the driver holds it: the whole record and the front end, beside what the page steps
// share.
struct DrivenRun {
  BackupJob& job;
  JobView& view;
  BackupRun& steps;
};

Text NotFoundMessage() {
  return Cp949("블로그를 찾을 수 없습니다. 다음과 같은 경우일 수 있습니다.") + "\r\n\r\n" +
         Cp949(" 1. 존재하지 않는 아이디일 수 있습니다.") + "\r\n" +
         Cp949("2. 네트워크 상황이 좋지 않을 수 있습니다.") + "\r\n" +
         Cp949("3. Plimo 서버 접속이 어렵거나 점검중일 수 있습니다.");
}

// The blog main page gives the post count; page 1 tells an unregistered blog.
std::optional<RunEnd> CheckBlog(DrivenRun& run) {
  BackupJob& job = run.job;
  const Text mainPage =
      FetchPage(job.m_inet, BlogMainUrl(job.m_strBlogId), job.m_settings, nullptr, &job.m_bStopRequested);
  // A fetch cut by a stop says nothing about the blog.
  if (job.m_bStopRequested) return RunEnd::Stopped;
  const Text countMarker = kPostCountMarker;
  const int marker = Find(mainPage, countMarker);
  if (marker < 0) {
    run.view.ShowMessage(NotFoundMessage());
    return RunEnd::NotFound;
  }
  const int countStart = marker + static_cast<int>(countMarker.size());
  const int close = Find(mainPage, ")", countStart);
  if (close >= 0) run.steps.vars.nPostTotal = ReadNumber(Mid(mainPage, countStart, close - countStart));

  const Text firstPage =
      FetchPage(job.m_inet, ListPageUrl(job.m_strBlogId, 1), job.m_settings, nullptr, &job.m_bStopRequested);
  if (job.m_bStopRequested) return RunEnd::Stopped;
  if (Find(firstPage, UnregisteredBlogMarker()) >= 0) {
    run.view.ShowMessage(Cp949("등록되지 않은 블로그입니다."));
    return RunEnd::NotRegistered;
  }
  return std::nullopt;
}

struct ListPageFetch {
  std::optional<Text> page;
  RunEnd failure = RunEnd::PagesUnavailable;
};

// An empty reply, a busy or error status, or a page too short to be one is asked for again after
// a pause that doubles each time (or what the service's Retry-After asks), a bounded number of
// times, and never past a stop request.
ListPageFetch FetchListPage(DrivenRun& run, int n) {
  BackupJob& job = run.job;
  const RunSettings& settings = job.m_settings;
  const Text endMarker = EndOfListMarker();
  RunSettings::Duration pause = settings.firstRetryPause;
  for (int attempt = 1;; ++attempt) {
    run.view.SetStatusText(Format(Cp949("%d페이지 백업중...(페이지 분석)"), n));
    run.view.ReportProgress({RunStep::ListPage, n, run.steps.vars.nPostsFound});
    run.view.ShowFileProgress(false);
    FetchReply reply;
    // No stop flag: the page being fetched is the current page, which a stop lets finish; its
    // deadline bounds the wait.
    Text page = FetchPage(job.m_inet, ListPageUrl(job.m_strBlogId, n), settings, &reply);
    const bool busy = reply.status == 429 || reply.status >= 500;
    const bool usable =
        !page.empty() && !busy && (page.size() >= kShortestListPage || Find(page, endMarker) >= 0);
    if (usable) return {std::move(page)};
    if (attempt >= settings.listPageTries ||
        (reply.failure == FetchFailure::TooLarge && attempt >= kTooLargeListPageTries)) {
      job.m_listPageFailure = reply;
      return {};
    }

    RunSettings::Duration wait = pause;
    if (reply.retryAfterSeconds >= 0)
      wait = std::max<RunSettings::Duration>(
          wait, std::min<RunSettings::Duration>(std::chrono::seconds(reply.retryAfterSeconds),
                                                std::chrono::minutes(5)));
    if (!job.PauseUnlessStopped(wait)) return {std::nullopt, RunEnd::Stopped};
    pause = std::min(pause * 2, settings.longestRetryPause);
  }
}

enum class PageOutcome { Saved, EndOfList, CutShort };

// What the pages so far tell about the next: the posts of the last page and the most posts a page
// has held.
struct CrawlTrack {
  Text previousPosts;
  int mostPostsOnAPage = 0;
};

int LastPageToFetch(const RunVariables& vars, const CrawlTrack& track) {
  if (vars.nPostTotal <= 0 || track.mostPostsOnAPage <= 0) return kMostListPages;
  const int64_t announcedPages =
      (static_cast<int64_t>(vars.nPostTotal) + track.mostPostsOnAPage - 1) / track.mostPostsOnAPage;
  return static_cast<int>(
      std::min<int64_t>(kMostListPages, announcedPages * kAnnouncedPagesFactor + kPagesPastAnnounced));
}

// One pass of the page loop: page n fetched, converted with its comments and media, and written.
std::variant<PageOutcome, RunEnd> BackupListPage(DrivenRun& run, CrawlTrack& track, int n) {
  if (n > LastPageToFetch(run.steps.vars, track)) {
    run.steps.listCutShort = Format(
        Cp949("목록이 블로그가 알린 글 수보다 훨씬 길게 이어져 %d페이지 앞에서 백업을 마쳤습니다."), n);
    return PageOutcome::CutShort;
  }
  ListPageFetch fetched = FetchListPage(run, n);
  if (!fetched.page) return fetched.failure;
  Text& page = *fetched.page;
  if (Find(page, EndOfListMarker()) >= 0) return PageOutcome::EndOfList;

  Text text = ComposeListPage(page, n);
  Text().swap(page);
  PagePosts posts = PostsOfPage(text);
  if (posts.count == 0) {
    run.steps.listCutShort =
        Format(Cp949("%d페이지에 글도 목록의 끝도 없어 그 앞에서 백업을 마쳤습니다."), n);
    return PageOutcome::CutShort;
  }
  if (posts.titlesAndDates == track.previousPosts) {
    run.steps.listCutShort =
        Format(Cp949("%d페이지가 앞 페이지와 같은 글을 다시 보여 주어 그 앞에서 백업을 마쳤습니다."), n);
    return PageOutcome::CutShort;
  }
  track.previousPosts = std::move(posts.titlesAndDates);
  track.mostPostsOnAPage = std::max(track.mostPostsOnAPage, posts.count);

  if (n == 1) {
    LocaliseLayoutImages(run.steps);
    WriteIndexHeader(run.steps);
  }
  std::unique_ptr<PendingFile> file =
      OpenPageFile(run.view, run.job.m_strBackupDir + Format("\\P%d.html", n));
  if (!file) return RunEnd::WriteFailed;
  run.view.ReportProgress({RunStep::CommentPages, n, run.steps.vars.nPostsFound});
  SaveCommentPages(run.steps, text, n);
  run.view.ReportProgress({RunStep::PageFiles, n, run.steps.vars.nPostsFound});
  LocalisePageFiles(run.steps, text, n);
  const Text pageTitles = AnalyseListPage(run.steps, text, n);
  CollectPostDates(run.steps.vars, text);
  if (!FinishListPage(text, pageTitles, *file)) run.steps.writeFailed = true;
  return PageOutcome::Saved;
}

// The page loop: pages 1, 2, ... until the service shows its end-of-list page, or the pages show
// that it never will. Empty when the archive is to be finished; otherwise how the run ended early.
std::optional<RunEnd> CrawlListPages(DrivenRun& run) {
  run.steps.vars.strBlogTitle.clear();
  CrawlTrack track;
  for (run.steps.vars.nListPage = 1;; ++run.steps.vars.nListPage) {
    const auto outcome = BackupListPage(run, track, run.steps.vars.nListPage);
    if (const RunEnd* end = std::get_if<RunEnd>(&outcome)) return *end;
    if (std::get<PageOutcome>(outcome) != PageOutcome::Saved) return std::nullopt;
    if (run.job.m_bStopRequested) return RunEnd::Stopped;
  }
}

// The pages are named, the first few of them, so that the user can look at them in the archive.
Text PostsLeftOutSentence(const BlogBookResult& book) {
  constexpr size_t kPagesNamed = 10;
  const std::vector<int>& pages = book.pagesWithPostsLeftOut;
  Text named;
  for (size_t index = 0; index < std::min(pages.size(), kPagesNamed); ++index)
    named += Format(index == 0 ? "%d" : ", %d", pages[index]);
  if (pages.size() > kPagesNamed) named += " ...";
  return Format(Cp949("글 %d개(%s페이지)를 전자책과 목차의 글 찾기에 싣지 못했습니다."), book.postsLeftOut,
                named);
}

RunEnd FinishRun(DrivenRun& run) {
  BackupJob& job = run.job;
  if (!WriteHelpProject(job.m_strBackupDir, job, run.steps.vars.strBlogTitle)) run.steps.writeFailed = true;
  const BlogBookResult book =
      WriteBlogBook({job.m_strBackupDir, job.m_strBlogId, run.steps.vars.strBlogTitle, run.steps.vars, job,
                     std::chrono::system_clock::now(), run.steps.vars.nListPage - 1});
  if (!book.written) run.steps.writeFailed = true;
  if (!WriteWordPressFileOf(job.m_strBackupDir)) run.steps.writeFailed = true;
  job.EmptyCollectedArrays();
  FinishArchive(run.steps);
  if (!AppendContentsLink(job.m_strBackupDir)) run.steps.writeFailed = true;
  run.view.ReportProgress({RunStep::Finished, run.steps.vars.nListPage, run.steps.vars.nPostsFound});
  run.view.SetOverallPercent(100);
  run.view.SetCaptionText(Format("%d%%", 100));
  if (run.steps.writeFailed)
    run.view.ShowMessage(
        Cp949("일부 파일을 저장하지 못했습니다. 디스크 공간과 쓰기 권한을 확인한 뒤 다시 백업하세요."));
  if (run.steps.filesMissing > 0) run.view.ShowMessage(MissingFilesSentence(run.steps.filesMissing));
  if (book.postsLeftOut > 0) run.view.ShowMessage(PostsLeftOutSentence(book));
  if (!run.steps.listCutShort.empty()) {
    run.view.ShowMessage(run.steps.listCutShort);
    return run.steps.writeFailed ? RunEnd::WriteFailed : RunEnd::ListCutShort;
  }
  if (run.steps.vars.nListPage < 2) {
    run.view.ShowMessage(Cp949("블로그는 있으나, 아직 사용되지 않은 블로그입니다."));
    return run.steps.writeFailed ? RunEnd::WriteFailed : RunEnd::Unused;
  }
  // An archive with a file missing is not offered as complete.
  if (!run.steps.writeFailed &&
      run.view.AskYesNo(Cp949("백업이 완료되었습니다. 백업된 내용을 보시겠습니까?")))
    OpenInBrowser(NativePath(job.m_strBackupDir + "\\index.html").string());
  if (run.steps.writeFailed) return RunEnd::WriteFailed;
  return run.steps.filesMissing > 0 || book.postsLeftOut > 0 ? RunEnd::FilesMissing : RunEnd::Completed;
}

// A blog that is not there leaves no archive behind: the stylesheet is the only file the command
// wrote, and only into a folder it made itself.
void RemoveFoldersOfNoArchive(const BackupJob& job) {
  const auto& created = job.m_arrCreatedFolders;
  if (std::find(created.begin(), created.end(), job.m_strBackupDir) != created.end())
    RemoveFile(job.m_strBackupDir + "\\paper.css");
  RemoveFoldersLeftEmpty(created);
}

}  // namespace

void BackupThreadProc(BackupJob& job, JobView& view) {
  job.m_bRunning = 1;
  BackupRun steps{job, view, {}};
  DrivenRun run{job, view, steps};
  std::optional<RunEnd> early = CheckBlog(run);
  if (!early) early = CrawlListPages(run);
  if (early == RunEnd::PagesUnavailable)
    view.ShowMessage(Cp949("블로그 데이터를 읽어오지 못했습니다. 주소를 확인해주세요."));

  if (early == RunEnd::NotFound || early == RunEnd::NotRegistered) RemoveFoldersOfNoArchive(job);

  const RunEnd end = early ? *early : FinishRun(run);
  job.EmptyCollectedArrays();
  job.m_runEnd = end;
  if (end == RunEnd::Stopped) {
    job.m_bRunning = 0;
    view.RequestClose();
    return;
  }
  view.EnableBackupButton(true);
  job.m_bRunning = 0;
}

}  // namespace plimo
