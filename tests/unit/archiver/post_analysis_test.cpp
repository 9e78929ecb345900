/*
 * Exercises the parsing of one backup list page into post entries and the tracking of the newest
 * and oldest post dates. Post() builds list-page markup in UTF-8 and converts it to code page 949,
 * the form the parser reads. Analysis pairs a recording view with a BackupRun, so each test can
 * read both the parsed posts and the calls made to the view. AnalyseListPage may be called several
 * times on one run; category names and keys build up across calls, while anchors restart on each
 * page. CollectPostDates takes a RunVariables that builds up over every page passed to it.
 */
#include "archiver/post_analysis.hpp"

#include <gtest/gtest.h>

#include "platform/codepage.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"

namespace plimo {
namespace {

// One post as the service's list page shows it.
Text Post(const std::string& titleUtf8, const std::string& blogId, const std::string& key,
          const std::string& categoryUtf8, const std::string& date = "2008/03/15 21:07") {
  // Each post carries four markers in this order: title span, date paragraph, a blogNev link
  // holding the blog ID and category key, and the category span inside that link. The dereference
  // assumes the UTF-8 text converts to code page 949.
  return *Utf8ToCp949("<div><span class=\"pcol1 itemSubjectBoldfont\">" + titleUtf8 +
                      "</span>\r\n<p class=\"date fil5 pcol2\">" + date +
                      "</p>\r\n<a href=\"javascript:parent.blogNev('/post/postList.jsp','" + blogId + "','" +
                      key + "');\"><span class=\"ct\">" + categoryUtf8 + "</span></a></div>\r\n");
}

// Bundles the inputs, a view that records each call by name, and the run built from them, so one
// object holds everything a test checks.
struct Analysis {
  test::StepsInputs job;
  test::RecordingView view;
  BackupRun run = job.RunWith(view);

  explicit Analysis(const char* blogId = "myblog") { job.blogId = blogId; }

