// A media body that arrives slower than the floor over a window is dropped, so that a trickling
// service costs a run one window a file; a slow but steady one still arrives whole.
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

using namespace std::chrono_literals;

TEST(SlowMedia, ABodySlowerThanTheFloorOverTheWindowIsDroppedAndAQuickerOneKept) {
  sim::Simulator sim;
  sim.AddBlog({"blogger", "secret", "", sim::BlogKind::Normal, {.listPages = 1, .postsPerPage = 1}});
  test::ScopedProxy proxy(sim.Start());
  InternetSession session;
  RunSettings settings;
  settings.slowestFileBytesPerSecond = 100;
  settings.slowFileWindow = 500ms;
  ASSERT_TRUE(FetchPage(session, LoginUrl("blogger", "secret", std::nullopt), settings));
  const std::string image = sim.Pages("blogger")[0][0].imageUrls[0];
  test::TempFolder folder;
  std::stop_source stop;
  const TransferProgress quiet{[] {}, [] {}, [](int) {}};
  const struct {
    const char* name;
    sim::FaultSpec fault;
    TransferEnd end;
  } cases[] = {
      // 40 bytes a second.
      {"trickle", {.urlPart = image, .kind = sim::FaultKind::Trickle, .pauseMs = 50}, TransferEnd::Overdue},
      // Eight pieces 50 ms apart: several hundred bytes a second.
      {"slow but steady", {.urlPart = image, .kind = sim::FaultKind::SlowBody, .pauseMs = 50}, TransferEnd::Complete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.AddFault(c.fault);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        TransferFile(session, image, folder.program() + "\\" + c.name, settings, stop.get_token(), quiet),
        c.end);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(std::filesystem::exists(folder.native() / c.name), c.end == TransferEnd::Complete);
  }
  EXPECT_EQ(test::ReadAll(folder.native() / "slow but steady"), sim.Body(image));
}

}  // namespace
}  // namespace plimo
