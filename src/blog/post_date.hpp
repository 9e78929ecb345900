// A post's date and time as the list pages write it ("2007-03-10 15:20"), read as values that
// compare in time order.
#pragma once

#include <compare>
#include <optional>

#include "text/text.hpp"

namespace plimo {

struct PostDate {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;

  auto operator<=>(const PostDate&) const = default;
};

// The fields stand at fixed places (year 1-4, month 6-7, day 9-10, hour 12-13, minute 15-16, counted
// from 1) and the separators between them are never looked at. Nothing when they do not form a
// real date and time.
std::optional<PostDate> ReadPostDate(const Text& date);

}  // namespace plimo
