// The one escape of addresses and file names: a byte written as '%' and two upper-case hex digits.
// Each caller says which bytes may stand as they are, since a query value, a request line and a path
// of a page each keep a different set.
#pragma once

#include <string>
#include <string_view>

namespace plimo {

template <class KeepsByte>
std::string PercentEncoded(std::string_view bytes, KeepsByte keeps) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char character : bytes) {
    const auto byte = static_cast<unsigned char>(character);
    if (keeps(byte)) {
      encoded += character;
    } else {
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    }
  }
  return encoded;
}

// The bytes that RFC 3986 leaves unreserved: ASCII letters and digits, '-', '.', '_' and '~'.
inline bool IsUnreservedInUrls(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace plimo
