/*
 * Tests FetchPage, which fetches through an InternetSession over a proxy pointed at a local
 * server, so every request, whatever its host, reaches the local routes with the whole URL as its
 * target. A fetch gives an Expected of the page or a FetchReply with status, failure kind and
 * retry-after, and ReplyOf reads the reply from either. The tests cover line-end handling, refused
 * and broken fetches, size and time bounds, stopping, which redirects are followed, error bodies,
 * the user agent, and cookies shared across threads and with DownloadFile.
 */
#include "net/fetch_page.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stop_token>
#include <thread>

#include "archiver/download_file.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/local_server.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using test::LocalServer;
using test::ScopedProxy;

using Fetched = Expected<FetchedPage, FetchReply>;

// The page's text, or a mark no page can have, so that one comparison tells both apart.
Text TextOf(const Fetched& fetched) {
  return fetched ? fetched->text : Text("(no page)");
}

struct LineEndCase {
  const char* name;
  std::string body;
  Text expected;
};

// Each line, the last included, ends in CR LF and every CR is dropped wherever it stands: "a\rb\n"
// gives "ab\r\n", a body of one CR gives nothing, and an empty body stays empty.
TEST(FetchPage, EndsEveryLineWithCrLfAndDropsEveryCr) {
  const LineEndCase cases[] = {
      {"CR LF inside, none at the end", "a\r\nb", "a\r\nb\r\n"},
      {"two bare LFs", "\n\n", "\r\n\r\n"},
      {"empty body", "", ""},
      {"lone CR inside a line", "a\rb\n", "ab\r\n"},
      {"only a CR", "\r", ""},
      {"empty line kept", "a\n\nb\r\n", "a\r\n\r\nb\r\n"},
      {"two-byte characters untouched", Cp949("한글\n줄"), Cp949("한글\r\n줄\r\n")},
  };
  std::map<std::string, std::string> bodies;
  // bodies.size() is read before the new key is inserted, so the keys run from 0 in case order,
  // the same numbers index gives below.
  for (const LineEndCase& c : cases) bodies["http://blog.plimo.kr/" + std::to_string(bodies.size())] = c.body;
  LocalServer server([&](httplib::Server& routes) {
    routes.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
      // at() fails on any target not in the map.
      response.set_content(bodies.at(request.target), "text/html");
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  InternetSession session;
  int index = 0;
  for (const LineEndCase& c : cases) {
    const Text url = "http://blog.plimo.kr/" + std::to_string(index++);
    EXPECT_EQ(TextOf(FetchPage(session, url, RunSettings())), c.expected) << c.name;
  }
}

TEST(FetchPage, FailsWhenNoPageCanBeHad) {
  LocalServer server([](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request&, httplib::Response& response) {
      // Promises 3,000 bytes and breaks off after 1,000.
      response.set_content_provider(3000, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
        const std::string piece(1000, 'x');
        sink.write(piece.data(), piece.size());
        return false;
      });
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  InternetSession session;
  EXPECT_FALSE(FetchPage(session, "blog.plimo.kr/MyBlog.plm", RunSettings())) << "no scheme";
  EXPECT_FALSE(FetchPage(session, "ftp://blog.plimo.kr/x", RunSettings())) << "not the web";
  // A URL without a scheme or with an ftp scheme fails before any request is sent.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(FetchPage(session, "http://blog.plimo.kr/broken", RunSettings())) << "body broke off";
  EXPECT_EQ(server.Requests().size(), 1u);
  {
    // A proxy that refuses connections gives status 0 and NoConnection.
    ScopedProxy refused(test::UnusedProxyUrl());
    const Fetched refusedPage = FetchPage(session, "http://blog.plimo.kr/", RunSettings());
    ASSERT_FALSE(refusedPage) << "refused";
    EXPECT_EQ(refusedPage.error().status, 0);
    EXPECT_EQ(refusedPage.error().failure, FetchFailure::NoConnection);
  }
}

TEST(FetchPage, EndsPagesPastTheirBoundsAsNoPage) {
  LocalServer server([](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
      if (request.target.ends_with("/fits")) return response.set_content(std::string(1000, 'x'), "text/plain");
      if (request.target.ends_with("/large")) return response.set_content(std::string(1001, 'x'), "text/plain");
      // Two bytes every 100 ms for ever: never a stall, never an end.
      response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return sink.write("xx", 2);
      });
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  InternetSession session;
  RunSettings settings;
  // With a bound of 1,000 bytes, a 1,000-byte body fits and its text is 1,002 bytes once CR LF is
  // added, so the bound holds on the body received and not on the text.
  settings.largestPageBytes = 1000;
  settings.pageDeadline = std::chrono::milliseconds(600);
  EXPECT_EQ(TextOf(FetchPage(session, "http://blog.plimo.kr/fits", settings)).size(), 1002u);
  const Fetched large = FetchPage(session, "http://blog.plimo.kr/large", settings);
  ASSERT_FALSE(large) << "one byte past the bound";
  EXPECT_EQ(large.error().failure, FetchFailure::TooLarge);
  auto started = std::chrono::steady_clock::now();
  const Fetched trickle = FetchPage(session, "http://blog.plimo.kr/trickle", settings);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "the deadline ends a trickle";
  ASSERT_FALSE(trickle);
  // The trickle sends only about a dozen bytes before 600 ms pass, so its failure is BrokenOff
  // rather than TooLarge.
  EXPECT_EQ(trickle.error().failure, FetchFailure::BrokenOff) << "a page past its deadline is not too large";

  // With a one-minute deadline, only the stop requested after 300 ms can end the trickle within
  // two seconds.
  settings.pageDeadline = std::chrono::minutes(1);
  std::stop_source stop;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.request_stop();
  });
  started = std::chrono::steady_clock::now();
  EXPECT_FALSE(FetchPage(session, "http://blog.plimo.kr/trickle", settings, stop.get_token()));
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "a stop ends it";
}

// Followed: plain-HTTP redirects to hosts of the service, relative paths, the update host, and
// capitals in scheme or host. Refused: https, a bare IP, look-alike hosts with extra labels or no
// dot before the domain, an explicit port, user info and other schemes.
TEST(FetchPage, FollowsRedirectsOnlyOverPlainHttpToTheServiceAndTheUpdateHost) {
  LocalServer server([](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
      const std::string to = request.get_param_value("to");
      if (!to.empty()) return response.set_redirect(to, 302);
      response.set_content("arrived", "text/plain");
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  InternetSession session;
  const struct {
    const char* location;
    bool followed;
  } cases[] = {
      {"http://blogfiles2.plimo.kr/a.jpg", true},
      {"/relative/path", true},
      {"http://www.quelm.kr/vudidiv/version.txt", true},
      {"HTTP://BLOG.PLIMO.KR/upper", true},
      {"https://blog.plimo.kr/secure", false},
      {"http://127.0.0.1/x", false},
      {"http://blog.plimo.kr.evil.example/x", false},
      {"http://evilplimo.kr/x", false},
      {"http://blog.plimo.kr:8080/x", false},
      {"http://user@blog.plimo.kr/x", false},
      {"ftp://blog.plimo.kr/x", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    const size_t before = server.Requests().size();
    const Fetched page =
        FetchPage(session, Text("http://blog.plimo.kr/start?to=") + c.location, RunSettings());
    EXPECT_EQ(TextOf(page), c.followed ? "arrived\r\n" : "(no page)") << c.location;
    // A followed redirect costs two requests; a refused one gives no page and no second request.
    EXPECT_EQ(server.Requests().size() - before, c.followed ? 2u : 1u) << c.location;
  }
  // A first request to a host outside the service fails as well.
  EXPECT_FALSE(FetchPage(session, "http://127.0.0.1/direct", RunSettings())) << "not the service";
}

TEST(FetchPage, ReturnsErrorBodiesAndReportsStatusAndRetryAfter) {
  LocalServer server([](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request&, httplib::Response& response) {
      response.status = 503;
      response.set_header("Retry-After", "120");
      response.set_content("busy", "text/html");
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  InternetSession session;
  const Fetched page = FetchPage(session, "http://blog.plimo.kr/PostList.plm", RunSettings());
  // A 503 still gives its body as the page's text.
  EXPECT_EQ(TextOf(page), "busy\r\n");
  EXPECT_EQ(ReplyOf(page).status, 503);
  EXPECT_EQ(ReplyOf(page).retryAfterSeconds, 120);
}

TEST(FetchPage, FollowsRedirectsAndSpeaksAsTheApplication) {
  LocalServer server([](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
      if (request.target == "http://blog.plimo.kr/old")
        response.set_redirect("http://blog.plimo.kr/new");
      else
        response.set_content("moved here", "text/html");
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  InternetSession session;
  const Fetched page = FetchPage(session, "http://blog.plimo.kr/old", RunSettings());
  EXPECT_EQ(TextOf(page), "moved here\r\n");
  EXPECT_EQ(ReplyOf(page).status, 200);
  // -1 stands for a reply with no Retry-After.
  EXPECT_EQ(ReplyOf(page).retryAfterSeconds, -1);
  const std::vector<test::ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "http://blog.plimo.kr/new");
  // The user agent is sent as code page 949 bytes.
  EXPECT_EQ(requests[0].userAgent, Cp949("Plimo 블로그 백업 프로그램"));
}

TEST(Session, CookiesOfALoginGoWithEveryLaterRequestFromAnyThread) {
  LocalServer server([](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
      // Only replies from the login host set the cookie, and it is set for the whole parent
      // domain.
      if (request.target.starts_with("http://id.plimo.kr/"))
        response.set_header("Set-Cookie", "PLSESSION=s3cret; Domain=.plimo.kr; Path=/");
      response.set_content("ok", "text/plain");
    });
  });
  ScopedProxy proxy(server.ProxyUrl());
  test::TempFolder folder;
  test::StepsInputs job;
  job.archiveFolder = folder.program();
  test::RecordingView view;

  // Each thread is joined before the next request starts, so the requests reach the server in a
  // fixed order.
  std::thread login(
      [&] { EXPECT_TRUE(FetchPage(job.session, "http://id.plimo.kr/login.plm?id=a", job.settings)); });
  login.join();
  std::thread reader(
      [&] { EXPECT_TRUE(FetchPage(job.session, "http://blog.plimo.kr/PostList.plm", job.settings)); });
  reader.join();
  // DownloadFile shares the job's session and sends the same cookie.
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg", folder.program() + "\\a.jpg",
                         Pause::Skip),
            TransferEnd::Complete);

  const std::vector<test::ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // The login request itself carries no cookie; the two requests after it, from another thread and
  // from the download, both do.
  EXPECT_EQ(requests[0].cookie, "");
  EXPECT_EQ(requests[1].cookie, "PLSESSION=s3cret");
  EXPECT_EQ(requests[2].cookie, "PLSESSION=s3cret");
}

}  // namespace
}  // namespace plimo
