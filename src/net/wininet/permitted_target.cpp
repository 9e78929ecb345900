/*
 * Decides whether a URL may be fetched, and reads a redirect's Location against the current URL,
 * putting the combined URL through that same test.
 */
#include "net/permitted_target.hpp"

#include <string>

#include "net/request_url.hpp"
#include "net/service.hpp"
#include "net/wininet/redirect_target.hpp"
#include "net/wininet/url_parts.hpp"

namespace plimo {

// Only plain HTTP to a service host on port 80 with no user name passes; a URL WinINet cannot
// split fails.
bool IsPermittedTarget(const Text& url) {
  const std::optional<wininet::UrlParts> parts = wininet::SplitUrl(url);
  return parts && parts->scheme == INTERNET_SCHEME_HTTP && IsServiceHost(parts->host) && parts->port == 80 &&
         !parts->hasUser;
}

namespace wininet {

std::optional<Text> RedirectTarget(const Text& currentUrl, std::string_view location) {
  const Text escaped = EscapeForRequestLine(Text(location));
  std::string combined(currentUrl.size() + escaped.size() * 3 + 16, '\0');
  DWORD length = static_cast<DWORD>(combined.size());
  // The Location was escaped already, so WinINet is told not to escape it again.
  if (!::InternetCombineUrlA(currentUrl.c_str(), escaped.c_str(), combined.data(), &length, ICU_NO_ENCODE))
    return std::nullopt;
  combined.resize(length);
  if (!IsPermittedTarget(combined)) return std::nullopt;
  return combined;
}

}  // namespace wininet
}  // namespace plimo
