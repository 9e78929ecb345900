/*
 * Tests the steps that begin and end the archive's index page. StartIndexPage asks for the blog's
 * home page through a local server behind a proxy, takes the title that sits between the opening
 * title tag and the site suffix into run.vars.blogTitle, and writes the header of index.html.
 * CloseIndexPage appends the statistics block, writes a page after the last list page that leads
 * back to index.html, and sets the final status text. The fixture builds one run from job and a
 * recording view, and each test serves the home page it needs before the start step.
 */
#include "job/index_steps.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/local_server.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// The text between the opening tag and the exact suffix, with its spaces, becomes the title.
const char* const kTitledHomePage =
    "<html><head>\n<title> 나의 블로그 :: Plimo  블로그</title>\n</head></html>";

// Binary mode, so CR LF pairs come back exactly as they were written.
Text ReadBytes(const Text& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  return Text(std::istreambuf_iterator<char>(in), {});
}

class IndexPage : public ::testing::Test {
 protected:
  IndexPage() {
    // The blog id makes up the home page URL checked in the first test.
    job.blogId = "quelm";
    job.archiveFolder = folder.program();
  }

  // Serves homePage (code page 949) for every request while the test lasts.
  void ServeHomePage(const Text& homePage) {
    // emplace replaces any earlier server and proxy, so one test can serve several home pages in
    // turn; the lambdas copy homePage, so it outlives the call.
    server.emplace([homePage](httplib::Server& routes) {
      routes.Get(".*", [homePage](const httplib::Request&, httplib::Response& response) {
        response.set_content(homePage, "text/html");
      });
    });
    proxy.emplace(server->ProxyUrl());
  }

  Text IndexPath() const { return job.archiveFolder + "\\index.html"; }

  test::TempFolder folder;
  test::StepsInputs job;
  test::RecordingView view;
  // Declared after job and view, so both exist when the run is built; tests that change
  // job.archiveFolder later expect the run to follow that change.
  BackupRun run = job.RunWith(view);
  // Left empty in tests that fetch nothing, so they start no server.
  std::optional<test::LocalServer> server;
  std::optional<test::ScopedProxy> proxy;
};

TEST_F(IndexPage, HeaderAsksForTheHomePageAndLinksItsTitleToTheFirstPage) {
  ServeHomePage(Cp949(kTitledHomePage));
  EXPECT_TRUE(StartIndexPage(run));
  ASSERT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(server->Requests()[0].target, "http://blog.plimo.kr/quelm.do");
  EXPECT_EQ(run.vars.blogTitle, Cp949(" 나의 블로그 "));

  Text index = ReadBytes(IndexPath());
  const Text firstLine =
      "<LINK REL=\"StyleSheet\" HREF=\"paper.css\" type=\"text/css\"><meta http-equiv=\"Content-Language\" "
      "content=\"ko\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>a:link, "
      "a:visited {color:#0033CC; text-decoration:underline} table {max-width:100%}</style><meta "
      "http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">\r\n";
  ASSERT_TRUE(index.starts_with(firstLine));
  EXPECT_TRUE(index.ends_with(Cp949(" 나의 블로그 ") + "</a></td></tr></table></center>\r\n</div>"));
  // The header block as it stands before the line ends are widened: 319 bytes, from the first line to
  // the title.
  Replace(index, "\r\n", "\n");
  // Replace narrowed the first line's CR LF to one byte, so its LF now ends one byte earlier; the
  // title starts 319 bytes after that.
  const int blockStart = static_cast<int>(firstLine.size()) - 1;
  EXPECT_EQ(Find(index, Cp949(" 나의 블로그 "), blockStart) - blockStart, 319);
  EXPECT_TRUE(
      Mid(index, blockStart)
          .ends_with(Cp949("<a href='P1.html'> 나의 블로그 </a></td></tr></table></center>\n</div>")));
}

TEST_F(IndexPage, WithoutBothTitleMarkersNoHeaderIsWritten) {
  // The home pages lack one marker each: none at all, a single space in the suffix, no opening
  // tag, no suffix, and tags in capitals.
  const char* const homePages[] = {
      "",
      "<title>나의 블로그 :: Plimo 블로그</title>",
      "나의 블로그 :: Plimo  블로그</title>",
      "<title>나의 블로그</title>",
      "<TITLE>나의 블로그 :: Plimo  블로그</TITLE>",
  };
  for (const char* homePage : homePages) {
    ServeHomePage(Cp949(homePage));
    // A file from an earlier run must survive unchanged while the step still succeeds.
    ASSERT_TRUE(WriteTextFile(IndexPath(), "earlier run", WriteMode::Create));
    EXPECT_TRUE(StartIndexPage(run));
    EXPECT_TRUE(run.vars.blogTitle.empty()) << homePage;
    EXPECT_EQ(ReadBytes(IndexPath()), "earlier run") << homePage;
  }
}

