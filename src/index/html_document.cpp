#include "index/html_document.hpp"

#include <cstring>

#include "platform/codepage.hpp"

namespace plimo {
namespace {

// The pages declare euc-kr for the browser; the parser is given UTF-8, and a declaration it
// believed would make it decode the converted text a second time.
// Rebuilt in one pass: a replacement in place moves the rest of the page each time.
void DropCharsetDeclarations(std::string& utf8) {
  constexpr std::string_view kDeclared = "charset=euc-kr";
  size_t at = utf8.find(kDeclared);
  if (at == std::string::npos) return;
  std::string rewritten;
  rewritten.reserve(utf8.size());
  size_t copied = 0;
  for (; at != std::string::npos; at = utf8.find(kDeclared, copied)) {
    rewritten.append(utf8, copied, at - copied);
    rewritten += "charset=utf-8";
    copied = at + kDeclared.size();
  }
  rewritten.append(utf8, copied, std::string::npos);
  utf8 = std::move(rewritten);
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

}  // namespace

HtmlDocument HtmlDocument::FromPage(const Text& cp949Page) {
  std::string utf8 = Cp949ToUtf8Lossy(cp949Page);
  DropCharsetDeclarations(utf8);
  if (utf8.empty()) utf8 = "<html><body></body></html>";
  constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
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
