/*
 * Checks three helpers. FindKoreanTime picks the first valid date and time out of surrounding text
 * and fills missing seconds with zeros. UtcOf and FeedDateOf shift a full time of that form back
 * to UTC.
 */
#include "export/korean_time.hpp"

#include <gtest/gtest.h>

namespace plimo {
namespace {

struct FoundCase {
  const char* text;
  std::optional<std::string> found;
};

TEST(KoreanTime, FindsTheFirstRealDateInText) {
  // A date must stand alone and be real: a five-digit year, an impossible day or hour, a one-digit
  // hour or a missing time rejects the candidate, and the search moves on.
  const FoundCase cases[] = {
      {"2007-01-10 20:57", "2007-01-10 20:57:00"},
      {"\r\n  2007-01-11 04:11</div>", "2007-01-11 04:11:00"},
      {"작성 2008-02-29 23:59:30 수정", "2008-02-29 23:59:30"},
      {"12007-01-10 20:57 2007-01-10 20:58", "2007-01-10 20:58:00"},  // a longer number is no year
      {"2007-02-29 10:00", std::nullopt},                             // no such day
      {"2007-01-10 24:00", std::nullopt},
      {"2007-01-10 2:57", std::nullopt},
      {"2007-01-10", std::nullopt},
      {"", std::nullopt},
  };
  for (const FoundCase& c : cases) EXPECT_EQ(FindKoreanTime(c.text), c.found) << c.text;
}

TEST(KoreanTime, TellsUtcNineHoursEarlierAcrossDaysMonthsAndYears) {
  // Each case crosses a boundary: 08:59:59 on 1 March 2007 falls back to 28 February, while in the
  // leap year 2008 it lands on 29 February. A time without seconds is refused.
  EXPECT_EQ(UtcOf("2007-01-10 20:57:00"), "2007-01-10 11:57:00");
  EXPECT_EQ(UtcOf("2007-03-01 08:59:59"), "2007-02-28 23:59:59");
  EXPECT_EQ(UtcOf("2008-03-01 03:00:00"), "2008-02-29 18:00:00");
  EXPECT_EQ(UtcOf("2007-01-01 00:00:00"), "2006-12-31 15:00:00");
  EXPECT_EQ(UtcOf("2007-01-01 00:00"), std::nullopt);
  EXPECT_EQ(UtcOf("not a date at all!!"), std::nullopt);
  EXPECT_EQ(FeedDateOf("2007-01-01 00:00:00"), "Sun, 31 Dec 2006 15:00:00 +0000");
}

}  // namespace
}  // namespace plimo
