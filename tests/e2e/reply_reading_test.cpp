// A reply is read once, and that reading is what is followed: a redirect whose status line or
// Location two readers could take differently is refused, for pages and media alike, and no request
// goes where the reply pointed.
#include <gtest/gtest.h>

#include <stop_token>

#include "net/fetch_page.hpp"
#include "net/file_transfer.hpp"
#include "net/run_settings.hpp"
#include "net/service.hpp"
#include "sim/simulator.hpp"
#include "support/golden_file.hpp"
#include "support/local_server.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// A Location off the service; ExpectNothingAskedOutside fails if any logged request names its
// host.
constexpr const char* kOutside = "http://127.0.0.1:9/router/reboot";

class ReplyReading : public ::testing::Test {
 protected:
  void SetUp() override {
    // Logging in during SetUp gives each test a session that is already signed in; keepAlive lets
    // the simulator keep connections open, which the plain-redirect test checks through
    // request.connection.
    sim_.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, {.listPages = 2, .postsPerPage = 2}});
    sim_.SetNetwork({.keepAlive = true});
    // The proxy is optional because it can only be built from what Start returns, after the blog
    // and network have been set.
    proxy_.emplace(sim_.Start());
    ASSERT_TRUE(FetchPage(session_, LoginUrl("blogger", "secret", std::nullopt), settings_));
  }

  // Each download is written to a new numbered file in the temp folder (1, 2, ...), so folder_ /
  // downloads_ is always the latest one; the progress callbacks do nothing.
  TransferEnd Download(const std::string& url) {
    const TransferProgress quiet{[] {}, [] {}, [](int) {}};
    return TransferFile(session_, url, folder_.program() + "\\" + std::to_string(++downloads_), settings_,
                        stop_.get_token(), quiet);
  }

  void ExpectNothingAskedOutside() {
    for (const sim::LoggedRequest& request : sim_.Requests())
      EXPECT_EQ(request.url.find("127.0.0.1"), std::string::npos) << request.url;
  }

  sim::Simulator sim_;
  std::optional<test::ScopedProxy> proxy_;
  test::TempFolder folder_;
  InternetSession session_;
  RunSettings settings_;
  std::stop_source stop_;
  int downloads_ = 0;
};

TEST_F(ReplyReading, AnAmbiguousRedirectIsRefusedWhereverItLeads) {
  const std::string page = ListPageUrl("blogger", 2);
  const std::string image = sim_.Pages("blogger")[0][0].imageUrls[0];
  // A Location on the blog host itself, to show that the refusal does not hang on where the
  // redirect leads.
  const std::string permitted = "http://" + std::string(BLOG_HOST) + "/_moved/PostList.plm?blogId=blogger";
  const struct {
    const char* name;
    sim::FaultKind kind;
    std::string location;
  } cases[] = {
      {"tab in the status line, outside", sim::FaultKind::TabInStatusLine, kOutside},
      {"tab in the status line, permitted", sim::FaultKind::TabInStatusLine, permitted},
      {"two Location headers, the first outside", sim::FaultKind::TwoLocations, kOutside},
      {"two Location headers, both permitted", sim::FaultKind::TwoLocations, permitted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log makes the count of four cover only this case.
    sim_.ClearRequests();
    sim_.AddFault({.urlPart = "currentPage=2", .kind = c.kind, .location = c.location});
    const auto refused = FetchPage(session_, page, settings_);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().failure, FetchFailure::None);
    sim_.AddFault({.urlPart = image, .kind = c.kind, .location = c.location});
    EXPECT_EQ(Download(image), TransferEnd::NoStatus);
    // The connection the refused reply came on is not used again, and the next requests succeed.
    const auto next = FetchPage(session_, page, settings_);
    EXPECT_TRUE(next && !next->text.empty());
    EXPECT_EQ(Download(image), TransferEnd::Complete);
    // Four requests, namely the refused page, the refused image and the two that followed, show
    // that neither refused redirect was followed.
    EXPECT_EQ(sim_.Requests().size(), 4u);
    ExpectNothingAskedOutside();
  }
}

TEST_F(ReplyReading, APlainRedirectOnTheServiceIsFollowedOnTheKeptConnection) {
  const std::string page = ListPageUrl("blogger", 2);
  const std::string image = sim_.Pages("blogger")[0][0].imageUrls[0];
  sim_.ClearRequests();
  sim_.AddFault({.urlPart = "currentPage=2", .kind = sim::FaultKind::Redirect});
  sim_.AddFault({.urlPart = image, .kind = sim::FaultKind::Redirect});
  const auto followed = FetchPage(session_, page, settings_);
  ASSERT_TRUE(followed);
  // The followed text equals the target's body once its line ends are normalised, and the status
  // is the final 200, not the redirect's.
  EXPECT_EQ(followed->text, NormaliseLineEnds(sim_.Body(page)));
  EXPECT_EQ(followed->reply.status, 200);
  EXPECT_EQ(Download(image), TransferEnd::Complete);
  EXPECT_EQ(test::ReadAll(folder_.native() / std::to_string(downloads_)), sim_.Body(image));
  const std::vector<sim::LoggedRequest> requests = sim_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  // The redirects and their follow-ups all came on the first request's connection, so following a
  // plain redirect does not drop the kept connection.
  for (const sim::LoggedRequest& request : requests) EXPECT_EQ(request.connection, requests[0].connection);
}

TEST_F(ReplyReading, RedirectsEndAfterTwentyHops) {
  // With times -1 and the page's own URL as Location, every request for the page in this test
  // redirects to itself.
  sim_.AddFault({.urlPart = "currentPage=2",
                 .kind = sim::FaultKind::RedirectTo,
                 .times = -1,
                 .location = ListPageUrl("blogger", 2)});
  const auto looped = FetchPage(session_, ListPageUrl("blogger", 2), settings_);
  ASSERT_FALSE(looped);
  EXPECT_NE(looped.error().failure, FetchFailure::None);
  // The first request plus twenty-one more are logged before FetchPage stops with a failure
  // instead of looping.
  EXPECT_EQ(sim_.Requests().size(), 1u + 21u);
}

}  // namespace
}  // namespace plimo
