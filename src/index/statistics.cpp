#include "index/statistics.hpp"

#include <chrono>
#include <utility>

#include "blog/post_date.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

constexpr const char* kOpening =
    "\n<div align='center'><table border='0' cellpadding='0' cellspacing='0' "
    "style='border-collapse: collapse' bordercolor='#111111' width='465' height='35'>"
    "<tr><td width='465'>　\n";
constexpr const char* kPeriod =
    "<p align='center'>&nbsp;%d년 %d월 %d일 %d시 %d분부터 &nbsp;%d년 %d월 %d일 \n%d시 %d분 까지,<br> 총 %d일 "
    "%d시간 %d분 동안...</p>\n";
constexpr const char* kPostsWithDailyAverage =
    "<p align='center'>전체 %d개, 하루평균 \n%0.1f개의 포스트가&nbsp;작성되었습니다.</p>\n";
constexpr const char* kPostsOnly = "<p align='center'>전체 %d개의 포스트가&nbsp;작성되었습니다.</p>\n";
constexpr const char* kComments =
    "<p align='center'>총 %d개의 덧글이 있으며,</p><p align='center'> \n하나의 포스트당 %0.1f개의 덧글이 "
    "올라왔습니다. </p>\n";
constexpr const char* kClosing = "<p align='center'>&nbsp;</td></tr></table></center></div>";

constexpr double kHalfSecondInDays = 0.5 / 86400;

// Days since 30 December 1899 00:00, the time of day as the fraction.
double SerialDays(const PostDate& date) {
  using namespace std::chrono;
  const sys_days calendarDay =
      year{date.year} / month{static_cast<unsigned>(date.month)} / day{static_cast<unsigned>(date.day)};
  const sys_days epoch = year{1899} / December / 30;
  return static_cast<double>((calendarDay - epoch).count()) + (date.hour * 60 + date.minute) / 1440.0;
}

PostingSpan Span(const PostDate& oldest, const PostDate& newest) {
  const double span = SerialDays(newest) - SerialDays(oldest);
  // A whole number of minutes held as a fraction of days may come out a hair short of itself; half
  // a second, signed as the span, puts every part back on its minute. The days are taken from the
  // same rounded span, or exactly 69 days falling a hair short would read as 68 days and 0 hours.
  const double rounded = span + (span < 0 ? -kHalfSecondInDays : kHalfSecondInDays);
  // Whole minutes of a span across the calendar's range do not fit 32 bits.
  const auto totalHours = static_cast<int64_t>(rounded * 24);
  const auto totalMinutes = static_cast<int64_t>(rounded * 1440);
  return {static_cast<int32_t>(rounded), static_cast<int32_t>(totalHours % 24),
          static_cast<int32_t>(totalMinutes % 60)};
}

}  // namespace

std::optional<PostingSpan> SpanBetween(const Text& oldestDate, const Text& newestDate) {
  const std::optional<PostDate> oldest = ReadPostDate(oldestDate);
  const std::optional<PostDate> newest = ReadPostDate(newestDate);
  if (!oldest || !newest) return {};
  return Span(*oldest, *newest);
}

Text FormatStatistics(const RunVariables& vars) {
  std::optional<PostDate> oldest = ReadPostDate(vars.oldestDate);
  std::optional<PostDate> newest = ReadPostDate(vars.newestDate);
  // A span runs from the earlier date to the later, whichever the run took for which.
  if (oldest && newest && *newest < *oldest) std::swap(oldest, newest);
  const int32_t postTotal = vars.postTotal > 0 ? vars.postTotal : vars.postsFound;
  Text block = Cp949(kOpening);
  if (oldest && newest) {
    const PostingSpan span = Span(*oldest, *newest);
    block += Format(Cp949(kPeriod), oldest->year, oldest->month, oldest->day, oldest->hour, oldest->minute,
                    newest->year, newest->month, newest->day, newest->hour, newest->minute, span.days,
                    span.hours, span.minutes);
    // Posts written within one day were written in one day, not in none.
    const int32_t dayCount = span.days != 0 ? span.days : 1;
    block += Format(Cp949(kPostsWithDailyAverage), postTotal, static_cast<double>(postTotal) / dayCount);
  } else {
    // Without both dates there is no period to tell or to average over; the count still stands.
    block += Format(Cp949(kPostsOnly), postTotal);
  }
  const double commentsPerPost = postTotal != 0 ? static_cast<double>(vars.commentCount) / postTotal : 0.0;
  block += Format(Cp949(kComments), vars.commentCount, commentsPerPost);
  block += kClosing;
  return block;
}

}  // namespace plimo
