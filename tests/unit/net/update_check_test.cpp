/*
 * Checks ReadUpdateLink against a table of raw version replies. A link comes back only when the
 * first line reads "PB|number|link" and the number is a newer build: 34 and " 40" pass, 33 and
 * "abc" do not. The link must also use a lowercase http or https scheme and name a service host
 * with no user, port, escapes or extra slashes. Each link that is accepted is then parsed again
 * with curl's URL API, so the host the check accepted is also the one a real parser sees.
 */
#include "net/update_check.hpp"

#include <gtest/gtest.h>

#include "net/curl_url.hpp"
#include "net/service.hpp"

namespace plimo {
namespace {

TEST(UpdateCheck, OffersOnlyANewerBuildWithALinkToOurHosts) {
  // Each case pairs a reply with the link it should yield, or nullopt where the reply must yield
  // none.
  const struct {
    Text versionText;
    std::optional<Text> link;
  } cases[] = {
      {"PB|34|http://www.quelm.kr/new\r\nmore\r\n", "http://www.quelm.kr/new"},
      {"PB| 40|https://blog.plimo.kr/quelm?a=1#b\r\n", "https://blog.plimo.kr/quelm?a=1#b"},
      {"PB|34|http://WWW.QUELM.KR\r\n", "http://WWW.QUELM.KR"},
      {"PB|33|http://www.quelm.kr/\r\n", std::nullopt},
      {"PB|abc|http://www.quelm.kr/\r\n", std::nullopt},
      {"PX|34|http://www.quelm.kr/\r\n", std::nullopt},
      {" PB|34|http://www.quelm.kr/\r\n", std::nullopt},
      {"PB 34 http://www.quelm.kr/\r\n", std::nullopt},
      {"PB|34\r\n", std::nullopt},
      {"", std::nullopt},
      {"PB|34|file:///etc/passwd\r\n", std::nullopt},
      {"PB|34|javascript:alert(1)\r\n", std::nullopt},
      {"PB|34|\r\nhttp://www.quelm.kr/\r\n", std::nullopt},
      {"PB|34|http://x.kr/a\r\n", std::nullopt},
      {"PB|34|https://blog.plimo.kr@evil.example/PlimoBackupSetup.exe\r\n", std::nullopt},
      {"PB|34|http://user:pw@www.quelm.kr/\r\n", std::nullopt},
      {"PB|34|http://blog.plimo.kr\\@evil.example/\r\n", std::nullopt},
      {"PB|34|http://blog.plimo.kr:8080/\r\n", std::nullopt},
      {"PB|34|http://blog.plimo.kr.evil.example/\r\n", std::nullopt},
      {"PB|34|http://evil.example/blog.plimo.kr\r\n", std::nullopt},
      {"PB|34|http://%77ww.quelm.kr/\r\n", std::nullopt},
      {"PB|34|http:///www.quelm.kr/\r\n", std::nullopt},
      {"PB|34|HTTP://www.quelm.kr/\r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    // Puts the reply under test into the message of any assertion that fails in this iteration.
    SCOPED_TRACE(c.versionText);
    const std::optional<Text> link = ReadUpdateLink(c.versionText);
    EXPECT_EQ(link, c.link);
    if (!link) continue;
    // A real URL parser reads the same host, and no user, in every link that is shown.
    ParsedUrl parsed(curl_url());
    // ASSERT rather than EXPECT, because the part lookups below need a successfully parsed handle.
    ASSERT_EQ(curl_url_set(parsed.get(), CURLUPART_URL, link->c_str(), 0), CURLUE_OK);
    const CurlString host = GetPart(parsed.get(), CURLUPART_HOST);
    ASSERT_TRUE(host);
    EXPECT_TRUE(IsServiceHost(host.get()));
    EXPECT_FALSE(GetPart(parsed.get(), CURLUPART_USER));
    // A port is refused even on a service host, as the :8080 case shows, so none may appear in an
    // accepted link.
    EXPECT_FALSE(GetPart(parsed.get(), CURLUPART_PORT));
  }
}

}  // namespace
}  // namespace plimo
