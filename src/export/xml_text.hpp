// Text of any origin made safe for an XML file: only characters that XML 1.0 may hold, whole UTF-8
// sequences, and markup characters escaped, so that nothing a blog held can end an element or a
// section early.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plimo {

// The characters of text that an XML document may hold: invalid or overlong UTF-8, surrogates, control
// characters other than tab, line feed and carriage return, U+FFFE and U+FFFF are left out.
std::string XmlCharacters(std::string_view text);
// The same, done in the text's own room: a body of many megabytes is not copied for it.
void KeepXmlCharacters(std::string& text);

// For an element's text or an attribute value in double quotes.
std::string XmlText(std::string_view text);

// A whole CDATA section holding text; a "]]>" in it is split across two sections.
std::string XmlCData(std::string_view text);

// The CDATA section of a text that holds only what XML may hold (see KeepXmlCharacters), handed to
// write piece by piece so that it is never built whole.
void WriteCData(std::string_view keptText, const std::function<void(std::string_view)>& write);

}  // namespace plimo
