#include "net/update_check.hpp"

#include "net/fetch_page.hpp"
#include "net/run_settings.hpp"
#include "net/service.hpp"

namespace plimo {
namespace {

bool StartsWith(const Text& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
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
  if (!StartsWith(link, "http://") && !StartsWith(link, "https://")) return std::nullopt;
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
  return ReadUpdateLink(FetchPage(session, VersionTextUrl(), settings));
}

}  // namespace plimo
