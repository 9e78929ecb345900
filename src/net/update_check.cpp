#include "net/update_check.hpp"

#include <algorithm>

#include "net/fetch_page.hpp"
#include "net/run_settings.hpp"
#include "net/service.hpp"

namespace plimo {
namespace {

bool StartsWith(const Text& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

bool IsHostNameByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '.' || byte == '-';
}

// An http:// or https:// link whose authority is a host name alone, and that host the update host
// or the service's. No URL parser is asked: whatever a browser might read as user information, a
// port or another host ('@', ':', '\', '%', brackets) is refused by name, the same on every system.
bool LeadsToOurHosts(const Text& link) {
  Text rest;
  if (StartsWith(link, "http://")) {
    rest = link.substr(7);
  } else if (StartsWith(link, "https://")) {
    rest = link.substr(8);
  } else {
    return false;
  }
  const Text host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && std::all_of(host.begin(), host.end(), IsHostNameByte) && IsServiceHost(host);
}

}  // namespace

std::optional<Text> ReadUpdateLink(const Text& versionText) {
  const int first = Find(versionText, "|");
  if (Left(versionText, first) != "PB") return std::nullopt;
  const int second = Find(versionText, "|", first + 1);
  const Text number = Mid(versionText, first + 1, second - first - 1);
  if (ReadNumber(number) <= kBuildNumber) return std::nullopt;
  // The link comes from a plain-HTTP reply: only a web address, and only its first line, may reach
  // the browser.
  Text link = Right(versionText, static_cast<int>(versionText.size()) - second - 1);
  link = link.substr(0, link.find_first_of("\r\n"));
  if (!LeadsToOurHosts(link)) return std::nullopt;
  // A control byte or a blank is no part of an address, and would reach a terminal or a browser's
  // command line as something else.
  for (unsigned char byte : link)
    if (byte <= ' ' || byte == 0x7F) return std::nullopt;
  return link;
}

std::optional<Text> CheckForUpdate(const InternetSession& session) {
  RunSettings settings;
  // The text is one short line; anything longer is not it.
  settings.largestPageBytes = kLargestVersionTextBytes;
  const auto versionText = FetchPage(session, VersionTextUrl(), settings);
  if (!versionText) return std::nullopt;
  return ReadUpdateLink(versionText->text);
}

}  // namespace plimo
