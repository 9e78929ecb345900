/*
 * Reads and converts the Korean-time dates the service wrote. DateTimeAt parses "YYYY-MM-DD
 * HH:MM[:SS]" at a position and checks that it is a real calendar moment. FindKoreanTime scans
 * text for the first such date and writes it out with seconds. UtcOf and FeedDateOf require the
 * full 19-character form, subtract nine hours through UtcMoment, and write the result in UTC, in
 * the program's form or a feed form.
 */
#include "export/korean_time.hpp"

#include <chrono>
#include <cstdio>
#include <utility>

namespace plimo {
namespace {

constexpr auto kKoreaOffset = std::chrono::hours(9);

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// The number of digits count at text[at], or -1 when any of them is no digit.
int DigitsAt(std::string_view text, size_t at, size_t count) {
  // Also gives -1 when the digits would run past the end, so callers need no length check first.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t index = at; index < at + count; ++index) {
    if (!IsDigit(text[index])) return -1;
    value = value * 10 + (text[index] - '0');
  }
  return value;
}

bool IsRealMoment(const DateTime& moment) {
  const std::chrono::year_month_day day{std::chrono::year(moment.year), std::chrono::month(moment.month),
                                        std::chrono::day(moment.day)};
  // year_month_day::ok rejects days a month lacks, such as 2011-02-29.
  return moment.year >= 1900 && day.ok() && moment.hour < 24 && moment.minute < 60 && moment.second < 60;
}

// "YYYY-MM-DD HH:MM" and an optional ":SS" at text[at].
std::optional<DateTime> DateTimeAt(std::string_view text, size_t at) {
  const auto separator = [&](size_t offset, char expected) {
    return at + offset < text.size() && text[at + offset] == expected;
  };
  DateTime moment{DigitsAt(text, at, 4),      DigitsAt(text, at + 5, 2),  DigitsAt(text, at + 8, 2),
                  DigitsAt(text, at + 11, 2), DigitsAt(text, at + 14, 2), 0};
  // The five fields must be digits and the four separators must be in place; the seconds may be
  // missing.
  if (moment.year < 0 || moment.month < 0 || moment.day < 0 || moment.hour < 0 || moment.minute < 0 ||
      !separator(4, '-') || !separator(7, '-') || !separator(10, ' ') || !separator(13, ':'))
    return std::nullopt;
  // Seconds are read only after a ':' and two digits; otherwise they stay 0, so "2010-05-03
  // 14:07:5" reads as 14:07:00.
  if (separator(16, ':') && DigitsAt(text, at + 17, 2) >= 0) moment.second = DigitsAt(text, at + 17, 2);
  if (!IsRealMoment(moment)) return std::nullopt;
  return moment;
}

std::string Written(const DateTime& moment) {
  char written[32];
  std::snprintf(written, sizeof written, "%04d-%02d-%02d %02d:%02d:%02d", moment.year, moment.month,
                moment.day, moment.hour, moment.minute, moment.second);
  return written;
}

std::optional<std::chrono::sys_seconds> UtcMoment(const KoreanTime& date) {
  const std::optional<DateTime> moment = DateTimeAt(date, 0);
  // The 16-character form is refused here, so a date without seconds has no UTC or feed date.
  if (!moment || date.size() != 19) return std::nullopt;
  using namespace std::chrono;
  const sys_days day{year(moment->year) / month(static_cast<unsigned>(moment->month)) /
                     std::chrono::day(static_cast<unsigned>(moment->day))};
  // E.g. "2010-05-03 08:30:00" in Korea is 2010-05-02 23:30:00 UTC; the day rolls back through the
  // sys_days arithmetic.
  return day + hours(moment->hour) + minutes(moment->minute) + seconds(moment->second) - kKoreaOffset;
}

std::pair<std::chrono::year_month_day, std::chrono::hh_mm_ss<std::chrono::seconds>> DayAndClock(
    std::chrono::sys_seconds moment) {
  // floor rather than a cast keeps the split right for moments before 1970, where truncation would
  // round toward zero.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(moment);
  return {std::chrono::year_month_day{day}, std::chrono::hh_mm_ss<std::chrono::seconds>{moment - day}};
}

}  // namespace

std::optional<KoreanTime> FindKoreanTime(std::string_view text) {
  for (size_t at = 0; at + 16 <= text.size(); ++at) {
    // A date is looked for only where a run of digits begins, so "12010-05-03 10:00" yields no
    // date starting at its second digit.
    if (!IsDigit(text[at]) || (at > 0 && IsDigit(text[at - 1]))) continue;
    if (const std::optional<DateTime> moment = DateTimeAt(text, at)) return Written(*moment);
  }
  return std::nullopt;
}

std::optional<std::string> UtcOf(const KoreanTime& date) {
  const std::optional<std::chrono::sys_seconds> utc = UtcMoment(date);
  if (!utc) return std::nullopt;
  const auto [day, clock] = DayAndClock(*utc);
  return Written({static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                  static_cast<int>(static_cast<unsigned>(day.day())), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())});
}

std::optional<std::string> FeedDateOf(const KoreanTime& date) {
  static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::optional<std::chrono::sys_seconds> utc = UtcMoment(date);
  if (!utc) return std::nullopt;
  const auto [day, clock] = DayAndClock(*utc);
  const std::chrono::weekday weekday{std::chrono::sys_days(day)};
  char written[48];
  // c_encoding counts Sunday as 0, matching kWeekdays; the result is always written with the zone
  // +0000.
  std::snprintf(written, sizeof written, "%s, %02u %s %04d %02d:%02d:%02d +0000",
                kWeekdays[weekday.c_encoding()], static_cast<unsigned>(day.day()),
                kMonths[static_cast<unsigned>(day.month()) - 1], static_cast<int>(day.year()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return written;
}

}  // namespace plimo
