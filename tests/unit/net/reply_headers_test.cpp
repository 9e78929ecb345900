/*
 * Tests ReplyHeaders, which is fed one header line at a time through Take and, in every case,
 * returns from the last Take the same value Complete() gives. The status line is read strictly
 * (HTTP/x.y, one space, three digits, printable reason), and a status line it refuses gives status
 * 0, incomplete and ambiguous. Informational replies are skipped, and Location is taken only from
 * a single unfolded header of a 3xx reply other than 304. Anything readable two ways, such as two
 * Location headers, a folded Location, a blank before the colon, differing lengths, or a length
 * together with chunks, marks the reply ambiguous. The length and Retry-After come from the latest
 * reply only.
 */
#include "net/reply_headers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plimo {
namespace {

// status is 0 and redirect empty wherever the status line is refused; a redirect is present only
// for an unambiguous 3xx with one Location.
struct HeaderCase {
  const char* name;
  std::vector<std::string> lines;
  bool complete;
  long status;
  bool ambiguous;
  std::optional<std::string> redirect;
};

TEST(ReplyHeaders, ReadsEachReplyOneWayOrRefusesIt) {
  const HeaderCase cases[] = {
      {"plain reply", {"HTTP/1.1 200 OK\r\n", "Content-Length: 5\r\n", "\r\n"}, true, 200, false, {}},
      {"redirect", {"HTTP/1.1 301 Moved\r\n", "location:  /b \r\n", "\r\n"}, true, 301, false, "/b"},
      {"3xx with nowhere to go", {"HTTP/1.1 302 Found\r\n", "\r\n"}, true, 302, false, {}},
      {"304 is no redirect", {"HTTP/1.1 304 Not Modified\r\n", "Location: /b\r\n", "\r\n"}, true, 304, false, {}},
      {"informational first",
       {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.0 307 Temporary\r\n", "Location: /c\r\n", "\r\n"},
       true,
       307,
       false,
       "/c"},
      {"no reason phrase", {"HTTP/1.1 200\r\n", "\r\n"}, true, 200, false, {}},
      {"tab in the reason phrase", {"HTTP/1.1 200 O\tK\n", "\n"}, true, 200, false, {}},
      {"headers not yet ended", {"HTTP/1.1 200 OK\r\n", "Server: x\r\n"}, false, 200, false, {}},
      {"tab after the status", {"HTTP/1.1 302\tFound\r\n", "Location: /b\r\n", "\r\n"}, false, 0, true, {}},
      {"two spaces before the status", {"HTTP/1.1  302 Found\r\n", "Location: /b\r\n", "\r\n"}, false, 0, true, {}},
      {"four digits", {"HTTP/1.1 3020 Found\r\n", "\r\n"}, false, 0, true, {}},
      {"two digits", {"HTTP/1.1 30 Found\r\n", "\r\n"}, false, 0, true, {}},
      {"no minor version", {"HTTP/2 200\r\n", "\r\n"}, false, 0, true, {}},
      {"control byte in the reason", {"HTTP/1.1 200 O\x1bK\r\n", "\r\n"}, false, 0, true, {}},
      {"two Location headers",
       {"HTTP/1.1 302 Found\r\n", "Location: http://127.0.0.1/\r\n", "Location: /b\r\n", "\r\n"},
       true,
       302,
       true,
       {}},
      {"folded Location",
       {"HTTP/1.1 302 Found\r\n", "Location: /b\r\n", " http://127.0.0.1/\r\n", "\r\n"},
       true,
       302,
       true,
       {}},
      {"blank before the colon", {"HTTP/1.1 302 Found\r\n", "Location : http://127.0.0.1/\r\n", "\r\n"}, true, 302, true, {}},
      {"two lengths", {"HTTP/1.1 200 OK\r\n", "Content-Length: 5\r\n", "Content-Length: 6\r\n", "\r\n"}, true, 200, true, {}},
      {"length and chunks",
       {"HTTP/1.1 200 OK\r\n", "Content-Length: 5\r\n", "Transfer-Encoding: chunked\r\n", "\r\n"},
       true,
       200,
       true,
       {}},
      {"same length twice", {"HTTP/1.1 200 OK\r\n", "Content-Length: 5\r\n", "Content-Length: 5\r\n", "\r\n"}, true, 200, false, {}},
      {"no status line", {"Location: /b\r\n", "\r\n"}, false, 0, true, {}},
  };
  // Each case reads every line first and then checks all five results together.
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyHeaders headers;
    bool completedByLastLine = false;
    // Only the value returned by the last line is kept, so a reply that completed early but then
    // took more lines would show here.
    for (const std::string& line : c.lines) completedByLastLine = headers.Take(line);
    EXPECT_EQ(headers.Complete(), c.complete);
    EXPECT_EQ(completedByLastLine, c.complete);
    EXPECT_EQ(headers.Status(), c.status);
    EXPECT_EQ(headers.Ambiguous(), c.ambiguous);
    EXPECT_EQ(headers.RedirectLocation(), c.redirect);
  }
}

TEST(ReplyHeaders, ReadsLengthAndRetryAfterOfTheLatestReplyOnly) {
  ReplyHeaders headers;
  // The 100 reply carries a length and a Retry-After, and neither may carry over to the 503 reply
  // after it.
  for (const char* line : {"HTTP/1.1 100 Continue\r\n", "Content-Length: 99\r\n", "Retry-After: 5\r\n", "\r\n",
                           "HTTP/1.1 503 Busy\r\n", "Retry-After: Wed, 21 Oct 2015 07:28:30 GMT\r\n", "\r\n"})
    headers.Take(line);
  EXPECT_EQ(headers.ContentLength(), std::nullopt);
  // The epoch seconds of the date given in the Retry-After line above.
  const std::time_t dateInRetryAfter = 1445412510;
  // A date in Retry-After counts from the given now: 90 seconds before the date gives 90, and 90
  // seconds after it gives 0 rather than a negative wait.
  EXPECT_EQ(headers.RetryAfterSeconds(dateInRetryAfter - 90), 90);
  EXPECT_EQ(headers.RetryAfterSeconds(dateInRetryAfter + 90), 0) << "a date already past";

  ReplyHeaders unreadable;
  for (const char* line :
       {"HTTP/1.1 200 OK\r\n", "Content-Length: lots\r\n", "Retry-After: soon\r\n", "\r\n"})
    unreadable.Take(line);
  // A length that is not a number gives no length and also marks the reply ambiguous.
  EXPECT_EQ(unreadable.ContentLength(), std::nullopt);
  EXPECT_TRUE(unreadable.Ambiguous()) << "a length that frames nothing";
  // A Retry-After that is neither a number nor a date gives -1, the same value as a missing
  // header.
  EXPECT_EQ(unreadable.RetryAfterSeconds(0), -1);
}

}  // namespace
}  // namespace plimo
