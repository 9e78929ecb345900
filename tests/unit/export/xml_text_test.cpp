/*
 * Checks XmlText and XmlCData by wrapping their output in an element and reading it back with
 * libxml2. Each case thereby proves both that the result is well-formed and that a parser recovers
 * the intended text.
 */
#include "export/xml_text.hpp"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

namespace plimo {
namespace {

// The text of the document's root element as a strict XML parser reads it; nothing when the
// document is not well-formed.
std::optional<std::string> ParsedText(const std::string& document) {
  // XML_PARSE_NONET keeps the parser off the network, and the other two flags keep its diagnostics
  // quiet.
  xmlDoc* parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (parsed == nullptr) return std::nullopt;
  xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(parsed));
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  xmlFreeDoc(parsed);
  return text;
}

struct EscapeCase {
  const char* name;
  std::string input;
  std::string readBack;  // what a parser finds in the element, from the text and from the section
};

// Text that XML cannot hold, such as most control bytes, NUL, malformed UTF-8 and noncharacters,
// is dropped; everything else comes back unchanged, including CDATA end markers and markup.
const EscapeCase kCases[] = {
    {"Korean", "한국어 제목", "한국어 제목"},
    {"Markup", "<b>\"a\" & 'b'</b>", "<b>\"a\" & 'b'</b>"},
    {"SectionEnd", "a]]>b]]>", "a]]>b]]>"},
    {"SectionEndSplitAcrossBrackets", "]]]]>>", "]]]]>>"},
    {"ControlBytesDropped",
     std::string("a\x0b"
                 "b\x01\x1f"
                 "c\td\n",
                 9),
     "abc\td\n"},
    {"NulDropped", std::string("a\0b", 3), "ab"},
    {"InvalidUtf8Dropped",
     "a\xff\xfe"
     "b\xed\xa0\x80"
     "c\xc0\xaf"
     "d\xe4\xb8",
     "abcd"},
    {"NonCharactersDropped",
     "a\xef\xbf\xbe"
     "b\xef\xbf\xbf"
     "c",
     "abc"},
    {"ScriptEnd", "</script><script>alert(1)</script>", "</script><script>alert(1)</script>"},
    {"FourByteCharacterKept", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
};

class XmlEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(XmlEscaping, ReadsBackWhatXmlMayHoldAsTextAndAsSection) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(ParsedText("<a>" + XmlText(c.input) + "</a>"), c.readBack);
  EXPECT_EQ(ParsedText("<a>" + XmlCData(c.input) + "</a>"), c.readBack);
  // Attribute-value normalization turns tabs and line breaks into spaces, so an attribute is only
  // checked for well-formedness.
  EXPECT_EQ(ParsedText("<a b=\"" + XmlText(c.input) + "\"/>").has_value(), true);
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlEscaping, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(XmlEscaping, KeepsCarriageReturnsOfElementTextAsCharacters) {
  // A parser turns a raw CR LF into LF, so XmlText must write the carriage return as a character
  // reference for it to survive.
  EXPECT_EQ(ParsedText("<a>" + XmlText("a\r\nb") + "</a>"), "a\r\nb");
}

}  // namespace
}  // namespace plimo
