// Requests keep their thread's connection for the next one, and a connection the server closed, or
// one broken off half-way, is opened anew without a failed request; what a run asks for and saves
// stays the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stop_token>
#include <thread>

#include "net/fetch_page.hpp"
#include "net/file_transfer.hpp"
#include "net/run_settings.hpp"
#include "net/service.hpp"
#include "sim/simulator.hpp"
#include "support/golden_file.hpp"
#include "support/local_server.hpp"
#include "support/sim_backup.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;

constexpr sim::BlogShape kSmallBlog{.listPages = 3, .postsPerPage = 2, .seed = 5};

sim::NetworkSwitches KeptAlive(int requestsPerConnection, int idleLimitSeconds = 5) {
  return {.keepAlive = true,
          .requestsPerConnection = requestsPerConnection,
          .idleLimitSeconds = idleLimitSeconds};
}

// A simulator serving a small blog, this process's requests pointed at it, and a logged-in session.
class KeptConnections : public ::testing::Test {
 protected:
  void Serve(const sim::NetworkSwitches& network) {
    sim_.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, kSmallBlog});
    sim_.SetNetwork(network);
    proxy_.emplace(sim_.Start());
    ASSERT_TRUE(FetchPage(session_, LoginUrl("blogger", "secret", std::nullopt), settings_));
  }

  // The page's text; the empty text when none came.
  Text ListPage(int page, const RunSettings& settings) {
    const auto fetched = FetchPage(session_, ListPageUrl("blogger", page), settings);
    return fetched ? fetched->text : Text();
  }

  TransferEnd Download(const std::string& url) {
    const TransferProgress quiet{[] {}, [] {}, [](int) {}};
    const Text path = folder_.program() + "\\" + std::to_string(++downloads_);
    return TransferFile(session_, url, path, settings_, stop_.get_token(), quiet);
  }

  // The connection of each logged request, in order.
  std::vector<int> Connections() const {
    std::vector<int> connections;
    for (const sim::LoggedRequest& request : sim_.Requests()) connections.push_back(request.connection);
    return connections;
  }

  sim::Simulator sim_;
  std::optional<test::ScopedProxy> proxy_;
  test::TempFolder folder_;
  InternetSession session_;
  RunSettings settings_;
  std::stop_source stop_;
  int downloads_ = 0;
};

TEST_F(KeptConnections, OneConnectionCarriesTheThreadsRequestsUntilTheServerClosesIt) {
  struct Case {
    const char* name;
    sim::NetworkSwitches network;
    int connections;  // for the login and eight requests
  };
  const Case cases[] = {
      {"persistent", KeptAlive(100), 1},
      {"closed by the server after three requests", KeptAlive(3), 3},
      {"closed after each reply", {}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Simulator sim;
    sim.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, kSmallBlog});
    sim.SetNetwork(c.network);
    test::ScopedProxy proxy(sim.Start());
    InternetSession session;
    ASSERT_TRUE(FetchPage(session, LoginUrl("blogger", "secret", std::nullopt), settings_));
    const sim::PostModel post = sim.Pages("blogger")[0][0];
    const TransferProgress quiet{[] {}, [] {}, [](int) {}};
    for (int round = 0; round < 4; ++round) {
      const auto page = FetchPage(session, ListPageUrl("blogger", round % 3 + 1), settings_);
      ASSERT_TRUE(page);
      EXPECT_FALSE(page->text.empty());
      EXPECT_EQ(page->reply.status, 200);
      const Text path = folder_.program() + "\\" + std::to_string(++downloads_);
      EXPECT_EQ(TransferFile(session, post.imageUrls[round % 2], path, settings_, stop_.get_token(), quiet),
                TransferEnd::Complete);
    }
    EXPECT_EQ(sim.Requests().size(), 9u);
    EXPECT_EQ(sim.ConnectionsOpened(), c.connections);
  }
}

