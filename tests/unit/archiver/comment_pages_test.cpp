/*
 * Unit tests of the comment-list steps: reading the sublayer link arguments, building a list URL,
 * naming the saved page, rewriting a downloaded list, and SaveCommentPages end to end. The
 * end-to-end tests use CommentPageRun. It serves scripted lists from a local HTTP server behind a
 * scoped proxy, makes a fresh archive with its subfolders, and builds a BackupRun over test inputs
 * and a RecordingView. Each test then checks the rewritten page, the saved files, the requests the
 * server saw, the statuses shown and the run's counters.
 */
#include "archiver/comment_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "platform/page_charset.hpp"
#include "support/golden_file.hpp"
#include "support/local_server.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// Parsing goes field by field and stops at the first field it cannot read, leaving the rest at 0
// or empty. In "list number unreadable" the kind 1 is read and 'x' fails, so listNumber is 0 and
// postNumber is empty. Numbers too large for an int saturate at 2147483647.
TEST(ReadCommentLink, ReadsLikeTheCLibrarysScanf) {
  const struct {
    const char* why;
    Text bytes;
    int kind;
    int listNumber;
    Text postNumber;
  } cases[] = {
      {"comments", "onclick=\"sublayer('1','3','223');return false;\" class=\"pcol2\">", 1, 3, "223"},
      {"relays", "onclick=\"sublayer('2','12','100024680')\">", 2, 12, "100024680"},
      {"blanks and signs before numbers", "onclick=\"sublayer(' 1','\t+3',' 223')", 1, 3, "223"},
      {"negative kind", "onclick=\"sublayer('-1','3','5')", -1, 3, "5"},
      {"word ends at a blank", "onclick=\"sublayer('1','3','22 3')", 1, 3, "22"},
      {"word without a quote is whole", "onclick=\"sublayer('1','3','2230000000", 1, 3, "2230000000"},
      {"empty post number", "onclick=\"sublayer('1','3','')\"", 1, 3, ""},
      {"nothing after the third quote", "onclick=\"sublayer('1','3','", 1, 3, ""},
      {"list number unreadable", "onclick=\"sublayer('1','x','5')", 1, 0, ""},
      {"names instead of values", "onclick=\"sublayer(ch,no,logNo)", 0, 0, ""},
      {"sign without digits", "onclick=\"sublayer('-','3','5')", 0, 0, ""},
      {"separator with a blank", "onclick=\"sublayer('1', '3','5')", 1, 0, ""},
      {"huge kind saturates", "onclick=\"sublayer('99999999999','3','5')", 2147483647, 3, "5"},
  };
  for (const auto& c : cases) {
    const CommentLink link = ReadCommentLink(c.bytes);
    // Each field is checked on its own, with the case's reason as the failure message.
    EXPECT_EQ(static_cast<int>(link.kind), c.kind) << c.why;
    EXPECT_EQ(link.listNumber, c.listNumber) << c.why;
    EXPECT_EQ(link.postNumber, c.postNumber) << c.why;
  }
}

// Only Comments selects PostCommentMain; Relays and a default link both give PostRelayList, the
// default with fno=0 and an empty logNo.
TEST(CommentListUrl, KindOneAsksForCommentsAnyOtherForRelays) {
  EXPECT_EQ(CommentListUrl("quelm", {CommentListKind::Comments, 3, "223"}),
            "http://blog.plimo.kr/PostCommentMain.plm?blogId=quelm&fno=3&logNo=223&skinId=&skinType=");
  EXPECT_EQ(CommentListUrl("quelm", {CommentListKind::Relays, 3, "223"}),
            "http://blog.plimo.kr/PostRelayList.plm?blogId=quelm&fno=3&logNo=223&skinId=&skinType=");
  EXPECT_EQ(CommentListUrl("quelm", {}),
            "http://blog.plimo.kr/PostRelayList.plm?blogId=quelm&fno=0&logNo=&skinId=&skinType=");
}

