/*
 * Splits a URL with InternetCrackUrlA into fixed buffers for host and user name, and sets a
 * WinINet timeout bounded to what a DWORD holds.
 */
#include "net/wininet/url_parts.hpp"

#include <algorithm>
#include <array>

namespace plimo::wininet {

std::optional<UrlParts> SplitUrl(const Text& url) {
  std::array<char, INTERNET_MAX_HOST_NAME_LENGTH + 1> host{};
  std::array<char, INTERNET_MAX_USER_NAME_LENGTH + 1> user{};
  URL_COMPONENTSA components{};
  components.dwStructSize = sizeof components;
  components.lpszHostName = host.data();
  components.dwHostNameLength = static_cast<DWORD>(host.size());
  components.lpszUserName = user.data();
  components.dwUserNameLength = static_cast<DWORD>(user.size());
  // Path and query are found in place, so no length bound of a buffer applies to them.
  components.dwUrlPathLength = 1;
  components.dwExtraInfoLength = 1;
  if (!::InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) return std::nullopt;
  UrlParts parts;
  parts.scheme = components.nScheme;
  parts.host.assign(host.data(), components.dwHostNameLength);
  parts.port = components.nPort;
  parts.hasUser = components.dwUserNameLength > 0;
  if (components.lpszUrlPath) parts.object.assign(components.lpszUrlPath, components.dwUrlPathLength);
  if (components.lpszExtraInfo) parts.object.append(components.lpszExtraInfo, components.dwExtraInfoLength);
  parts.object = parts.object.substr(0, parts.object.find('#'));
  if (parts.object.empty()) parts.object = "/";
  return parts;
}

void SetTimeout(HINTERNET handle, DWORD option, std::chrono::milliseconds bound) {
  // A bound of zero or less becomes 1 ms, and one beyond MAXDWORD milliseconds becomes MAXDWORD,
  // so the cast never wraps.
  DWORD milliseconds = static_cast<DWORD>(std::clamp<long long>(bound.count(), 1, MAXDWORD));
  ::InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

}  // namespace plimo::wininet
