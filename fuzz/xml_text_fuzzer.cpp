// The export's XML text on arbitrary bytes: as an element's text, an attribute value and a CDATA
// section, it leaves a document well-formed, and a strict parser reads back every character that XML
// may hold and nothing else.
#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "export/xml_text.hpp"
#include "silent_view.hpp"

namespace {

std::optional<std::string> ReadBack(const std::string& document) {
  xmlDoc* parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (parsed == nullptr) return std::nullopt;
  xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(parsed));
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  xmlFreeDoc(parsed);
  return text;
}

// XML reads a carriage return in element text as a line end.
std::string AsParsed(std::string text) {
  std::string lines;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r') {
      lines += text[at];
    } else if (at + 1 == text.size() || text[at + 1] != '\n') {
      lines += '\n';
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string kept = plimo::XmlCharacters(input);
  if (plimo::XmlCharacters(kept) != kept) plimo::fuzz::Violated("what is kept is kept again", input);
  if (ReadBack("<a>" + plimo::XmlText(input) + "</a>") != kept)
    plimo::fuzz::Violated("element text reads back as the characters kept", input);
  if (ReadBack("<a>" + plimo::XmlCData(input) + "</a>") != AsParsed(kept))
    plimo::fuzz::Violated("a section reads back as the characters kept", input);
  if (!ReadBack("<a b=\"" + plimo::XmlText(input) + "\"/>"))
    plimo::fuzz::Violated("an attribute value leaves the document well-formed", input);
  return 0;
}
