// Where a redirect leads, judged before it is followed: WinINet is told never to follow one itself.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

namespace plimo::wininet {

// The Location read against the URL the request is at now, when it leads to a permitted target;
// nothing otherwise.
std::optional<Text> RedirectTarget(const Text& currentUrl, std::string_view location);

}  // namespace plimo::wininet
