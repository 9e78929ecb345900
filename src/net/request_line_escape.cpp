#include "net/request_url.hpp"

namespace plimo {

// A backslash is no character of a URL: WinINet takes it for a folder separator and climbs out of
// the path with it, so both systems send it escaped and ask the service for the same bytes.
Text EscapeForRequestLine(const Text& url) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  Text escaped;
  escaped.reserve(url.size());
  for (unsigned char byte : url) {
    if (byte == ' ' || byte == '\\' || byte > 127) {
      escaped += '%';
      escaped += kHexDigits[byte >> 4];
      escaped += kHexDigits[byte & 0x0F];
    } else {
      escaped += static_cast<char>(byte);
    }
  }
  return escaped;
}

}  // namespace plimo
