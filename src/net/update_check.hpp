// Once at start: does the developer's host announce a newer build?
#pragma once

#include <optional>
#include <string>

#include "net/internet_session.hpp"
#include "text/text.hpp"

namespace plimo {

inline constexpr int kBuildNumber = 33;
// "PB|<build>|<link>" and a line end: a kilobyte is room for any link worth following.
inline constexpr size_t kLargestVersionTextBytes = 4096;

// The link to a newer build when the version text announces one, cut at its first line break
// and only when it is an http:// or https:// URL to the update host or one of the service's hosts,
// without user information or a port, blanks or control bytes; nothing otherwise.
std::optional<Text> ReadUpdateLink(const Text& versionText);

// Fetches the version text and returns ReadUpdateLink of it. Silent on every failure.
[[nodiscard]] std::optional<Text> CheckForUpdate(const InternetSession& session);

}  // namespace plimo