TEST(CommentPageFile, IsNamedAsTheListPageScriptAsksAndStaysInTheCommentFolder) {
  const Text root = "\\home\\" + Cp949("블로그백업");
  const CommentPageFile plain = CommentPageFileOf(root, {CommentListKind::Comments, 3, "223"});
  // The name joins R, the kind, the list number and the post number: kind 1, list 3 and post 223
  // give R13223.
  EXPECT_EQ(plain.path, root + "\\comment\\R13223.html");
  EXPECT_EQ(plain.link, "comment/R13223.html");

  for (const Text& hostile :
       {Text("\\..\\..\\..\\.profile"), Text("/../../x"), Text("..\\P1"), Text("C:\\x")}) {
    const CommentPageFile file = CommentPageFileOf(root, {CommentListKind::Relays, 0, hostile});
    // Whatever separators or dots the post number holds, the file must land directly in the root's
    // comment folder.
    EXPECT_EQ(NativePath(file.path).parent_path(), "/home/블로그백업/comment") << hostile;
    // Dropping the 8 characters of "comment/" from the link must leave the file's own name, so
    // link and path name the same file.
    EXPECT_EQ(root + "\\comment\\" + file.link.substr(8), file.path) << hostile;
  }
}

// The list is rewritten in place, and the cases pin the order. Everything before <body> goes
// first, taking any paging marker there with it. The body gets scroll='yes' and every onload
// becomes onload1. The date field's end is dropped before the inputs and report links are removed.
// Only after those removals is a Comments list cut at the paging marker, which Relays keep.
TEST(RewriteCommentPage, AppliesItsStepsInOrder) {
  // Every rewritten list starts with this stylesheet, charset declaration and style, even when the
  // list was empty.
  const Text sheet = Text("<link rel='stylesheet' href=../paper.css type='text/css'>") + kPageCharset +
                     "<style>form {display:none}</style>";
  const Text paging = Cp949("<!--############## 페이징 처리 끝 ##############-->");
  const struct {
    const char* why;
    CommentListKind kind;
    Text comment;
    Text expected;
  } cases[] = {
      {"head dropped, body made to scroll, onload disabled", CommentListKind::Comments,
       "<html><head><script>x()</script></head>\r\n<body onload=\"init()\">\r\n<p>a</p>\r\n",
       sheet + "<body scroll='yes'  onload1=\"init()\">\r\n<p>a</p>\r\n"},
      {"no body keeps the whole text", CommentListKind::Relays, "<p>onload</p>\r\n",
       sheet + "<p>onload1</p>\r\n"},
      {"empty list", CommentListKind::Comments, "", sheet},
      {"dot image local", CommentListKind::Relays,
       "<body><img src=\"http://img.plimo.kr/imgs/bg_dot01.gif\">",
       sheet + "<body scroll='yes' ><img src=\"../images/bg_dot01.gif\">"},
      {"date field left as its value", CommentListKind::Comments,
       "<body><input type=\"text\" value=\"2007.03.10 12:00\" class=\"date fil5 pcol2\" "
       "readonly=\"readonly\" />",
       sheet + "<body scroll='yes' >2007.03.10 12:00"},
      {"inputs and report links removed", CommentListKind::Relays,
       Cp949("<body><input type=\"text\" class=\"cx\" readonly=\"readonly\" /><span>▶</span>신고"
             "<textarea cols=\"50\" rows=\"2\" class=\"textarea\" name=\"contents\" maxlength=\"1000\" "
             "tabindex=\"1\"></textarea>"),
       sheet + "<body scroll='yes' ></textarea>"},
      {"date field end removed before the inputs that split it", CommentListKind::Relays,
       "<body>\"<input type=\"text\" class=\"cx\" readonly=\"readonly\" /> class=\"date fil5 pcol2\" "
       "readonly=\"readonly\" />",
       sheet + "<body scroll='yes' >\" class=\"date fil5 pcol2\" readonly=\"readonly\" />"},
      {"paging cut after the removals", CommentListKind::Comments,
       "<body>a" + Cp949("<!--############## <span>▶</span>신고페이징 처리 끝 ##############-->b"),
       sheet + "<body scroll='yes' >a"},
      {"comments cut at the paging", CommentListKind::Comments, "<body>a" + paging + "<div>1 2 3</div>",
       sheet + "<body scroll='yes' >a"},
      {"relays keep the paging", CommentListKind::Relays, "<body>a" + paging,
       sheet + "<body scroll='yes' >a" + paging},
      {"paging before the body is gone with the head", CommentListKind::Comments, paging + "<body>a",
       sheet + "<body scroll='yes' >a"},
  };
  for (const auto& c : cases) {
    Text comment = c.comment;
    RewriteCommentPage(comment, c.kind);
    EXPECT_EQ(comment, c.expected) << c.why;
  }
}

