/*
 * Checks the span counted between two date strings and the statistics block built from a run's
 * figures. SpanBetween reads the oldest and newest date, gives days, hours and minutes that all
 * carry the sign of the difference, and fails on any impossible date. FormatStatistics takes the
 * newest date, oldest date, post total and comment count from RunVariables, runs from the earlier
 * date to the later, and fills the fixed format kept here. Blocks are compared after conversion
 * from code page 949 to UTF-8, so a failure prints readably, and every block must stay a sentence
 * with no inf, nan or -1 when a span or a post count is missing.
 */
#include "index/statistics.hpp"

#include <gtest/gtest.h>

#include "platform/codepage.hpp"

namespace plimo {
namespace {

// What the statistics are made of, as a run collects it.
struct FigureRow {
  // Plain C strings, so a case table can hold the figures; Figures turns them into Text.
  const char* newest;
  const char* oldest;
  int32_t posts;
  int32_t comments;
};

// Sets only the four fields the block reads; every other field of RunVariables keeps its default.
RunVariables Figures(const Text& newest, const Text& oldest, int32_t posts, int32_t comments) {
  RunVariables vars;
  vars.newestDate = newest;
  vars.oldestDate = oldest;
  vars.postTotal = posts;
  vars.commentCount = comments;
  return vars;
}

// The whole block as every archive has carried it, kept in one piece here so that a drift in any of
// the pieces it is built from shows.
constexpr const char* kStatisticsFormat =
    "\n<div align='center'><table border='0' cellpadding='0' cellspacing='0' "
    "style='border-collapse: collapse' bordercolor='#111111' width='465' height='35'>"
    "<tr><td width='465'>　\n"
    "<p align='center'>&nbsp;%d년 %d월 %d일 %d시 %d분부터 &nbsp;%d년 %d월 %d일 \n%d시 %d분 까지,<br> "
    "총 %d일 %d시간 %d분 동안...</p>\n"
    "<p align='center'>전체 %d개, 하루평균 \n%0.1f개의 포스트가&nbsp;작성되었습니다.</p>\n"
    "<p align='center'>총 %d개의 덧글이 있으며,</p><p align='center'> \n"
    "하나의 포스트당 %0.1f개의 덧글이 올라왔습니다. </p>\n"
    "<p align='center'>&nbsp;</td></tr></table></center></div>";

// Lossy conversion, used only to compare and search the finished block.
std::string Utf8(const Text& text) {
  return Cp949ToUtf8Lossy(text);
}

// Spans across a year end and a leap day count real calendar days: the last two days of February
// in a leap year give 2 days, not 1; "15:3" is read as 15:03, so the span is 15:03 minus 15:20,
// that is -17 minutes; any characters may separate the numbers.
TEST(PostingSpan, CountsDaysHoursAndMinutesSignedAsTheSpan) {
  const struct {
    const char* name;
    Text oldest, newest;
    PostingSpan expected;
  } cases[] = {
      {"over a new year", "2006-12-31 23:50", "2007-03-10 15:20", {68, 15, 30}},
      {"backwards", "2007-03-10 15:20", "2006-12-31 23:50", {-68, -15, -30}},
      {"same minute", "2007-03-10 15:20", "2007-03-10 15:20", {0, 0, 0}},
      {"within one day", "2007-03-10 09:05", "2007-03-10 23:59", {0, 14, 54}},
      {"backwards within one day", "2007-03-10 15:20", "2007-03-10 03:10", {0, -12, -10}},
      {"over a leap day", "2008-02-28 10:00", "2008-03-01 10:00", {2, 0, 0}},
      // Here the two dates are held in days of different binary magnitude and the difference falls
      // a hair short of one day.
      {"one whole day held a hair short", "1989-09-16 00:02", "1989-09-17 00:02", {1, 0, 0}},
      {"other separators", "2006/12/31.23h50", "2007.03.10-15.20", {68, 15, 30}},
      {"minute cut short by the page's end", "2007-03-10 15:20", "2007-03-10 15:3", {0, 0, -17}},
      {"across the calendar", "0001-01-01 00:00", "9999-12-31 23:59", {3652058, 23, 59}},
  };
  for (const auto& c : cases) {
    const std::optional<PostingSpan> span = SpanBetween(c.oldest, c.newest);
    // ASSERT ends the test at the first unparsed case, so span is never read empty.
    ASSERT_TRUE(span) << c.name;
    EXPECT_EQ(span->days, c.expected.days) << c.name;
    EXPECT_EQ(span->hours, c.expected.hours) << c.name;
    EXPECT_EQ(span->minutes, c.expected.minutes) << c.name;
  }
}

TEST(PostingSpan, NeedsTwoRealDatesAndTimes) {
  const Text valid = "2007-03-10 15:20";
  // Year zero, a February 29th outside a leap year, month 13 or 0, April 31st, hour 24, minute 60
  // and a negative year; each is tried in both positions.
  const Text invalid[] = {"",
                          "no date here",
                          "0000-01-01 00:00",
                          "2007-02-29 10:00",
                          "2007-13-01 10:00",
                          "2007-00-10 10:00",
                          "2007-04-31 10:00",
                          "2007-03-10 24:00",
                          "2007-03-10 10:60",
                          "-007-03-10 10:00"};
  for (const Text& date : invalid) {
    EXPECT_FALSE(SpanBetween(date, valid)) << date;
    EXPECT_FALSE(SpanBetween(valid, date)) << date;
  }
}

TEST(Statistics, BlockOfACompletedRunIsTheWholeFormatFilledIn) {
  const Text format = Cp949(kStatisticsFormat);
  // 559 is the byte length after conversion to code page 949, so a change to the constant itself
  // shows here.
  ASSERT_EQ(format.size(), 559u);
  // The newest date comes first; 120/68 is about 1.76 and 250/120 about 2.08, both left to the
  // %0.1f of Format, so the block must round the same way.
  const RunVariables figures = Figures("2007-03-10 15:20", "2006-12-31 23:50", 120, 250);
  EXPECT_EQ(Utf8(FormatStatistics(figures)), Utf8(Format(format, 2006, 12, 31, 23, 50, 2007, 3, 10, 15, 20,
                                                         68, 15, 30, 120, 120.0 / 68, 250, 250.0 / 120)));
}

// All cases use the same 68-day span: 120/68 gives 1.8, 4/68 (about 0.06) gives 0.1 and 68/68
// gives 1.0; per post, 10/120 gives 0.1, 10/4 gives 2.5 and 0/68 gives 0.0. The "\n" inside each
// searched text comes from the format.
TEST(Statistics, AveragesRoundToOneDecimal) {
  const struct {
    int32_t posts, comments;
    std::string dailyAverage, commentsPerPost;
  } cases[] = {
      {120, 10, "하루평균 \n1.8개의", "포스트당 0.1개의"},
      {4, 10, "하루평균 \n0.1개의", "포스트당 2.5개의"},
      {68, 0, "하루평균 \n1.0개의", "포스트당 0.0개의"},
  };
  for (const auto& c : cases) {
    const std::string block =
        Utf8(FormatStatistics(Figures("2007-03-10 15:20", "2006-12-31 23:50", c.posts, c.comments)));
    EXPECT_NE(block.find(c.dailyAverage), std::string::npos) << c.posts;
    EXPECT_NE(block.find(c.commentsPerPost), std::string::npos) << c.posts;
  }
}

TEST(Statistics, RunFromTheEarlierDateToTheLaterWhicheverWasTakenForNewest) {
  const Text forward = FormatStatistics(Figures("2007-03-10 15:20", "2006-12-31 23:50", 120, 10));
  // Swapping newest and oldest must give the same bytes, not a negative span.
  EXPECT_EQ(FormatStatistics(Figures("2006-12-31 23:50", "2007-03-10 15:20", 120, 10)), forward);
  const std::string block = Utf8(forward);
  EXPECT_NE(block.find("2006년 12월 31일 23시 50분부터"), std::string::npos);
  EXPECT_NE(block.find("총 68일 15시간 30분 동안"), std::string::npos);
  EXPECT_NE(block.find("하루평균 \n1.8개의"), std::string::npos);
  // A backwards span within one day counts 12 hours 10 minutes, and with 0 days the daily average
  // is the post count itself, 4.0.
  EXPECT_NE(Utf8(FormatStatistics(Figures("2007-03-10 03:10", "2007-03-10 15:20", 4, 0)))
                .find("총 0일 12시간 10분 동안...</p>\n<p align='center'>전체 4개, 하루평균 \n4.0개의"),
            std::string::npos)
      << "backwards within one day";
}

// Within one day the average is the post count (5.0) and 3/5 gives 0.6; with no dates, or with one
// impossible date such as February 30th, the date sentence and the daily average are dropped and
// 14/7 gives 2.0; zero posts give 0.0 rather than a division by zero.
TEST(Statistics, CasesWithoutAQuotientStillReadAsSentences) {
  const struct {
    const char* name;
    FigureRow figures;
    std::vector<std::string> expected;
  } cases[] = {
      {"all posts within one day",
       {"2007-03-10 23:59", "2007-03-10 09:05", 5, 3},
       {"총 0일 14시간 54분 동안", "전체 5개, 하루평균 \n5.0개의", "포스트당 0.6개의"}},
      {"no posts counted",
       {"2007-03-10 15:20", "2006-12-31 23:50", 0, 0},
       {"전체 0개, 하루평균 \n0.0개의", "총 0개의 덧글", "포스트당 0.0개의"}},
      {"comments but no posts counted", {"2007-03-10 15:20", "2006-12-31 23:50", 0, 4}, {"포스트당 0.0개의"}},
      {"no post had a date",
       {"", "", 7, 14},
       {"<td width='465'>　\n<p align='center'>전체 7개의 포스트가&nbsp;작성되었습니다.</p>\n<p "
        "align='center'>총 "
        "14개의",
        "포스트당 2.0개의"}},
      {"only one date real", {"2007-03-10 15:20", "2007-02-30 10:00", 3, 0}, {"전체 3개의 포스트가"}},
  };
  for (const auto& c : cases) {
    const std::string block = Utf8(
        FormatStatistics(Figures(c.figures.newest, c.figures.oldest, c.figures.posts, c.figures.comments)));
    for (const std::string& piece : c.expected)
      EXPECT_NE(block.find(piece), std::string::npos) << c.name << ": " << piece;
    // "-1" is among the texts that must not appear, so no sentinel count leaks into the block.
    for (const char* nonsense : {"inf", "nan", "-1"})
      EXPECT_EQ(block.find(nonsense), std::string::npos) << c.name;
    // The closing markup stays whatever sentences were dropped.
    EXPECT_TRUE(block.ends_with("<p align='center'>&nbsp;</td></tr></table></center></div>")) << c.name;
  }
  // With no dates, no year appears anywhere in the block.
  EXPECT_EQ(Utf8(FormatStatistics(Figures("", "", 7, 14))).find("년"), std::string::npos);
}

}  // namespace
}  // namespace plimo