  // Category names are stored in code page 949; converting back lets tests compare them with UTF-8
  // literals.
  std::vector<std::string> CategoryNames() const {
    std::vector<std::string> names;
    for (const Text& name : run.posts.categoryNames) names.push_back(*Cp949ToUtf8(name));
    return names;
  }
};

TEST(AnalyseListPage, ThreePostsInTwoCategories) {
  Analysis a;
  const Text page = Post("하나", "myblog", "12", "일기") + Post("둘", "myblog", "12", "일기") +
                    Post("셋", "myblog", "7", "여행");
  // Titles come back each followed by "/", and the status text names the page number passed in.
  EXPECT_EQ(AnalyseListPage(a.run, page, 3), Cp949("하나/둘/셋/"));
  EXPECT_EQ(a.view.CallsOf("SetStatusText"), std::vector<std::string>{"3페이지 분석중...(avicon)"});
  EXPECT_EQ(a.run.vars.postsFound, 3);
  // Keys are kept once each, in the order first met: "12", "12", "7" gives {"12", "7"}.
  EXPECT_EQ(a.run.posts.categoryKeys, (std::vector<Text>{"12", "7"}));
  EXPECT_EQ(a.CategoryNames(), (std::vector<std::string>{"일기", "여행"}));
  ASSERT_EQ(a.run.posts.entries.size(), 3u);
  const struct {
    const char *title, *category;
    int key;
  } expected[] = {{"하나", "일기", 12}, {"둘", "일기", 12}, {"셋", "여행", 7}};
  for (int i = 0; i < 3; ++i) {
    const PostEntry& post = *a.run.posts.entries[static_cast<size_t>(i)];
    EXPECT_EQ(post.title, Cp949(expected[i].title));
    EXPECT_EQ(post.category, Cp949(expected[i].category));
    EXPECT_EQ(post.categoryKey, expected[i].key);
    EXPECT_EQ(post.page, 3);
    // Anchors number the posts on this page from 1, so the third post gets 3.
    EXPECT_EQ(post.anchor, i + 1);
  }
}

// Key 12 is first met as "old"; meeting it again as "renamed" leaves the category list unchanged,
// while the post itself still records the name printed beside it.
TEST(AnalyseListPage, ACategoryKeepsTheNameItWasFirstMetUnder) {
  Analysis a;
  AnalyseListPage(a.run, Post("A", "myblog", "12", "old"), 1);
  AnalyseListPage(a.run, Post("B", "myblog", "12", "renamed") + Post("C", "myblog", "3", "other"), 2);
  EXPECT_EQ(a.CategoryNames(), (std::vector<std::string>{"old", "other"}));
  ASSERT_EQ(a.run.posts.entries.size(), 3u);
  EXPECT_EQ(a.run.posts.entries[1]->category, "renamed");
  EXPECT_EQ(a.run.posts.entries[1]->anchor, 1) << "anchors count per page";
  EXPECT_EQ(a.run.posts.entries[2]->anchor, 2);
}

// Each case is a page that goes wrong at its first post; the title marker after it must not be reached.
TEST(AnalyseListPage, AMissingMarkerEndsThePageAtThatPost) {
  // These strings repeat the markers Post() writes, so each case can stop the markup right before
  // a chosen marker.
  const Text title = "<span class=\"pcol1 itemSubjectBoldfont\">";
  const Text keyStart = "<a href=\"javascript:parent.blogNev('/post/postList.jsp','myblog','";
  const Text unreached = title + "B</span>";
  const struct {
    const char* what;
    Text page;
    Text titles;
    size_t entries;
    std::vector<Text> categoryNames;
  } cases[] = {
      {"blog ID in another letter case",
       Post("A", "MyBlog", "1", "c") + Post("B", "MyBlog", "1", "c"),
       "A/",
       0,
       {}},
      {"title without its end", title + "A", "", 0, {}},
      {"no category link", title + "A</span>" + unreached, "A/", 0, {}},
      {"category key without its end", title + "A</span>" + keyStart + "1\"></a>" + unreached, "A/", 0, {}},
      {"no category name", title + "A</span>" + keyStart + "1');\"></a>" + unreached, "A/", 0, {}},
      {"category name without its end",
       title + "A</span>" + keyStart + "1');\"><span class=\"ct\">c" + unreached,
       "A/",
       1,
       {""}},
  };
  for (const auto& c : cases) {
    Analysis a;
    EXPECT_EQ(AnalyseListPage(a.run, c.page, 1), c.titles) << c.what;
    // In every case the post is counted once its title marker is found, even when nothing else
    // about it can be read.
    EXPECT_EQ(a.run.vars.postsFound, 1) << c.what;
    EXPECT_EQ(a.run.posts.entries.size(), c.entries) << c.what;
    // The last case shows that a category name with no closing marker still yields an entry, under
    // an empty name.
    EXPECT_EQ(a.run.posts.categoryNames, c.categoryNames) << c.what;
  }
}

// The percent is posts found after this post over the total, times 100, truncated: 9 + 1 = 10 of
// 40 gives 25; 2 of 3 gives 66; 4 of 3 gives 133, with no cap at 100. With a total of 0 the
// percent is 0, and the caption gives the count found, 4 + 1 = 5, instead of a percent.
TEST(AnalyseListPage, EveryPostMovesTheOverallProgress) {
  const struct {
    int total, foundBefore;
    std::vector<std::string> percents, captions;
  } cases[] = {
      {40, 9, {"25"}, {"25% 완료"}},
      {3, 1, {"66"}, {"66% 완료"}},
      {3, 3, {"133"}, {"133% 완료"}},
      {0, 4, {"0"}, {"5개 포스트 확인"}},
  };
  for (const auto& c : cases) {
    Analysis a;
    a.run.vars.postTotal = c.total;
    a.run.vars.postsFound = c.foundBefore;
    AnalyseListPage(a.run, Post("A", "myblog", "1", "c"), 2);
    EXPECT_EQ(a.view.CallsOf("SetOverallPercent"), c.percents) << c.total;
    EXPECT_EQ(a.view.CallsOf("SetCaptionText"), c.captions) << c.total;
  }
}

// One report per post, not per page: with a total of 4, two posts give 1/4 = 25 and then 2/4 = 50.
TEST(AnalyseListPage, ReportsForEveryPostInOrder) {
  Analysis a;
  a.run.vars.postTotal = 4;
  AnalyseListPage(a.run, Post("A", "myblog", "1", "c") + Post("B", "myblog", "1", "c"), 1);
  EXPECT_EQ(a.view.CallsOf("SetOverallPercent"), (std::vector<std::string>{"25", "50"}));
  EXPECT_EQ(a.view.CallsOf("SetCaptionText"), (std::vector<std::string>{"25% 완료", "50% 완료"}));
}

// Dates are kept only if they name a real minute: month 13, year 0000, February 30 and the partial
// "2008/03" are all ignored. A date with seconds inside the same minute leaves both results in the
// minute form. When no date is real, both stay empty.
TEST(CollectPostDates, KeepsTheNewestAndOldestRealDateWhateverTheOrderOfTheList) {
  using Pages = std::vector<std::vector<const char*>>;
  const struct {
    const char* order;
    Pages pages;
    const char* newest;
    const char* oldest;
  } cases[] = {
      {"newest first",
       {{"2009/01/02 03:04", "2008/12/31 23:59"}, {"2008/11/01 00:00", "2008/10/09 08:07"}},
       "2009/01/02 03:04",
       "2008/10/09 08:07"},
      {"oldest first",
       {{"2008/10/09 08:07", "2008/11/01 00:00"}, {"2008/12/31 23:59", "2009/01/02 03:04"}},
       "2009/01/02 03:04",
       "2008/10/09 08:07"},
      {"a notice kept at the top of every page",
       {{"2007/01/01 00:00", "2009/01/02 03:04", "2008/12/31 23:59"}, {"2007/01/01 00:00", "2008/10/09 08:07"}},
       "2009/01/02 03:04",
       "2007/01/01 00:00"},
      {"within one minute", {{"2008/03/15 21:07", "2008/03/15 21:07:59"}}, "2008/03/15 21:07", "2008/03/15 21:07"},
      {"a last page without dates", {{"2008/03/15 21:07"}, {}}, "2008/03/15 21:07", "2008/03/15 21:07"},
      {"dates that are none, among real ones",
       {{"2099/13/01 00:00", "2008/03/15 21:07", "0000/01/01 00:00"}, {"2008/02/30 10:00", "2008/03"}},
       "2008/03/15 21:07",
       "2008/03/15 21:07"},
      {"no real date at all", {{"yesterday", "2008/02/30 10:00"}}, "", ""},
  };
  for (const auto& c : cases) {
    RunVariables vars;
    // The same vars goes through every page, so the newest and oldest dates build up over all of
    // them; an empty page leaves them as they were.
    for (const std::vector<const char*>& dates : c.pages) {
      Text page;
      for (const char* date : dates) page += Post("t", "b", "1", "c", date);
      CollectPostDates(vars, page);
    }
    EXPECT_EQ(vars.newestDate, c.newest) << c.order;
    EXPECT_EQ(vars.oldestDate, c.oldest) << c.order;
  }
}

}  // namespace
}  // namespace plimo
