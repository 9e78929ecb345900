#include "net/request_url.hpp"

#include <strings.h>

#include "net/curl_url.hpp"

namespace plimo {

std::optional<Text> RequestUrl(const Text& url) {
  ParsedUrl parsed(curl_url());
  if (!parsed) return std::nullopt;
  // No scheme guessing: a URL without its scheme is the caller's to complete or to refuse.
  if (curl_url_set(parsed.get(), CURLUPART_URL, EscapeForRequestLine(url).c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  const CurlString scheme = GetPart(parsed.get(), CURLUPART_SCHEME);
  if (!scheme || (strcasecmp(scheme.get(), "http") != 0 && strcasecmp(scheme.get(), "https") != 0))
    return std::nullopt;
  const CurlString whole = GetPart(parsed.get(), CURLUPART_URL);
  if (!whole) return std::nullopt;
  return Text(whole.get());
}

}  // namespace plimo
