// The pieces of a URL as WinINet splits it, and the bounds it waits by.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <optional>

#include "text/text.hpp"

namespace plimo::wininet {

struct UrlParts {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  Text host;
  INTERNET_PORT port = 0;
  bool hasUser = false;
  Text object;  // path and query, as the request line carries them; no fragment
};

// Nothing when WinINet cannot split the URL.
std::optional<UrlParts> SplitUrl(const Text& url);

// Sets one of the timeouts of a handle, in milliseconds, no longer than a DWORD holds.
void SetTimeout(HINTERNET handle, DWORD option, std::chrono::milliseconds bound);

}  // namespace plimo::wininet