// The service's side of one test: the comment and relay lists it holds, and icons for every other URL.
struct CommentLists {
  std::string comments;
  std::string relays;
  // False makes both list URLs answer 404, whatever the other fields hold.
  bool available = true;
  // The status sent with the comment or relay list when it is available.
  int status = 200;
};

class CommentPageRun {
 public:
  // Members are initialized in declaration order whatever their access, so the server, proxy and
  // folder exist before job, view and run. The run is built from job and view by its initializer.
  explicit CommentPageRun(const CommentLists& lists)
      : server_([lists](httplib::Server& routes) {
          routes.Get(".*", [lists](const httplib::Request& request, httplib::Response& response) {
            // The proxied request's target is the full URL, so matching a path piece tells list
            // requests apart from all others.
            const bool comments = request.target.find("/PostCommentMain.plm?") != std::string::npos;
            const bool relays = request.target.find("/PostRelayList.plm?") != std::string::npos;
            if ((comments || relays) && !lists.available) {
              response.status = 404;
            } else if (comments || relays) {
              response.status = lists.status;
              response.set_content(comments ? lists.comments : lists.relays, "text/html");
            } else {
              // Any other URL, such as an avicon, gets a few GIF bytes so that icon downloads
              // succeed.
              response.set_content("GIF89a", "image/gif");
            }
          });
        }),
        proxy_(server_.ProxyUrl()) {
    job.blogId = "quelm";
    // A 1 ms first retry pause keeps the retry cases quick.
    job.settings.firstRetryPause = std::chrono::milliseconds(1);
    job.archiveFolder = folder_.program() + "\\" + Cp949("블로그백업");
    // The empty suffix makes the archive root itself, which must exist before its subfolders.
    for (const char* sub : {"", "\\images", "\\files", "\\avicon", "\\comment"})
      EXPECT_TRUE(CreateFolder(job.archiveFolder + sub));
  }

  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const auto& request : server_.Requests()) targets.push_back(request.target);
    return targets;
  }
  std::filesystem::path CommentFolder() const { return NativePath(job.archiveFolder + "\\comment"); }

 private:
  test::LocalServer server_;
  test::ScopedProxy proxy_;
  test::TempFolder folder_;

 public:
  test::StepsInputs job;
  test::RecordingView view;
  BackupRun run = job.RunWith(view);
};

// folder names the test-data case, page is the page number passed in, and comments is the
// commentCount expected afterwards.
struct GoldenCase {
  const char* folder;
  int page;
  int comments;
};

class CommentPagesGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(CommentPagesGolden, SavedPagesAndHiddenLinksMatchStoredBytes) {
  const GoldenCase& c = GetParam();
  const std::filesystem::path data = test::TestData(std::string("comment_pages/") + c.folder);
  // A case without comment_list.html stands for a list the service does not serve: both list URLs
  // then answer 404.
  const bool available = std::filesystem::exists(data / "comment_list.html");
  CommentPageRun session(
      {test::ReadAll(data / "comment_list.html"), test::ReadAll(data / "relay_list.html"), available});

