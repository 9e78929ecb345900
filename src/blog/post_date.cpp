#include "blog/post_date.hpp"

#include <chrono>

namespace plimo {

std::optional<PostDate> ReadPostDate(const Text& date) {
  const PostDate fields{ReadNumber(Mid(date, 0, 4)), ReadNumber(Mid(date, 5, 2)), ReadNumber(Mid(date, 8, 2)),
                        ReadNumber(Mid(date, 11, 2)), ReadNumber(Mid(date, 14, 2))};
  // The range checks come first: the calendar types keep a day or month only modulo their own width.
  if (fields.year < 1 || fields.month < 1 || fields.month > 12 || fields.day < 1 || fields.day > 31)
    return {};
  if (fields.hour < 0 || fields.hour > 23 || fields.minute < 0 || fields.minute > 59) return {};
  const std::chrono::year_month_day calendarDate{std::chrono::year{fields.year},
                                                 std::chrono::month{static_cast<unsigned>(fields.month)},
                                                 std::chrono::day{static_cast<unsigned>(fields.day)}};
  if (!calendarDate.ok()) return {};
  return fields;
}

}  // namespace plimo
