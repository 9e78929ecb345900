/*
 * Decides whether an href is kept as a link to the web. It first checks the raw bytes: only
 * address characters, well-formed percent escapes, at most one '#', and brackets only around a
 * host. It then parses the href with libxml2's xmlParseURI. The parsed URI is held in a unique_ptr
 * that calls xmlFreeURI on every return. Only http or https with a non-empty server, or mailto
 * with a non-empty recipient, pass.
 */
#include "index/outside_links.hpp"

#include <libxml/uri.h>

#include <algorithm>
#include <memory>
#include <string>

namespace plimo {
namespace {

bool IsHexDigit(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F');
}

// Letters, digits and the marks that an address holds as they are; '[' and ']' only around a host.
bool IsAddressByte(char byte) {
  static constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=";
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         kMarks.find(byte) != std::string_view::npos;
}

bool HoldsOnlyAddressBytes(std::string_view href) {
  for (size_t at = 0; at < href.size(); ++at) {
    if (href[at] == '%') {
      // Each '%' needs two hex digits after it: a trailing "%2" or "%zz" fails.
      if (at + 2 >= href.size() || !IsHexDigit(href[at + 1]) || !IsHexDigit(href[at + 2])) return false;
      at += 2;
    } else if (!IsAddressByte(href[at])) {
      return false;
    }
  }
  // A second '#' fails even though each byte is allowed.
  return std::count(href.begin(), href.end(), '#') <= 1;
}

// Brackets belong around an address of the host and nowhere else.
bool BracketsOnlyAroundTheHost(std::string_view href) {
  const size_t open = href.find('[');
  const size_t close = href.find(']');
  if (open == std::string_view::npos && close == std::string_view::npos) return true;
  const size_t hostStart = href.find("://");
  return hostStart != std::string_view::npos && open == hostStart + 3 && close != std::string_view::npos &&
         close > open && href.find('[', open + 1) == std::string_view::npos &&
         href.find(']', close + 1) == std::string_view::npos;
}

struct UriFreer {
  void operator()(xmlURI* uri) const { xmlFreeURI(uri); }
};

}  // namespace

bool IsValidOutsideLink(std::string_view href) {
  if (!HoldsOnlyAddressBytes(href) || !BracketsOnlyAroundTheHost(href)) return false;
  // A string copy gives xmlParseURI the NUL-terminated input it takes.
  const std::string address(href);
  const std::unique_ptr<xmlURI, UriFreer> uri(xmlParseURI(address.c_str()));
  if (!uri || uri->scheme == nullptr) return false;
  const std::string scheme = uri->scheme;
  if (scheme == "http" || scheme == "https") return uri->server != nullptr && uri->server[0] != '\0';
  if (scheme == "mailto") {
    // The recipient is taken from path when the parser set it, else from opaque.
    const char* recipient = uri->path != nullptr ? uri->path : uri->opaque;
    return recipient != nullptr && recipient[0] != '\0';
  }
  return false;
}

}  // namespace plimo
