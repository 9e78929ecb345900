/*
 * Checks IsValidOutsideLink against a table of hrefs. Only absolute http and https addresses with
 * a host, and mailto with an address, are kept. A link is refused if it holds characters not
 * allowed there, such as |, {, brackets outside an IPv6 host, a space or a quote. A second #, a
 * malformed percent escape, a non-numeric port, another scheme, and relative or scheme-relative
 * links are refused as well.
 */
#include "index/outside_links.hpp"

#include <gtest/gtest.h>

namespace plimo {
namespace {

TEST(OutsideLinks, OnlyWholeAddressesStayLinks) {
  const struct {
    const char* href;
    bool kept;
  } cases[] = {
      {"http://example.com/", true},
      {"https://example.com/a/b?c=1&d=2#part", true},
      {"http://user@example.com:8080/~a/b'c(d)*!$,;=", true},
      {"http://example.com/%20%EA%B8%80", true},
      {"https://[::1]:8080/p", true},
      {"mailto:someone@example.com", true},
      {"http://a|b", false},
      {"http://example.com/{x}", false},
      {"http://example.com/[1]", false},
      {"http://example.com/#a#b", false},
      {"http://", false},
      {"http:///path", false},
      {"http://example.com/%%zz", false},
      {"http://example.com/%4", false},
      {"http://example.com/a b", false},
      {"http://example.com/\"", false},
      {"mailto:", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"images/a.gif", false},
      {"//example.com/", false},
      {"http:example.com", false},
      {"http://example.com:port/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidOutsideLink(c.href), c.kept) << c.href;
}

}  // namespace
}  // namespace plimo