  Text page = test::ReadAll(data / "page.html");
  const WriteResult written = SaveCommentPages(session.run, page, c.page);

  Text shownPage = page;
  // The temporary archive path is replaced so the stored page does not depend on where the test
  // ran.
  Replace(shownPage, session.job.archiveFolder, "<archive>");
  test::ExpectGolden(data / "expected" / "page.html", shownPage);
  std::set<std::string> saved;
  for (const auto& entry : std::filesystem::directory_iterator(session.CommentFolder())) {
    saved.insert(entry.path().filename().string());
    test::ExpectGolden(data / "expected" / entry.path().filename(), test::ReadAll(entry.path()));
  }
  // Together with the loop above, this requires the saved files to be exactly the stored ones,
  // none missing and none extra. page.html is the post page itself, not a comment page.
  std::set<std::string> expected;
  for (const auto& entry : std::filesystem::directory_iterator(data / "expected"))
    if (entry.path().filename() != "page.html") expected.insert(entry.path().filename().string());
  EXPECT_EQ(saved, expected);
  // Every case also checks the run's comment count and that the writes succeeded.
  EXPECT_EQ(session.run.vars.commentCount, c.comments);
  EXPECT_TRUE(written);
}

INSTANTIATE_TEST_SUITE_P(Lists, CommentPagesGolden,
                         testing::Values(GoldenCase{"comments_and_relays", 2, 3},
                                         GoldenCase{"unavailable_list", 1, 0},
                                         // Hanja and two names: too little Hangul for a browser to guess
                                         // the code page, the one case where the declaration decides.
                                         GoldenCase{"hanja_comments", 1, 2}),
                         [](const testing::TestParamInfo<GoldenCase>& param) { return param.param.folder; });

TEST(SaveCommentPages, ShowsItsStatusBeforeEverySearchAndHandlesARepeatedLinkAgain) {
  CommentPageRun session({"<body><img src=\"http://item.plimo.kr/avicon/a.gif\"></body>", "", true});
  const Text link = "<a onclick=\"sublayer('1','3','223')\">";
  // The search begins past the marker's own length, where every composed page has its head.
  const Text post = "<div class=\"post\">";
  // The link occurs twice, so the scan finds it twice and searches a third time to find nothing
  // more.
  Text page = post + link + link;
  EXPECT_TRUE(SaveCommentPages(session.run, page, 7));

  const std::string searching = "SetStatusText: 7페이지 백업중...(덧글)";
  const std::string icons = "SetStatusText: 7페이지 백업중...(avicon)";
  std::vector<std::string> statuses;
  for (const std::string& call : session.view.Calls())
    if (call == searching || call == icons) statuses.push_back(call);
  // Each search shows the comment status and each fetched list shows the avicon status. Two finds
  // therefore give searching, icons, searching, icons, and then the last, empty search.
  EXPECT_EQ(statuses, (std::vector<std::string>{searching, icons, searching, icons, searching}));
  const std::string list =
      "http://blog.plimo.kr/PostCommentMain.plm?blogId=quelm&fno=3&logNo=223&skinId=&skinType=";
  const std::vector<std::string> targets = session.Targets();
  // The second occurrence fetches the list again rather than reusing the first result.
  EXPECT_EQ(std::count(targets.begin(), targets.end(), list), 2);
  EXPECT_EQ(session.run.vars.commentCount, 1) << "a list the page links twice holds its comment once";
  const Text hidden = "<a href='comment/R13223.html'></a>";
  // Each occurrence appends its own hidden link at the end of the page.
  EXPECT_EQ(page, post + link + link + hidden + hidden);
}

TEST(SaveCommentPages, APageWithoutLinksOnlyShowsItsStatus) {
  CommentPageRun session({"", "", true});
  Text page = "<p>" + Cp949("덧글 없는 글") + "</p>";
  const Text before = page;
  EXPECT_TRUE(SaveCommentPages(session.run, page, 1));
  EXPECT_EQ(page, before);
  // Only the status of the one search is shown; nothing is fetched or written.
  EXPECT_EQ(session.view.Calls(), (std::vector<std::string>{"SetStatusText: 1페이지 백업중...(덧글)"}));
  EXPECT_TRUE(session.Targets().empty());
  EXPECT_TRUE(std::filesystem::is_empty(session.CommentFolder()));
}

