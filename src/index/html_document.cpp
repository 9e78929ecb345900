#include "index/html_document.hpp"

#include <algorithm>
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
// Rewritten in place in one pass: the new declaration is the shorter, so what follows it only moves
// down, and the page is neither copied nor moved once for each declaration.
void DropCharsetDeclarations(std::string& utf8) {
  constexpr std::string_view kDeclared = "charset=euc-kr";
  constexpr std::string_view kUtf8 = "charset=utf-8";
  size_t written = 0;
  size_t read = 0;
  for (size_t at = utf8.find(kDeclared); at != std::string::npos; at = utf8.find(kDeclared, read)) {
    std::memmove(utf8.data() + written, utf8.data() + read, at - read);
    written += at - read;
    std::memcpy(utf8.data() + written, kUtf8.data(), kUtf8.size());
    written += kUtf8.size();
    read = at + kDeclared.size();
  }
  std::memmove(utf8.data() + written, utf8.data() + read, utf8.size() - read);
  utf8.resize(written + utf8.size() - read);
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

// The converted page as the parser's input, read a piece at a time: given the whole text at once,
// the parser would copy it, and decode the copy into a third.
struct PageReader {
  std::string_view unread;

  static int Read(void* context, char* buffer, int length) {
    auto* reader = static_cast<PageReader*>(context);
    const size_t count = std::min(reader->unread.size(), static_cast<size_t>(length));
    std::memcpy(buffer, reader->unread.data(), count);
    reader->unread.remove_prefix(count);
    return static_cast<int>(count);
  }
};

}  // namespace

HtmlDocument HtmlDocument::Parsed(std::string utf8) {
  HoldWithin(utf8, kLongestPage);
  DropCharsetDeclarations(utf8);
  utf8 = WithNestingBound(std::move(utf8), kDeepestElement);
  if (utf8.empty()) utf8 = "<html><body></body></html>";
  constexpr int kOptions =
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;
  PageReader reader{utf8};
  return HtmlDocument(htmlReadIO(PageReader::Read, nullptr, &reader, nullptr, "UTF-8", kOptions));
}

HtmlDocument HtmlDocument::FromPage(const Text& cp949Page) {
  return Parsed(Cp949ToUtf8Lossy(cp949Page));
}

HtmlDocument HtmlDocument::FromPage(Text&& cp949Page) {
  std::string utf8 = Cp949ToUtf8Lossy(cp949Page);
  Text().swap(cp949Page);
  return Parsed(std::move(utf8));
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
