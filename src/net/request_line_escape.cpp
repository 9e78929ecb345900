#include "net/request_url.hpp"
#include "text/percent_encoding.hpp"

namespace plimo {

// A backslash is no character of a URL: WinINet takes it for a folder separator and climbs out of
// the path with it, so both systems send it escaped and ask the service for the same bytes.
Text EscapeForRequestLine(const Text& url) {
  return PercentEncoded(url, [](unsigned char byte) { return byte != ' ' && byte != '\\' && byte <= 127; });
}

}  // namespace plimo
