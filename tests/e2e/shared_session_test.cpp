// The run, the front end and the update check use one session at once, as the programs do;
// under ThreadSanitizer this is where a race between them would show.
#include <gtest/gtest.h>

#include <thread>

#include "net/update_check.hpp"
#include "support/sim_backup.hpp"

namespace plimo {
namespace {

TEST(SharedSession, UpdateChecksAndTheFrontEndRunBesideTheWorker) {
  test::SimBackup backup({.listPages = 3});
  backup.sim.SetLatestBuild(kBuildNumber + 1, "http://blog.plimo.kr/quelm/new");
  backup.view.yesAnswer = false;

  ASSERT_EQ(OnStartBackup(backup.request, backup.session, backup.view, backup.run), StartResult::Started);
  std::vector<std::optional<Text>> answers;
  std::thread updateCheck([&] {
    for (int check = 0; check < 5; ++check) answers.push_back(CheckForUpdate(backup.session));
  });
  // What a front end does meanwhile: ask whether the run is going and read what the view was shown.
  size_t callsSeen = 0;
  while (backup.run.UnderWay()) {
    callsSeen = backup.view.Calls().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  updateCheck.join();

  EXPECT_EQ(backup.End(), RunEnd::Completed);
  EXPECT_GT(callsSeen, 0u);
  for (const auto& answer : answers) EXPECT_EQ(answer, Text("http://blog.plimo.kr/quelm/new"));
}

}  // namespace
}  // namespace plimo