TEST(SaveCommentPages, AHostilePostNumberIsSavedInsideTheCommentFolder) {
  CommentPageRun session({"<body>x</body>", "<body>y</body>", true});
  // This file sits where the post number's dots and backslashes would point, and it must stay
  // untouched.
  ASSERT_TRUE(WriteTextFile(session.job.archiveFolder + "\\P1.html", "list page", WriteMode::Create));
  Text page = "<div class=\"post\"><a onclick=\"sublayer('2','0','\\..\\..\\P1')\">";
  EXPECT_TRUE(SaveCommentPages(session.run, page, 1));

  EXPECT_EQ(test::ReadAll(NativePath(session.job.archiveFolder + "\\P1.html")), "list page");
  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(session.CommentFolder()))
    saved.push_back(entry.path());
  // Exactly one page is saved, and the page links to it by the name actually used.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_NE(Find(page, "<a href='comment/" + *ProgramPath(saved[0].filename().string()) + "'></a>"), -1)
      << page;
}

TEST(SaveCommentPages, AHiddenLinkIsNeverTakenForACommentLink) {
  CommentPageRun session({"<body>x</body>", "<body>y</body>", true});
  // The post number carries the marker, and so does the hidden link to its page.
  Text page = "<div class=\"post\"><a onclick=\"sublayer('1','3','x\"onclick=\"sublayer(')\">";
  EXPECT_TRUE(SaveCommentPages(session.run, page, 1));
  EXPECT_EQ(session.Targets().size(), 2u) << "the link and the marker inside it, not the hidden link";
}

TEST(SaveCommentPages, AListThatArrivedEmptyOrBusyIsAskedForAgainAFewTimesButNotARefusal) {
  // In these cases an empty or 503 answer is asked for three times in all, while a 404 and a good
  // list are each asked for once.
  const struct {
    int status;
    const char* body;
    long requests;
  } cases[] = {{200, "", 3}, {503, "busy", 3}, {404, "gone", 1}, {200, "<body>y</body>", 1}};
  for (const auto& c : cases) {
    CommentPageRun session({"", c.body, true, c.status});
    Text page = "<div class=\"post\"><a onclick=\"sublayer('2','3','223')\">";
    EXPECT_TRUE(SaveCommentPages(session.run, page, 1));
    EXPECT_EQ(static_cast<long>(session.Targets().size()), c.requests) << c.status << " " << c.body;
  }
}

// The run's error log, kept in the archive root.
std::string ErrorLogOf(const CommentPageRun& session) {
  return test::ReadAll(NativePath(session.job.archiveFolder + "\\" + Cp949("에러정보.txt")));
}

