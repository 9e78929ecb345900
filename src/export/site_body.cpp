#include "export/site_body.hpp"

#include "export/clean_text.hpp"
#include "text/percent_encoding.hpp"

namespace plimo {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// How a page links a path with characters outside ASCII or with spaces.
std::string PercentEncodedPath(std::string_view path) {
  return PercentEncoded(path, [](unsigned char byte) {
    return byte > 0x20 && byte < 0x7F && byte != '%' && byte != '"' && byte != '\'';
  });
}

void ReplaceQuoted(std::string& body, const std::string& from, const std::string& to) {
  for (const char quote : {'"', '\''}) ReplaceAll(body, quote + from + quote, quote + to + quote);
}

// The text of an element with its tags left out and the common character references read.
std::string PlainText(std::string_view html) {
  static const std::pair<std::string_view, std::string_view> kReferences[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
  std::string text;
  bool inTag = false;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') inTag = true;
    if (!inTag) {
      bool read = false;
      for (const auto& [reference, character] : kReferences)
        if (html.substr(i, reference.size()) == reference) {
          text += character;
          i += reference.size() - 1;
          read = true;
          break;
        }
      if (!read) text += html[i];
    }
    if (html[i] == '>') inTag = false;
  }
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string LinkTextOf(std::string_view bodyHtml, std::string_view archivePath) {
  for (const std::string& path : {std::string(archivePath), PercentEncodedPath(archivePath)})
    for (const char quote : {'"', '\''}) {
      const std::string attribute = std::string("href=") + quote + path + quote;
      const size_t link = bodyHtml.find(attribute);
      if (link == std::string_view::npos) continue;
      const size_t textStart = bodyHtml.find('>', link + attribute.size());
      const size_t textEnd = bodyHtml.find("</a>", textStart);
      if (textStart == std::string_view::npos || textEnd == std::string_view::npos) continue;
      return CleanUtf8(PlainText(bodyHtml.substr(textStart + 1, textEnd - textStart - 1)),
                       LineBreaks::AsSpaces);
    }
  return std::string();
}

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