TEST_F(KeptConnections, ReopensAConnectionTheServerDroppedWhileIdle) {
  Serve(KeptAlive(100, 1));
  EXPECT_FALSE(ListPage(1, settings_).empty());
  // Past the server's idle limit, which closes the connection without a word to the client.
  std::this_thread::sleep_for(1600ms);
  const auto page = FetchPage(session_, ListPageUrl("blogger", 2), settings_);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->text.empty());
  EXPECT_EQ(Download(sim_.Pages("blogger")[0][0].imageUrls[0]), TransferEnd::Complete);
  EXPECT_EQ(Connections(), (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(KeptConnections, AReplyBrokenOffOrRefusedLeavesNoConnectionForTheNextRequest) {
  struct Case {
    const char* name;
    sim::FaultSpec fault;
    size_t largestPageBytes;
  };
  const size_t whole = RunSettings().largestPageBytes;
  const Case cases[] = {
      {"body cut off", {"currentPage=2", sim::FaultKind::CloseMidBody}, whole},
      {"redirect away from the service",
       {"currentPage=2", sim::FaultKind::RedirectTo, 1, 1, 50, 1, "http://127.0.0.1/x"},
       whole},
      {"page past its bound", {"currentPage=2", sim::FaultKind::EndlessBody}, whole},
      {"hostile body past a small bound", {"currentPage=2", sim::FaultKind::HugeContentLength}, 64 * 1024},
  };
  Serve(KeptAlive(100));
  settings_.pageDeadline = 2s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.ClearRequests();
    sim_.AddFault(c.fault);
    RunSettings bounded = settings_;
    bounded.largestPageBytes = c.largestPageBytes;
    EXPECT_FALSE(ListPage(1, bounded).empty());
    EXPECT_TRUE(ListPage(2, bounded).empty());
    EXPECT_FALSE(ListPage(3, bounded).empty());
    const std::vector<int> connections = Connections();
    ASSERT_EQ(connections.size(), 3u);
    EXPECT_EQ(connections[0], connections[1]) << "the faulty reply came on the kept connection";
    EXPECT_NE(connections[1], connections[2]);
  }
}

// A reply that the server sends unasked while the connection idles is never taken for the answer to
// the next request: the connection it came on is not used again.
TEST_F(KeptConnections, AReplyArrivingUnaskedOnAnIdleConnectionIsNeverTakenForTheNextAnswer) {
  Serve(KeptAlive(100));
  const sim::PostModel post = sim_.Pages("blogger")[0][0];
  struct Case {
    const char* name;
    sim::FaultKind kind;
  };
  for (const Case& c : {Case{"late extra reply", sim::FaultKind::LateExtraReply},
                        Case{"unasked 408", sim::FaultKind::Unasked408}}) {
    SCOPED_TRACE(c.name);
    sim_.ClearRequests();
    sim_.AddFault({.urlPart = "currentPage=1", .kind = c.kind, .pauseMs = 100});
    EXPECT_EQ(ListPage(1, settings_), NormaliseLineEnds(sim_.Body(ListPageUrl("blogger", 1))));
    // The unasked reply arrives while the connection idles.
    std::this_thread::sleep_for(400ms);
    const auto page = FetchPage(session_, ListPageUrl("blogger", 2), settings_);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text, NormaliseLineEnds(sim_.Body(ListPageUrl("blogger", 2))));
    EXPECT_EQ(page->reply.status, 200);
    sim_.AddFault({.urlPart = "currentPage=3", .kind = c.kind, .pauseMs = 100});
    EXPECT_FALSE(ListPage(3, settings_).empty());
    std::this_thread::sleep_for(400ms);
    const std::string name = std::to_string(++downloads_);
    const TransferProgress quiet{[] {}, [] {}, [](int) {}};
    ASSERT_EQ(TransferFile(session_, post.imageUrls[0], folder_.program() + "\\" + name, settings_,
                           stop_.get_token(), quiet),
              TransferEnd::Complete);
    EXPECT_EQ(test::ReadAll(folder_.native() / name), sim_.Body(post.imageUrls[0]));
    const std::vector<int> connections = Connections();
    ASSERT_EQ(connections.size(), 4u);
    EXPECT_NE(connections[0], connections[1]);
    EXPECT_NE(connections[2], connections[3]);
  }
}

