// Where a request of the session may go: plain HTTP to the service's own hosts or the update host.
// Plain HTTP always takes the configured proxy, and a reply cannot send the program to a host, or
// through a scheme, of its choosing.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

typedef void CURL;

namespace plimo {

// True for an absolute http:// URL on the default port, without user information, whose host is
// the service's or the update host.
bool IsPermittedTarget(const Text& url);

// The Location value of a redirect read against the URL the request is at now, ready for the request
// line, when it leads to a permitted target; nothing otherwise. libcurl follows no redirect itself.
[[nodiscard]] std::optional<Text> PermittedRedirectTarget(CURL* request, std::string_view location);

}  // namespace plimo
