/*
 * Checks that Expected holds either a value or an error made with Unexpected. The value may be
 * move-only and can be moved out of an rvalue Expected. Expected<void, E> reports only success or
 * failure together with its error.
 */
#include "text/expected.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace plimo {
namespace {

enum class Why { Missing, Broken };

Expected<std::unique_ptr<std::string>, Why> Open(bool works) {
  if (!works) return Unexpected(Why::Broken);
  return std::make_unique<std::string>("saved");
}

Expected<void, std::string> Check(bool works) {
  if (!works) return Unexpected(std::string("no room"));
  return {};
}

TEST(Expected, CarriesAMoveOnlyValueOrTheReason) {
  auto opened = Open(true);
  ASSERT_TRUE(opened);
  EXPECT_EQ(**opened, "saved");
  // value() on the moved-from Expected hands over the unique_ptr; a copy of it would not compile.
  std::unique_ptr<std::string> taken = std::move(opened).value();
  EXPECT_EQ(*taken, "saved");

  const auto failed = Open(false);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), Why::Broken);
}

TEST(Expected, AStepWithoutValueSaysOnlyWhetherAndWhy) {
  EXPECT_TRUE(Check(true));
  const auto failed = Check(false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "no room");
}

}  // namespace
}  // namespace plimo
