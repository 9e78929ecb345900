#include "export/site_body.hpp"

#include <cctype>

#include "export/clean_text.hpp"

namespace plimo {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// How a page links a path with characters outside ASCII or with spaces.
std::string PercentEncodedPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char byte : path) {
    if (byte > 0x20 && byte < 0x7F && byte != '%' && byte != '"' && byte != '\'') {
      encoded += static_cast<char>(byte);
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

void ReplaceQuoted(std::string& body, const std::string& from, const std::string& to) {
  for (const char quote : {'"', '\''}) ReplaceAll(body, quote + from + quote, quote + to + quote);
}

}  // namespace

std::string SiteBody(std::string_view bodyHtml, const std::vector<MovedLink>& links) {
  std::string body = CleanUtf8(bodyHtml, LineBreaks::Keep);
  for (const MovedLink& link : links) {
    ReplaceQuoted(body, link.archivePath, link.target);
    const std::string encoded = PercentEncodedPath(link.archivePath);
    if (encoded != link.archivePath) ReplaceQuoted(body, encoded, link.target);
  }
  // The generator reads "{{<" and "{{%" as the start of a shortcode and fails on one it does not
  // know; a character reference reads the same to a browser.
  ReplaceAll(body, "{{", "{&#123;");
  return body;
}

}  // namespace plimo
