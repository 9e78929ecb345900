#include "job/run_backup.hpp"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "archiver/comment_pages.hpp"
#include "archiver/error_log.hpp"
#include "archiver/list_page.hpp"
#include "archiver/media.hpp"
#include "archiver/post_analysis.hpp"
#include "blog/archive_layout.hpp"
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

// The run as the driver holds it: the front end, what the page steps share, the last reply to a
// list page it gave up on, and the files it could not write.
struct DrivenRun {
  JobView& view;
  BackupRun& steps;
  FetchReply listPageFailure{};
  // Files of the archive that could not be written: the run goes on without them, and its end
  // says so.
  std::vector<WriteFailure> unwritten{};

  void Note(WriteResult written) {
    if (!written) unwritten.push_back(written.error());
  }
};

Text NotFoundMessage() {
  return Cp949("블로그를 찾을 수 없습니다. 다음과 같은 경우일 수 있습니다.") + "\r\n\r\n" +
         Cp949(" 1. 존재하지 않는 아이디일 수 있습니다.") + "\r\n" +
         Cp949("2. 네트워크 상황이 좋지 않을 수 있습니다.") + "\r\n" +
         Cp949("3. Plimo 서버 접속이 어렵거나 점검중일 수 있습니다.");
}

// The blog main page gives the post count; page 1 tells an unregistered blog.
std::optional<RunEnd> CheckBlog(DrivenRun& run) {
  const BackupRun& steps = run.steps;
  const auto mainPage =
      FetchPage(steps.session, BlogMainUrl(steps.blogId), steps.settings, steps.stop.Token());
  // A fetch cut by a stop says nothing about the blog.
  if (steps.stop.Requested()) return RunEnd::Stopped;
  const Text countMarker = kPostCountMarker;
  const int marker = mainPage ? Find(mainPage->text, countMarker) : -1;
  if (marker < 0) {
    run.view.ShowMessage(NotFoundMessage());
    return RunEnd::NotFound;
  }
  const int countStart = marker + static_cast<int>(countMarker.size());
  const int close = Find(mainPage->text, ")", countStart);
  if (close >= 0) run.steps.vars.postTotal = ReadNumber(Mid(mainPage->text, countStart, close - countStart));

  const auto firstPage =
      FetchPage(steps.session, ListPageUrl(steps.blogId, 1), steps.settings, steps.stop.Token());
  if (steps.stop.Requested()) return RunEnd::Stopped;
  if (firstPage && Find(firstPage->text, UnregisteredBlogMarker()) >= 0) {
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
ListPageFetch FetchListPage(DrivenRun& run, int page) {
  const BackupRun& steps = run.steps;
  const RunSettings& settings = steps.settings;
  const Text endMarker = EndOfListMarker();
  RunSettings::Duration pause = settings.firstRetryPause;
  for (int attempt = 1;; ++attempt) {
    run.view.SetStatusText(Format(Cp949("%d페이지 백업중...(페이지 분석)"), page));
    run.view.ReportProgress({RunStep::ListPage, page, steps.vars.postsFound});
    run.view.ShowFileProgress(false);
    // No stop token: the page being fetched is the current page, which a stop lets finish; its
    // deadline bounds the wait.
    auto fetched = FetchPage(steps.session, ListPageUrl(steps.blogId, page), settings);
    const FetchReply& reply = ReplyOf(fetched);
    const bool busy = reply.status == 429 || reply.status >= 500;
    const bool usable = fetched && !fetched->text.empty() && !busy &&
                        (fetched->text.size() >= kShortestListPage || Find(fetched->text, endMarker) >= 0);
    if (usable) return {std::move(fetched->text)};
    if (attempt >= settings.listPageTries ||
        (reply.failure == FetchFailure::TooLarge && attempt >= kTooLargeListPageTries)) {
      run.listPageFailure = reply;
      return {};
    }

    RunSettings::Duration wait = pause;
    if (reply.retryAfterSeconds >= 0)
      wait = std::max<RunSettings::Duration>(
          wait, std::min<RunSettings::Duration>(std::chrono::seconds(reply.retryAfterSeconds),
                                                std::chrono::minutes(5)));
    if (!steps.stop.Pause(wait)) return {std::nullopt, RunEnd::Stopped};
    pause = std::min(pause * 2, settings.longestRetryPause);
  }
}

enum class ListEnd { EndOfList, CutShort };

// What the pages so far tell about the next: the posts of the last page and the most posts a page
// has held.
struct CrawlTrack {
  Text previousPosts;
  int mostPostsOnAPage = 0;
};

int LastPageToFetch(const RunVariables& vars, const CrawlTrack& track) {
  if (vars.postTotal <= 0 || track.mostPostsOnAPage <= 0) return kMostListPages;
  const int64_t announcedPages =
      (static_cast<int64_t>(vars.postTotal) + track.mostPostsOnAPage - 1) / track.mostPostsOnAPage;
  return static_cast<int>(
      std::min<int64_t>(kMostListPages, announcedPages * kAnnouncedPagesFactor + kPagesPastAnnounced));
}

// A list page fetched and composed, holding posts that the page before did not show; or why the
// crawl goes no further.
using ReadPage = std::variant<Text, ListEnd, RunEnd>;

ReadPage ReadListPage(DrivenRun& run, CrawlTrack& track, int page) {
  BackupRun& steps = run.steps;
  steps.vars.listPage = page;
  if (page > LastPageToFetch(steps.vars, track)) {
    steps.listCutShort = Format(
        Cp949("목록이 블로그가 알린 글 수보다 훨씬 길게 이어져 %d페이지 앞에서 백업을 마쳤습니다."), page);
    return ListEnd::CutShort;
  }
  ListPageFetch fetched = FetchListPage(run, page);
  if (!fetched.page) return fetched.failure;
  if (Find(*fetched.page, EndOfListMarker()) >= 0) return ListEnd::EndOfList;

  Text text = ComposeListPage(*fetched.page, page);
  Text().swap(*fetched.page);
  PagePosts posts = PostsOfPage(text);
  if (posts.count == 0) {
    steps.listCutShort = Format(Cp949("%d페이지에 글도 목록의 끝도 없어 그 앞에서 백업을 마쳤습니다."), page);
    return ListEnd::CutShort;
  }
  if (posts.titlesAndDates == track.previousPosts) {
    steps.listCutShort =
        Format(Cp949("%d페이지가 앞 페이지와 같은 글을 다시 보여 주어 그 앞에서 백업을 마쳤습니다."), page);
    return ListEnd::CutShort;
  }
  track.previousPosts = std::move(posts.titlesAndDates);
  track.mostPostsOnAPage = std::max(track.mostPostsOnAPage, posts.count);
  return text;
}

// The page converted with its comments and media, and written. Empty when it was, or its
// file could not be opened.
std::optional<RunEnd> SaveListPage(DrivenRun& run, Text& text, int page) {
  BackupRun& steps = run.steps;
  const auto file = OpenPageFile(run.view, ListPagePath(steps.archiveFolder, page));
  if (!file) return RunEnd::WriteFailed;
  run.view.ReportProgress({RunStep::CommentPages, page, steps.vars.postsFound});
  run.Note(SaveCommentPages(steps, text, page));
  run.view.ReportProgress({RunStep::PageFiles, page, steps.vars.postsFound});
  LocalisePageFiles(steps, text, page);
  const Text pageTitles = AnalyseListPage(steps, text, page);
  CollectPostDates(steps.vars, text);
  run.Note(WriteListPage(text, pageTitles, **file));
  return std::nullopt;
}

// Once the first list page shows that the blog has posts, the archive gets what every page of it
// shows: the layout images, and the head of the index page with the blog's title.
WriteResult StartArchive(BackupRun& steps) {
  LocaliseLayoutImages(steps);
  return StartIndexPage(steps);
}

// Why the crawl goes no further: nothing at the end of the list, where the archive is finished.
std::optional<RunEnd> EndOfCrawl(const ReadPage& read) {
  if (const RunEnd* end = std::get_if<RunEnd>(&read)) return *end;
  return std::nullopt;
}

// The page loop: pages 1, 2, ... until the service shows its end-of-list page, or the pages show
// that it never will. Empty when the archive is to be finished; otherwise how the run ended early.
std::optional<RunEnd> CrawlListPages(DrivenRun& run) {
  CrawlTrack track;
  ReadPage read = ReadListPage(run, track, 1);
  if (!std::holds_alternative<Text>(read)) return EndOfCrawl(read);
  run.Note(StartArchive(run.steps));
  for (int page = 1;; ++page) {
    if (const std::optional<RunEnd> end = SaveListPage(run, std::get<Text>(read), page)) return end;
    if (run.steps.stop.Requested()) return RunEnd::Stopped;
    read = ReadListPage(run, track, page + 1);
    if (!std::holds_alternative<Text>(read)) return EndOfCrawl(read);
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

// The files that close the archive, then what the person learns of the end.
RunEnd CompleteArchive(DrivenRun& run) {
  BackupRun& steps = run.steps;
  const Text& archive = steps.archiveFolder;
  run.Note(WriteHelpProject(archive, steps.posts, steps.vars.blogTitle));
  const BlogBookResult book =
      WriteBlogBook({archive, steps.blogId, steps.vars.blogTitle, steps.vars, steps.posts,
                     std::chrono::system_clock::now(), steps.vars.listPage - 1});
  run.Note(WriteWordPressFileOf(archive));
  run.Note(CloseIndexPage(steps));
  run.Note(AppendContentsLink(archive));
  const bool writeFailed = !book.written || !run.unwritten.empty();
  run.view.ReportProgress({RunStep::Finished, steps.vars.listPage, steps.vars.postsFound});
  run.view.SetOverallPercent(100);
  run.view.SetCaptionText(Format("%d%%", 100));
  if (writeFailed)
    run.view.ShowMessage(
        Cp949("일부 파일을 저장하지 못했습니다. 디스크 공간과 쓰기 권한을 확인한 뒤 다시 백업하세요."));
  if (steps.filesMissing > 0) run.view.ShowMessage(MissingFilesSentence(steps.filesMissing));
  if (book.postsLeftOut > 0) run.view.ShowMessage(PostsLeftOutSentence(book));
  if (!steps.listCutShort.empty()) {
    run.view.ShowMessage(steps.listCutShort);
    return writeFailed ? RunEnd::WriteFailed : RunEnd::ListCutShort;
  }
  if (steps.vars.listPage < 2) {
    run.view.ShowMessage(Cp949("블로그는 있으나, 아직 사용되지 않은 블로그입니다."));
    return writeFailed ? RunEnd::WriteFailed : RunEnd::Unused;
  }
  // An archive with a file missing is not offered as complete.
  if (!writeFailed && run.view.AskYesNo(Cp949("백업이 완료되었습니다. 백업된 내용을 보시겠습니까?")))
    OpenInBrowser(NativePath(ArchivePath(archive, kIndexPageName)).string());
  if (writeFailed) return RunEnd::WriteFailed;
  return steps.filesMissing > 0 || book.postsLeftOut > 0 ? RunEnd::FilesMissing : RunEnd::Completed;
}

// A blog that is not there leaves no archive behind: the stylesheet is the only file the command
// wrote, and only into a folder it made itself.
void RemoveFoldersOfNoArchive(const BackupRequest& request) {
  const std::vector<Text>& made = request.madeFolders;
  if (std::find(made.begin(), made.end(), request.archiveFolder) != made.end())
    RemoveFile(ArchivePath(request.archiveFolder, kStyleSheetName));
  RemoveFoldersLeftEmpty(made);
}

}  // namespace

RunOutcome RunBackup(const BackupRequest& request, InternetSession& session, JobView& view,
                     std::stop_token stop) {
  const RunStop runStop(std::move(stop));
  BackupRun steps{request.blogId, request.archiveFolder, session, request.bounds, runStop, view};
  steps.errorLogAtStart = ErrorLogLength(request.archiveFolder);
  DrivenRun run{view, steps};
  std::optional<RunEnd> early = CheckBlog(run);
  if (!early) early = CrawlListPages(run);
  if (early == RunEnd::PagesUnavailable)
    view.ShowMessage(Cp949("블로그 데이터를 읽어오지 못했습니다. 주소를 확인해주세요."));
  if (early == RunEnd::NotFound || early == RunEnd::NotRegistered) RemoveFoldersOfNoArchive(request);

  const RunEnd end = early ? *early : CompleteArchive(run);
  return {end,
          run.listPageFailure,
          request.archiveFolder,
          steps.filesMissing,
          {std::move(steps.posts), steps.vars}};
}

}  // namespace plimo
