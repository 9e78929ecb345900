#include "net/permitted_target.hpp"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "net/service.hpp"

namespace plimo {
namespace {

struct UrlCloser {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using ParsedUrl = std::unique_ptr<CURLU, UrlCloser>;

struct CurlStringFree {
  void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringFree>;

CurlString GetPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlString(text);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsPermittedHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char byte) { return std::tolower(byte); });
  const std::string_view fileDomain = FILE_DOMAIN;
  return host == fileDomain.substr(1) || EndsWith(host, fileDomain) || host == UPDATE_HOST;
}

bool IsPermitted(CURLU* url) {
  const CurlString scheme = GetPart(url, CURLUPART_SCHEME);
  const CurlString host = GetPart(url, CURLUPART_HOST);
  const CurlString port = GetPart(url, CURLUPART_PORT);
  const CurlString user = GetPart(url, CURLUPART_USER);
  return scheme && strcasecmp(scheme.get(), "http") == 0 && host && IsPermittedHost(host.get()) &&
         (!port || std::string_view(port.get()) == "80") && !user;
}

}  // namespace

bool IsPermittedTarget(const Text& url) {
  ParsedUrl parsed(curl_url());
  return parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
         IsPermitted(parsed.get());
}

bool IsPermittedRedirect(CURL* request, std::string_view location) {
  const char* current = nullptr;
  if (curl_easy_getinfo(request, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current) return false;
  ParsedUrl parsed(curl_url());
  // A relative Location is read against the current URL, as libcurl would follow it.
  return parsed && curl_url_set(parsed.get(), CURLUPART_URL, current, 0) == CURLUE_OK &&
         curl_url_set(parsed.get(), CURLUPART_URL, std::string(location).c_str(),
                      CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK &&
         IsPermitted(parsed.get());
}

}  // namespace plimo