// After a full start and close, a home page without a title makes the step take the title back
// from the existing header and cut the file back to that header.
TEST_F(IndexPage, WithoutATitleAnEarlierHeaderKeepsItsTitleAndLosesItsStatistics) {
  ServeHomePage(Cp949("<title> 나의 블로그 :: Plimo  블로그</title>"));
  EXPECT_TRUE(StartIndexPage(run));
  const Text header = ReadBytes(IndexPath());
  run.vars.newestDate = "2007-03-10 15:20";
  run.vars.oldestDate = "2006-12-31 23:50";
  run.vars.postTotal = 4;
  EXPECT_TRUE(CloseIndexPage(run));
  ASSERT_GT(ReadBytes(IndexPath()).size(), header.size());

  ServeHomePage("");
  run.vars.blogTitle.clear();
  EXPECT_TRUE(StartIndexPage(run));
  EXPECT_EQ(ReadBytes(IndexPath()), header) << "the earlier statistics go, so the run appends the only block";
  EXPECT_EQ(run.vars.blogTitle, Cp949(" 나의 블로그 "));
}

TEST_F(IndexPage, FinalStatusShowsTheArchiveAsAPathOfThisSystemWithoutDoubledSeparators) {
  // A doubled separator and a Korean folder name; the status must show the native path with single
  // separators.
  const Text archive = folder.program() + "\\\\" + Cp949("블로그백업");
  ASSERT_TRUE(CreateFolder(archive));
  job.archiveFolder = archive;
  EXPECT_TRUE(CloseIndexPage(run));
  const std::string shown = "백업완료 (" + (folder.native() / "블로그백업").string() + ")";
  EXPECT_EQ(view.CallsOf("SetStatusText"), std::vector<std::string>{shown});
}

TEST_F(IndexPage, PageAfterTheLastLeadsToTheEntryPage) {
  const struct {
    int32_t endPage;
    const char* file;
  } cases[] = {{4, "P4.html"}, {2, "P2.html"}};
  for (const auto& c : cases) {
    // listPage is the page after the last one saved; the same run is closed twice, once for each
    // case.
    run.vars.listPage = c.endPage;
    EXPECT_TRUE(CloseIndexPage(run));
    EXPECT_EQ(ReadBytes(folder.program() + "\\" + c.file), "<script>location.href='index.html';</script>")
        << c.file;
  }
}

TEST_F(IndexPage, BlogWithoutSavedPagesGetsNoPageThatLeadsToItself) {
  // With listPage 1 no page was saved, so no redirect page is written, yet index.html still is.
  run.vars.listPage = 1;
  EXPECT_TRUE(CloseIndexPage(run));
  EXPECT_FALSE(FileExists(folder.program() + "\\P1.html"));
  EXPECT_TRUE(FileExists(IndexPath()));
}

TEST_F(IndexPage, StatisticsFollowTheHeaderOrStandAlone) {
  // As the cases below bear out, the second value is the post total, the third the posts found,
  // the fourth the comment count, and the last two the newest and oldest dates.
  run.vars = {4, 120, 118, 10, "", "2007-03-10 15:20", "2006-12-31 23:50"};
  EXPECT_TRUE(CloseIndexPage(run));
  const Text alone = ReadBytes(IndexPath());
  EXPECT_TRUE(alone.starts_with("\r\n<div align='center'>"))
      << "a missing index page holds only the statistics";

  ServeHomePage(Cp949(kTitledHomePage));
  EXPECT_TRUE(StartIndexPage(run));
  const Text header = ReadBytes(IndexPath());
  EXPECT_TRUE(CloseIndexPage(run));
  // The block appended after a header equals the stand-alone block byte for byte.
  EXPECT_EQ(ReadBytes(IndexPath()), header + alone);
}

TEST_F(IndexPage, PostsFoundStandInForACountThatCouldNotBeRead) {
  // The post total is 0, so the 6 posts found are used: 6 posts over 2 days gives 3.0, and 3
  // comments over 6 posts gives 0.5; the "\r\n" comes from the widened line ends of the file.
  run.vars = {4, 0, 6, 3, "", "2007-03-10 15:20", "2007-03-08 15:20"};
  EXPECT_TRUE(CloseIndexPage(run));
  const std::string index = Cp949ToUtf8Lossy(ReadBytes(IndexPath()));
  EXPECT_NE(index.find("전체 6개, 하루평균 \r\n3.0개의"), std::string::npos);
  EXPECT_NE(index.find("포스트당 0.5개의"), std::string::npos);
}

TEST_F(IndexPage, FilesThatCannotBeWrittenAreReported) {
  // The folder does not exist, so every write fails.
  job.archiveFolder = folder.program() + "\\missing";
  ServeHomePage(Cp949(kTitledHomePage));
  const WriteResult header = StartIndexPage(run);
  ASSERT_FALSE(header);
  EXPECT_EQ(header.error().path, job.archiveFolder + "\\index.html");
  // A failed header write still leaves the title in the run's variables.
  EXPECT_EQ(run.vars.blogTitle, Cp949(" 나의 블로그 ")) << "the help project still gets the title";

  run.vars.listPage = 3;
  const WriteResult end = CloseIndexPage(run);
  ASSERT_FALSE(end);
  EXPECT_EQ(end.error().path, job.archiveFolder + "\\P3.html") << "the first file that failed";
  // The status is still set although the close step failed.
  EXPECT_FALSE(view.CallsOf("SetStatusText").empty());
}

}  // namespace
}  // namespace plimo