// A 408 that the server sent as the request went out, on a connection kept from before, is no answer
// to it: the request is sent once more on a new connection.
TEST_F(KeptConnections, AnUnasked408OnAKeptConnectionSendsTheRequestOnceMoreOnANewOne) {
  Serve(KeptAlive(100));
  const sim::PostModel post = sim_.Pages("blogger")[0][0];
  sim_.ClearRequests();
  // The 408 comes after the next request has gone out.
  sim_.AddFault({.urlPart = "currentPage=1", .kind = sim::FaultKind::Unasked408, .pauseMs = 300});
  EXPECT_FALSE(ListPage(1, settings_).empty());
  const auto page = FetchPage(session_, ListPageUrl("blogger", 2), settings_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->text, NormaliseLineEnds(sim_.Body(ListPageUrl("blogger", 2))));
  EXPECT_EQ(page->reply.status, 200);

  sim_.AddFault({.urlPart = "currentPage=3", .kind = sim::FaultKind::Unasked408, .pauseMs = 300});
  EXPECT_FALSE(ListPage(3, settings_).empty());
  const std::string name = std::to_string(++downloads_);
  const TransferProgress quiet{[] {}, [] {}, [](int) {}};
  ASSERT_EQ(TransferFile(session_, post.imageUrls[0], folder_.program() + "\\" + name, settings_,
                         stop_.get_token(), quiet),
            TransferEnd::Complete);
  EXPECT_EQ(test::ReadAll(folder_.native() / name), sim_.Body(post.imageUrls[0]));
  // The requests the 408 fell on never reached the server's handler; each came again on a new connection.
  const std::vector<int> connections = Connections();
  ASSERT_EQ(connections.size(), 4u);
  EXPECT_NE(connections[0], connections[1]);
  EXPECT_NE(connections[2], connections[3]);
}

TEST_F(KeptConnections, EachThreadKeepsItsOwn) {
  Serve(KeptAlive(100));
  std::vector<std::thread> threads;
  std::atomic<int> pages{0};
  for (int thread = 0; thread < 2; ++thread)
    threads.emplace_back([&] {
      for (int page = 1; page <= 3; ++page)
        if (!ListPage(page, settings_).empty()) ++pages;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(pages, 6);
  // The login's, and one for each thread.
  EXPECT_EQ(sim_.ConnectionsOpened(), 3);
}

// Two whole backups of the same blog, on connections closed after each reply and on kept ones.
TEST(KeptConnectionsRun, AskForAndSaveTheSameAsOneConnectionPerRequest) {
  constexpr int kRequestsPerConnection = 20;
  std::vector<std::string> urls[2];
  std::vector<std::string> files[2];
  std::string firstPage[2];
  int connections = 0;
  int forcedClosings = 0;
  for (int kept = 0; kept < 2; ++kept) {
    test::SimBackup backup({.listPages = 4, .postsPerPage = 3, .seed = 9}, sim::BlogKind::Normal,
                           kept ? KeptAlive(kRequestsPerConnection, 1) : sim::NetworkSwitches{});
    ASSERT_EQ(backup.Run(), StartResult::Started);
    EXPECT_EQ(backup.End(), RunEnd::Completed);
    std::map<int, int> requestsOf;
    for (const sim::LoggedRequest& request : backup.sim.Requests()) {
      urls[kept].push_back(request.url);
      requestsOf[request.connection] = request.onConnection;
    }
    files[kept] = backup.Files();
    firstPage[kept] = backup.Read("P1.html");
    if (!kept) continue;
    connections = backup.sim.ConnectionsOpened();
    forcedClosings =
        static_cast<int>(std::count_if(requestsOf.begin(), requestsOf.end(), [](const auto& entry) {
          return entry.second == kRequestsPerConnection;
        }));
  }
  EXPECT_EQ(urls[0], urls[1]);
  EXPECT_EQ(files[0], files[1]);
  EXPECT_FALSE(firstPage[0].empty());
  EXPECT_EQ(firstPage[0], firstPage[1]);
  EXPECT_GT(urls[1].size(), 3u * kRequestsPerConnection);
  // One for the login's thread, one for the worker, and one more for each the server closed.
  EXPECT_LE(connections, 2 + forcedClosings);
  EXPECT_GE(connections, 2);
}

}  // namespace
}  // namespace plimo
