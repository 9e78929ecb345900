/*
 * Decides whether a URL, or a redirect's Location, leads to plain HTTP on one of the service's
 * hosts, on port 80, with no user part. Both public functions parse with libcurl's URL API and end
 * in the same IsPermitted check. The redirect path first resolves Location against the request's
 * current URL, then drops the fragment and returns the rebuilt URL.
 */
#include "net/permitted_target.hpp"

#include <strings.h>

#include <string>

#include "net/curl_url.hpp"
#include "net/service.hpp"

namespace plimo {
namespace {

bool IsPermitted(CURLU* url) {
  const CurlString scheme = GetPart(url, CURLUPART_SCHEME);
  const CurlString host = GetPart(url, CURLUPART_HOST);
  const CurlString port = GetPart(url, CURLUPART_PORT);
  const CurlString user = GetPart(url, CURLUPART_USER);
  return scheme && strcasecmp(scheme.get(), "http") == 0 && host && IsServiceHost(host.get()) &&
         (!port || std::string_view(port.get()) == "80") && !user;
}

}  // namespace

bool IsPermittedTarget(const Text& url) {
  ParsedUrl parsed(curl_url());
  return parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
         IsPermitted(parsed.get());
}

std::optional<Text> PermittedRedirectTarget(CURL* request, std::string_view location) {
  const char* current = nullptr;
  // Without the URL the request is at now, a relative Location has nothing to resolve against, so
  // the redirect is refused.
  if (curl_easy_getinfo(request, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current) return std::nullopt;
  ParsedUrl parsed(curl_url());
  // A relative Location is read against the current URL, as a browser would follow it.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, current, 0) != CURLUE_OK ||
      curl_url_set(parsed.get(), CURLUPART_URL, std::string(location).c_str(),
                   CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK ||
      !IsPermitted(parsed.get()))
    return std::nullopt;
  // The fragment is the browser's, never sent.
  curl_url_set(parsed.get(), CURLUPART_FRAGMENT, nullptr, 0);
  const CurlString whole = GetPart(parsed.get(), CURLUPART_URL);
  if (!whole) return std::nullopt;
  return Text(whole.get());
}

}  // namespace plimo
