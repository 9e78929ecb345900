// libcurl's parsed URLs and the strings it hands out, owned as the rest of the program owns things.
#pragma once

#include <curl/curl.h>

#include <memory>

namespace plimo {

struct UrlCloser {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using ParsedUrl = std::unique_ptr<CURLU, UrlCloser>;

struct CurlStringFree {
  void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringFree>;

// One part of the URL; null when the URL has none.
inline CurlString GetPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlString(text);
}

}  // namespace plimo
