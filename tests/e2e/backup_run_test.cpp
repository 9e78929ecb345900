// Whole runs of the core against the simulator, checked on disk and in what the view was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/sim_backup.hpp"

namespace plimo {
namespace {

using test::SimBackup;

// Linear search over the listed names; used for the archive's file list and for the arguments the
// view was called with.
bool Contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Number of equal entries, for checking how often the view was shown one status text.
long Count(const std::vector<std::string>& items, const std::string& item) {
  return std::count(items.begin(), items.end(), item);
}

TEST(BackupRun, ArchivesEveryListPageWithItsCommentsAndMedia) {
  // Three list pages; the view answers no when asked whether to open the finished archive.
  SimBackup backup({.listPages = 3});
  backup.view.yesAnswer = false;
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::Completed);

  // Each page links back one page and forward one. Page 1's back link points to P1 itself because
  // of the max, and page 3's forward link names P4.html.
  for (int n = 1; n <= 3; ++n) {
    const std::string page = backup.Read("P" + std::to_string(n) + ".html");
    ASSERT_FALSE(page.empty()) << n;
    EXPECT_NE(page.find("<a href=\"P" + std::to_string(std::max(n - 1, 1)) + ".html\">"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"P" + std::to_string(n + 1) + ".html\">"), std::string::npos);
    // Blog image and attachment addresses must have been rewritten to local files, so neither
    // remote host appears in a page.
    EXPECT_EQ(page.find("http://blogfiles"), std::string::npos) << "post images are local on page " << n;
    EXPECT_EQ(page.find("http://mfiles"), std::string::npos) << "attachments are local on page " << n;
  }
  // P4.html is only a script redirect to the index, so the last page's forward link lands there.
  // Nothing is read for P5.
  EXPECT_EQ(backup.Read("P4.html"), "<script>location.href='index.html';</script>");
  EXPECT_EQ(backup.Read("P5.html"), "");

  // Every post of every simulated list page gets two comment pages, named R1 or R2, then the
  // post's list number, then its log number.
  const auto pages = backup.sim.Pages("blogger");
  const std::vector<std::string> files = backup.Files();
  for (const auto& posts : pages)
    for (const auto& post : posts) {
      const std::string no = std::to_string(post.listNumber);
      EXPECT_TRUE(Contains(files, "comment/R1" + no + post.logNo + ".html")) << post.logNo;
      EXPECT_TRUE(Contains(files, "comment/R2" + no + post.logNo + ".html")) << post.logNo;
    }
  for (const char* name : {"index.html", "paper.css", "블로그.hhp", "블로그.hhc", "블로그.epub", "목차.html",
                           "contents_index.js", "images/bg_dot.gif", "images/bg_dot01.gif",
                           "images/ico_disk.gif", "images/ico_n.gif", "images/btn_addmypaper.gif"})
    EXPECT_TRUE(Contains(files, name)) << name;
  // A name containing ".part" marks a file still being written; a completed run leaves none.
  EXPECT_TRUE(std::none_of(files.begin(), files.end(), [](const std::string& f) {
    return f.find(".part") != std::string::npos;
  })) << "nothing half-written is left";

  const std::string index = backup.Read("index.html");
  EXPECT_NE(index.find("<a href='P1.html'>" + Cp949("시험 블로그")), std::string::npos);
  // The statistics block is found by its closing phrase. The second search starts one byte past
  // the first hit, so a repeated block would be caught.
  const size_t statistics = index.find(Cp949("동안..."));
  ASSERT_NE(statistics, std::string::npos) << "the statistics are appended";
  EXPECT_EQ(index.find(Cp949("동안..."), statistics + 1), std::string::npos) << "once";
  // The contents link is searched from the statistics position onward, which proves it comes after
  // them.
  EXPECT_NE(index.find(Cp949("<a class='con_link' href='목차.html'>"), statistics), std::string::npos)
      << "after the statistics";

