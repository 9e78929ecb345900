#include "export/xml_text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace plimo {
namespace {

// The code point of the UTF-8 sequence at text[at] and its length; length 0 for a sequence that is
// not whole and shortest.
struct Decoded {
  uint32_t codePoint = 0;
  size_t length = 0;
};

Decoded DecodeAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t codePoint = 0;
  uint32_t smallest = 0;
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (size_t offset = 1; offset < length; ++offset) {
    if ((byte(offset) & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (byte(offset) & 0x3Fu);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
  return {codePoint, length};
}

bool XmlMayHold(uint32_t codePoint) {
  if (codePoint < 0x20) return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
  return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

}  // namespace

void KeepXmlCharacters(std::string& text) {
  size_t kept = 0;
  for (size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeAt(text, at);
    if (decoded.length == 0) {
      ++at;
      continue;
    }
    // What is kept never runs ahead of what is read, so the text can be moved down in place.
    if (XmlMayHold(decoded.codePoint)) {
      if (kept != at)
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), decoded.length,
                    text.begin() + static_cast<std::ptrdiff_t>(kept));
      kept += decoded.length;
    }
    at += decoded.length;
  }
  text.resize(kept);
}

std::string XmlCharacters(std::string_view text) {
  std::string kept(text);
  KeepXmlCharacters(kept);
  return kept;
}

std::string XmlText(std::string_view text) {
  const std::string kept = XmlCharacters(text);
  std::string escaped;
  escaped.reserve(kept.size());
  for (const char character : kept) {
    switch (character) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      // A carriage return would reach the reader as a line feed, or as a space in an attribute.
      case '\r':
        escaped += "&#13;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

void WriteCData(std::string_view keptText, const std::function<void(std::string_view)>& write) {
  constexpr std::string_view kEnd = "]]>";
  write("<![CDATA[");
  size_t from = 0;
  for (size_t at = keptText.find(kEnd); at != std::string_view::npos; at = keptText.find(kEnd, from)) {
    // "]]" closes this section and ">" opens the next one.
    write(keptText.substr(from, at + 2 - from));
    write("]]><![CDATA[");
    from = at + 2;
  }
  write(keptText.substr(from));
  write("]]>");
}

std::string XmlCData(std::string_view text) {
  const std::string kept = XmlCharacters(text);
  std::string section;
  section.reserve(kept.size() + 12);
  WriteCData(kept, [&](std::string_view piece) { section += piece; });
  return section;
}

}  // namespace plimo
