// The network switches: round trips before answers, a connection's set-up on its first answer, the
// capped rate, and persistent connections numbered in the request log.
#include <gtest/gtest.h>

#include "sim/proxy_client.hpp"
#include "sim/service_urls.hpp"
#include "sim/simulator.hpp"

namespace plimo::test {
namespace {

using namespace std::chrono_literals;

TEST(Network, LogsEachRequestsConnectionAndItsPlaceOnIt) {
  struct Case {
    const char* name;
    sim::NetworkSwitches network;
    std::vector<int> connections;
    std::vector<int> places;
  };
  // Each case makes five requests: the login, then list pages 1 to 4. The log gives each request's
  // connection number and its place on that connection. With two requests per connection, the
  // fifth request opens connection 3.
  const Case cases[] = {
      {"persistent", {.keepAlive = true}, {1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}},
      {"two requests a connection",
       {.keepAlive = true, .requestsPerConnection = 2},
       {1, 1, 2, 2, 3},
       {1, 2, 1, 2, 1}},
      {"closed after each reply", {}, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Simulator simulator;
    simulator.AddBlog({"demo", "demo", "", sim::BlogKind::Normal, {}});
    simulator.SetNetwork(c.network);
    ProxyClient client(simulator.Start());
    EXPECT_EQ(client.Get(LoginUrl("id=demo&pw=demo")).status, 200);
    for (int page = 1; page <= 4; ++page) EXPECT_EQ(client.Get(ListPageUrl("demo", page)).status, 200);
    std::vector<int> connections;
    std::vector<int> places;
    for (const sim::LoggedRequest& request : simulator.Requests()) {
      connections.push_back(request.connection);
      places.push_back(request.onConnection);
    }
    EXPECT_EQ(connections, c.connections);
    EXPECT_EQ(places, c.places);
    // Connections are numbered from 1, so the last request's number equals the count of
    // connections opened.
    EXPECT_EQ(simulator.ConnectionsOpened(), c.connections.back());
  }
}

// Lower bounds only: the machine may add to any wait, never take from it.
TEST(Network, AnswersWaitForTheRoundTripTheSetUpAndTheCappedRate) {
  sim::Simulator simulator;
  simulator.AddBlog({"demo", "demo", "", sim::BlogKind::Normal, {}});
  // The rate is in kilobytes of 1024 bytes. Keep-alive lets the second request reuse the login's
  // connection.
  simulator.SetNetwork({.latency = 150ms, .rateKilobytesPerSecond = 20, .keepAlive = true});
  ProxyClient client(simulator.Start());
  // The login opens a fresh connection, so it waits for the set-up and a round trip: 300 ms at 150
  // ms of latency.
  EXPECT_GE(client.Get(LoginUrl("id=demo&pw=demo")).took, 300ms) << "set-up and round trip";
  const std::string url = ListPageUrl("demo", 1);
  // The body's time at the capped rate, in milliseconds: a 4096-byte page takes 4096 × 1000 /
  // 20480 = 200 ms.
  const auto atRate = std::chrono::milliseconds(simulator.Body(url).size() * 1000 / (20 * 1024));
  // The body must take long enough at the rate for the bound below to tell it apart from the round
  // trip alone.
  ASSERT_GT(atRate, 100ms);
  // The request reuses the open connection, so no set-up is added: one round trip plus the body's
  // time.
  EXPECT_GE(client.Get(url).took, 150ms + atRate) << "round trip and body on a kept connection";
}

}  // namespace
}  // namespace plimo::test