  const auto status = backup.view.CallsOf("SetStatusText");
  ASSERT_FALSE(status.empty());
  // The final status names the archive folder, 블로그백업 under the folder the view chose.
  EXPECT_EQ(status.back(), "백업완료 (" + (backup.folder.native() / "블로그백업").string() + ")");
  EXPECT_TRUE(
      Contains(backup.view.CallsOf("AskYesNo"), "백업이 완료되었습니다. 백업된 내용을 보시겠습니까?"));
  EXPECT_EQ(backup.view.CallsOf("SetCaptionText").back(), "100%");
  // The backup button is disabled once at the start and enabled once at the end, with no other
  // toggles.
  EXPECT_EQ(backup.view.CallsOf("EnableBackupButton"), (std::vector<std::string>{"0", "1"}));
  EXPECT_FALSE(backup.run.UnderWay());
  // The outcome carries what the run learned of the blog.
  const RunOutcome& outcome = *backup.run.Outcome();
  EXPECT_GT(outcome.blog.figures.postsFound, 0);
  // Every post counted in the figures has exactly one entry in the outcome's post list.
  EXPECT_EQ(static_cast<int>(outcome.blog.posts.entries.size()), outcome.blog.figures.postsFound);
  EXPECT_FALSE(outcome.blog.posts.categoryKeys.empty());
  EXPECT_EQ(NativePath(outcome.archiveFolder), backup.archive());
}

TEST(BackupRun, RetriesAListPageThatArrivedEmptyOrBusy) {
  // Each fault hits page 2 once, with no wait before the retry. Page 2's analysis status appears
  // twice: the failed attempt and the successful one.
  for (const sim::FaultKind fault : {sim::FaultKind::Empty, sim::FaultKind::Busy503}) {
    SimBackup backup({.listPages = 3});
    backup.sim.AddFault({.urlPart = "currentPage=2&", .kind = fault, .times = 1, .retryAfter = 0});
    ASSERT_EQ(backup.Run(), StartResult::Started);
    EXPECT_EQ(backup.End(), RunEnd::Completed);
    EXPECT_EQ(Count(backup.view.CallsOf("SetStatusText"), "2페이지 백업중...(페이지 분석)"), 2);
    EXPECT_NE(backup.Read("P2.html").find("<a href=\"P3.html\">"), std::string::npos);
    EXPECT_EQ(backup.Read("P4.html"), "<script>location.href='index.html';</script>");
  }
}

// The fault repeats on every request for page 2, so page 2 is analysed four times in all before
// the run gives up. Page 1 stays saved, but no help project or book is written, and the button is
// enabled again.
TEST(BackupRun, GivesUpOnAListPageThatKeepsFailingAndKeepsWhatWasSaved) {
  SimBackup backup({.listPages = 3});
  backup.sim.AddFault({.urlPart = "currentPage=2&", .kind = sim::FaultKind::Empty, .times = -1});
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::PagesUnavailable);
  EXPECT_EQ(Count(backup.view.CallsOf("SetStatusText"), "2페이지 백업중...(페이지 분석)"), 4);
  EXPECT_TRUE(Contains(backup.view.CallsOf("ShowMessage"),
                       "블로그 데이터를 읽어오지 못했습니다. 주소를 확인해주세요."));
  EXPECT_FALSE(backup.Read("P1.html").empty());
  EXPECT_TRUE(backup.Read("P2.html").empty());
  EXPECT_TRUE(backup.Read("블로그.hhp").empty()) << "an unfinished archive gets no help project";
  EXPECT_TRUE(backup.Read("블로그.epub").empty()) << "nor a book";
  EXPECT_EQ(backup.view.CallsOf("EnableBackupButton").back(), "1");
  EXPECT_FALSE(backup.run.UnderWay());
}

// Each case names the run's end and the one message the view must show. Every case must finish
// with no yes/no question and no list page written.
TEST(BackupRun, EndsEarlyWithItsMessageAndNoPages) {
  const struct {
    const char* name;
    bool mainPageAnswered;
    sim::BlogKind kind;
    RunEnd end;
    std::string message;
  } cases[] = {
      {"not found", false, sim::BlogKind::Normal, RunEnd::NotFound,
       "블로그를 찾을 수 없습니다. 다음과 같은 경우일 수 있습니다.\r\n\r\n 1. 존재하지 않는 아이디일 수 "
       "있습니다.\r\n2. "
       "네트워크 상황이 좋지 않을 수 있습니다.\r\n3. Plimo 서버 접속이 어렵거나 점검중일 수 있습니다."},
      {"not registered", true, sim::BlogKind::Unregistered, RunEnd::NotRegistered,
       "등록되지 않은 블로그입니다."},
      {"unused", true, sim::BlogKind::Unused, RunEnd::Unused,
       "블로그는 있으나, 아직 사용되지 않은 블로그입니다."},
  };
  for (const auto& c : cases) {
    SimBackup backup({}, c.kind);
    // Without an answer from the main page, because of a 404 on every request for it, the blog
    // counts as not found.
    if (!c.mainPageAnswered)
      backup.sim.AddFault({.urlPart = "PBlogMain.plm", .kind = sim::FaultKind::Status404, .times = -1});
    ASSERT_EQ(backup.Run(), StartResult::Started) << c.name;
    EXPECT_EQ(backup.End(), c.end) << c.name;
    EXPECT_EQ(backup.view.CallsOf("ShowMessage"), std::vector<std::string>{c.message}) << c.name;
    EXPECT_TRUE(backup.view.CallsOf("AskYesNo").empty()) << c.name;
    EXPECT_EQ(backup.view.CallsOf("EnableBackupButton").back(), "1") << c.name;
    EXPECT_TRUE(backup.Read("P1.html").empty()) << c.name;
  }
}

