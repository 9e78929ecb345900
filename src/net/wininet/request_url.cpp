#include "net/request_url.hpp"

#include <algorithm>
#include <string>

#include "net/wininet/url_parts.hpp"

namespace plimo {

std::optional<Text> RequestUrl(const Text& url) {
  // WinINet sends code page 949 bytes raw and miscounts them when it canonicalises, so they are
  // escaped first; a control byte belongs in no URL.
  const Text escaped = EscapeForRequestLine(url);
  if (std::any_of(escaped.begin(), escaped.end(),
                  [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; }))
    return std::nullopt;
  const std::optional<wininet::UrlParts> parts = wininet::SplitUrl(escaped);
  if (!parts || (parts->scheme != INTERNET_SCHEME_HTTP && parts->scheme != INTERNET_SCHEME_HTTPS))
    return std::nullopt;
  std::string canonical(escaped.size() * 3 + 16, '\0');
  DWORD length = static_cast<DWORD>(canonical.size());
  if (!::InternetCanonicalizeUrlA(escaped.c_str(), canonical.data(), &length, ICU_BROWSER_MODE))
    return std::nullopt;
  canonical.resize(length);
  return canonical;
}

}  // namespace plimo
