// The comment pages and media of one list page against the simulated service: the steps of a run
// from the composed page to the page ready to be finished.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "archiver/comment_pages.hpp"
#include "archiver/list_page.hpp"
#include "archiver/media.hpp"
#include "blog/media_origins.hpp"
#include "net/fetch_page.hpp"
#include "net/service.hpp"
#include "platform/files.hpp"
#include "sim/simulator.hpp"
#include "support/golden_file.hpp"
#include "support/local_server.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

Text BlogUrl(const std::string& pathAndQuery) {
  return "http://" + Text(BLOG_HOST) + pathAndQuery;
}

TEST(ListPageMedia, EveryCommentAndRelayListIsSavedAndEveryMediumIsLocal) {
  sim::Simulator simulator;
  simulator.AddBlog({"quelm", "secret", "", sim::BlogKind::Normal, {1, 3, 2, 2, 1, 3, 1, 7}});
  // The proxy lives until the end of the test, so every fetch below goes to the simulator started
  // here.
  test::ScopedProxy proxy(simulator.Start());

  test::TempFolder folder;
  test::StepsInputs job;
  job.blogId = "quelm";
  job.archiveFolder = folder.program();
  // The comment lists and the local media are written into these subfolders, so they must exist
  // before the steps run; ASSERT ends the test if any one cannot be made.
  for (const char* sub : {"\\images", "\\files", "\\avicon", "\\comment"})
    ASSERT_TRUE(CreateFolder(job.archiveFolder + sub));
  // A 1 ms pause after each download keeps the many media fetches of one page quick.
  job.settings.pauseAfterDownload = std::chrono::milliseconds(1);
  test::RecordingView view;
  BackupRun run = job.RunWith(view);

  // The login goes on the same session that then fetches the list page and that the steps use for
  // the media.
  ASSERT_TRUE(FetchPage(job.session, "http://" + Text(LOGIN_HOST) + "/pidlogin.login?id=quelm&pw=secret",
                        job.settings));
  const auto listPage = FetchPage(
      job.session, BlogUrl("/PostList.plm?blogId=quelm&currentPage=1&categoryNo=0&viewdate="), job.settings);
  ASSERT_TRUE(listPage);
  // Both steps change `page`: the checks below search it for the hidden links to the saved lists
  // and make sure no remote image or attachment URL is left in it.
  Text page = ComposeListPage(listPage->text, 1);
  EXPECT_TRUE(SaveCommentPages(run, page, 1));
  LocalisePageFiles(run, page, 1);

  const auto pages = simulator.Pages("quelm");
  int comments = 0;
  size_t afterASpace = 0;
  // Page 0 of the simulator's model is the list page fetched above as currentPage=1.
  for (const sim::PostModel& post : pages.at(0)) {
    std::string lists;
    for (int kind : {1, 2}) {
      // Each post has two lists, kind 1 and kind 2; with listNumber 3 and logNo "123", kind 1 is
      // saved as R13123.html.
      const Text name = Format(Text("R%d%d%s.html"), kind, post.listNumber, post.logNo);
      const Text path = job.archiveFolder + "\\comment\\" + name;
      EXPECT_TRUE(FileExists(path)) << path;
      EXPECT_NE(Find(page, "<a href='comment/" + name + "'></a>"), -1) << "hidden link to " << path;
      lists += test::ReadAll(NativePath(path));
    }
    // A saved list keeps no remote avicon or emoticon address; each one must point to a local
    // file, which the loops below find on disk.
    EXPECT_EQ(lists.find(AVICON_PREFIX), std::string::npos) << post.logNo;
    EXPECT_EQ(lists.find(EMOTICON_PREFIX), std::string::npos) << post.logNo;
    for (const std::string& url : post.aviconUrls)
      EXPECT_TRUE(FileExists(TargetOf(job.archiveFolder, LocalMediaName(url, MediaKind::Avicon)).path))
          << url;
    for (const auto* emoticons : {&post.emoticonUrls, &post.looseEmoticonUrls})
      for (const std::string& url : *emoticons)
        EXPECT_TRUE(FileExists(TargetOf(job.archiveFolder, LocalMediaName(url, MediaKind::Emoticon)).path))
            << url;
    // Emoticons after a space are counted so that the check after the loop can prove this case was
    // met at least once.
    afterASpace += post.looseEmoticonUrls.size();
    // One avicon heads each comment and relay.
    comments += static_cast<int>(post.aviconUrls.size());

    // Post images and attachments must be gone from the page and be on disk under the name
    // LocalMediaName gives for their kind.
    for (const std::string& url : post.imageUrls) {
      EXPECT_EQ(Find(page, url), -1) << url;
      EXPECT_TRUE(FileExists(TargetOf(job.archiveFolder, LocalMediaName(url, MediaKind::PostImage)).path))
          << url;
    }
    for (const std::string& url : post.attachmentUrls) {
      EXPECT_EQ(Find(page, url), -1) << url;
      EXPECT_TRUE(FileExists(TargetOf(job.archiveFolder, LocalMediaName(url, MediaKind::Attachment)).path))
          << url;
    }
  }
  EXPECT_GT(afterASpace, 0u) << "the page shows emoticons that stand after a space, not a tab";
  // The run's count must equal the avicons summed over every post on the page.
  EXPECT_EQ(run.vars.commentCount, comments);
}

}  // namespace
}  // namespace plimo