TEST(BackupRun, StopRequestedDuringPageTwoFinishesThatPageAndWritesNothingOfTheEnd) {
  SimBackup backup({.listPages = 3});
  // The progress callback asks the run to stop as soon as page 2 reaches its comment pages.
  backup.view.onProgress = [&](const RunProgress& progress) {
    if (progress.step == RunStep::CommentPages && progress.page == 2) backup.run.RequestStop();
  };
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::Stopped);
  // Page 2 is still finished, but page 3, the help contents, the book, the table of contents and
  // the index statistics are never written.
  EXPECT_FALSE(backup.Read("P2.html").empty());
  EXPECT_TRUE(backup.Read("P3.html").empty());
  EXPECT_TRUE(backup.Read("블로그.hhc").empty());
  EXPECT_TRUE(backup.Read("블로그.epub").empty());
  EXPECT_TRUE(backup.Read("목차.html").empty());
  EXPECT_EQ(backup.Read("index.html").find(Cp949("동안...")), std::string::npos);
  EXPECT_EQ(backup.view.CallsOf("RequestClose").size(), 1u);
  // A stopped run asks the view to close once. It disables the button and never enables it again.
  EXPECT_EQ(backup.view.CallsOf("EnableBackupButton"), std::vector<std::string>{"0"});
  EXPECT_FALSE(backup.run.UnderWay());
}

TEST(BackupRun, ABookThatCannotBeWrittenEndsTheRunAsAFailedWrite) {
  SimBackup backup({.listPages = 1});
  // A folder where the book belongs: nothing can be written under its name.
  std::filesystem::create_directories(backup.archive() / "블로그.epub");
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::WriteFailed);
  EXPECT_TRUE(
      Contains(backup.view.CallsOf("ShowMessage"),
               "일부 파일을 저장하지 못했습니다. 디스크 공간과 쓰기 권한을 확인한 뒤 다시 백업하세요."));
  EXPECT_TRUE(std::filesystem::is_directory(backup.archive() / "블로그.epub"));
}

// The same backup object runs twice, the second time into another folder. Equal help contents show
// that nothing from the first run was added to the second.
TEST(BackupRun, ASecondRunStartsAfreshInItsNewFolder) {
  SimBackup backup({.listPages = 2, .postsPerPage = 3});
  ASSERT_EQ(backup.Run(), StartResult::Started);
  const std::string firstContents = backup.Read("블로그.hhc");
  test::TempFolder second;
  backup.view.folder = second.native().string();
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::Completed);
  std::ifstream in(second.native() / "블로그백업" / "블로그.hhc", std::ios::binary);
  const std::string secondContents{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(secondContents, firstContents) << "the same posts, none carried over from the first run";
}

// A file that did not arrive is in the log; a later run into the same archive that fetches it leaves no
// line of it, and one that misses another file names that file alone.
TEST(BackupRun, ARerunNamesInTheErrorLogOnlyWhatIsStillMissing) {
  SimBackup backup({.listPages = 2, .postsPerPage = 2});
  const auto pages = backup.sim.Pages("blogger");
  // The first post's first image fails once on the first run.
  const std::string firstImage = pages.at(0).at(0).imageUrls.at(0);
  // Media on disk are never fetched again, while every run fetches the relay lists afresh.
  const sim::PostModel& last = pages.at(1).back();
  // The last post's relay list address fails once on the second run.
  const std::string lastRelays =
      "PostRelayList.plm?blogId=blogger&fno=" + std::to_string(last.listNumber) + "&logNo=" + last.logNo;
  const std::string errorLog = "에러정보.txt";

  backup.sim.AddFault({.urlPart = firstImage, .kind = sim::FaultKind::Status404, .times = 1});
  ASSERT_EQ(backup.Run(), StartResult::Started);
  ASSERT_EQ(backup.End(), RunEnd::FilesMissing);
  ASSERT_NE(backup.Read(errorLog).find(firstImage), std::string::npos);

  backup.sim.AddFault({.urlPart = lastRelays, .kind = sim::FaultKind::Status404, .times = 1});
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::FilesMissing);
  const std::string log = backup.Read(errorLog);
  EXPECT_EQ(log.find(firstImage), std::string::npos) << log;
  EXPECT_NE(log.find(lastRelays), std::string::npos) << log;
  // Exactly one newline means the log holds a single line, naming the relay list. The image
  // fetched on this run leaves no line.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

  // A third run with no fault completes and removes the error log altogether.
  ASSERT_EQ(backup.Run(), StartResult::Started);
  EXPECT_EQ(backup.End(), RunEnd::Completed);
  EXPECT_FALSE(std::filesystem::exists(backup.archive() / errorLog));
}

}  // namespace
}  // namespace plimo
