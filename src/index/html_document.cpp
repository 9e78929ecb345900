#include "index/html_document.hpp"

#include <cstring>

#include "index/markup_nesting.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

// The parser's own bounds stop it at the first text run over 10 MB or element nested 256 deep, and
// what follows is lost; so it is given its largest bounds, and the page is held within smaller ones
// of its own: elements nested deeper lose their tags, not their text, and text past the longest page
// a run saves is left out.
constexpr int kDeepestElement = 200;
constexpr size_t kLongestPage = 32u << 20;

// The pages declare euc-kr for the browser; the parser is given UTF-8, and a declaration it
// believed would make it decode the converted text a second time.
void DropCharsetDeclarations(std::string& utf8) {
  for (size_t at = 0; (at = utf8.find("charset=euc-kr", at)) != std::string::npos;)
    utf8.replace(at, 14, "charset=utf-8");
}

void AppendText(const xmlNode* node, std::string& text) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content != nullptr) text += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE && !IsElement(child, "script") && !IsElement(child, "style")) {
      if (IsElement(child, "br") || IsElement(child, "p") || IsElement(child, "div")) text += ' ';
      AppendText(child, text);
    }
  }
}

std::string Collapsed(const std::string& text) {
  std::string collapsed;
  bool space = false;
  for (const char byte : text) {
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') {
      space = !collapsed.empty();
      continue;
    }
    if (space) collapsed += ' ';
    space = false;
    collapsed += byte;
  }
  return collapsed;
}

// Cut at a character's start, so that the UTF-8 stays whole.
void HoldWithin(std::string& utf8, size_t length) {
  if (utf8.size() <= length) return;
  while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
  utf8.resize(length);
}

}  // namespace

HtmlDocument HtmlDocument::FromPage(const Text& cp949Page) {
  std::string utf8 = Cp949ToUtf8Lossy(cp949Page);
  HoldWithin(utf8, kLongestPage);
  DropCharsetDeclarations(utf8);
  utf8 = WithNestingBound(std::move(utf8), kDeepestElement);
  if (utf8.empty()) utf8 = "<html><body></body></html>";
  constexpr int kOptions =
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;
  return HtmlDocument(htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kOptions));
}

const xmlNode* HtmlDocument::Body() const {
  if (!document_) return nullptr;
  const xmlNode* root = xmlDocGetRootElement(document_.get());
  for (const xmlNode* child = root ? root->children : nullptr; child != nullptr; child = child->next)
    if (IsElement(child, "body")) return child;
  return nullptr;
}

bool IsElement(const xmlNode* node, std::string_view name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         name == reinterpret_cast<const char*>(node->name);
}

std::string AttributeOf(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string VisibleText(const xmlNode* node) {
  std::string text;
  AppendText(node, text);
  return Collapsed(text);
}

std::string PlainTextOf(const Text& cp949Html) {
  const HtmlDocument fragment = HtmlDocument::FromPage("<body>" + cp949Html + "</body>");
  return fragment.Body() ? VisibleText(fragment.Body()) : std::string();
}

}  // namespace plimo