TEST(SaveCommentPages, AListThatDoesNotArriveWholeIsLoggedCountedAndItsPageSaysSo) {
  const struct {
    const char* why;
    int status;
    std::string body;
    bool stopped;
  } cases[] = {
      {"busy on every try", 503, "<body>busy</body>", false},
      {"refused", 404, "<body>gone</body>", false},
      {"empty on every try", 200, "", false},
      {"past the page bound", 200, "<body>" + std::string(100, 'x') + "</body>", false},
      {"cut short by a stop", 200, "<body>y</body>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CommentPageRun session({"", c.body, true, c.status});
    // A 64-byte bound makes the list of "past the page bound" too large at 113 bytes: 6 for
    // <body>, 100 x's and 7 for </body>.
    session.job.settings.largestPageBytes = 64;
    // The stop is requested before SaveCommentPages runs, so its fetch is cut short.
    if (c.stopped) session.job.stopSource.request_stop();
    Text page = "<div class=\"post\"><a onclick=\"sublayer('2','3','223')\">";
    EXPECT_TRUE(SaveCommentPages(session.run, page, 4));

    // In every case exactly one file counts as missing, and the log line names the URL and the
    // local path it was linked as.
    EXPECT_EQ(session.run.filesMissing, 1);
    const Text path = session.job.archiveFolder + "\\comment\\R23223.html";
    EXPECT_EQ(ErrorLogOf(session),
              "http://blog.plimo.kr/PostRelayList.plm?blogId=quelm&fno=3&logNo=223&skinId=&skinType=" +
                  Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(path) + Cp949("으로 링크되었습니다.") +
                  "\r\n");
    const std::string saved = test::ReadAll(NativePath(path));
    // A placeholder page is saved in the list's place, with a link back to the post's page: P4
    // here, for page 4.
    EXPECT_NE(saved.find(Cp949("엮인글 목록을 서버에서 받지 못해 저장하지 못했습니다.")), std::string::npos) << saved;
    EXPECT_NE(saved.find(Cp949("[<a href='../P4.html' target='_top'>원본글</a>]")), std::string::npos) << saved;
    EXPECT_EQ(saved.find("busy"), std::string::npos) << "not the service's error page";
    EXPECT_EQ(saved.find("gone"), std::string::npos) << "not the service's error page";
    const std::vector<std::string> statuses = session.view.CallsOf("SetStatusText");
    const bool shown =
        std::find(statuses.begin(), statuses.end(),
                  "실패: http://blog.plimo.kr/PostRelayList.plm?blogId=quelm&fno=3&logNo=223&skinId=&skinType=") !=
        statuses.end();
    EXPECT_EQ(shown, !c.stopped) << "after a stop the log keeps it without a word";
    EXPECT_NE(Find(page, "<a href='comment/R23223.html'></a>"), -1);
  }
}

TEST(SaveCommentPages, AListThatCannotBeFetchedKeepsThePageAnEarlierRunSaved) {
  CommentPageRun session({"", "", false});
  // A page from an earlier run stands where the comments list would be saved.
  const Text saved = session.job.archiveFolder + "\\comment\\R13223.html";
  ASSERT_TRUE(WriteTextFile(saved, "earlier comments", WriteMode::Create));
  Text page = "<div class=\"post\"><a onclick=\"sublayer('1','3','223')\"><a onclick=\"sublayer('2','3','223')\">";
  EXPECT_TRUE(SaveCommentPages(session.run, page, 1));
  EXPECT_EQ(test::ReadAll(NativePath(saved)), "earlier comments");
  EXPECT_NE(test::ReadAll(NativePath(session.job.archiveFolder + "\\comment\\R23223.html"))
                .find(Cp949("엮인글 목록을 서버에서 받지 못해")),
            std::string::npos)
      << "a missing one is still written";
  EXPECT_NE(Find(page, "<a href='comment/R13223.html'></a>"), -1);
  EXPECT_EQ(session.run.filesMissing, 2) << "the earlier copy is kept, but this run did not get the list";
  const std::string log = ErrorLogOf(session);
  // One log line for each list that did not arrive.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST(SaveCommentPages, AFileThatCannotBeWrittenFailsTheStepAndTheScanGoesOn) {
  CommentPageRun session({"<body>x</body>", "<body>y</body>", true});
  // Without the comment folder every write fails.
  std::filesystem::remove(session.CommentFolder());
  Text page =
      "<div class=\"post\"><a onclick=\"sublayer('1','3','223')\"><a onclick=\"sublayer('2','3','223')\">";
  const WriteResult written = SaveCommentPages(session.run, page, 1);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().path,
            CommentPageFileOf(session.job.archiveFolder, {CommentListKind::Comments, 3, "223"}).path)
      << "the first page that failed";
  // Both lists are still fetched after the first write has failed.
  EXPECT_EQ(session.Targets().size(), 2u);
}

}  // namespace
}  // namespace plimo
