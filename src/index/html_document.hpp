// A saved page of the archive (code page 949) read into a tree by libxml2's HTML parser, in UTF-8.
#pragma once

#include <libxml/HTMLparser.h>

#include <memory>
#include <string>
#include <string_view>

#include "text/text.hpp"

namespace plimo {

class HtmlDocument {
 public:
  // Never fails: the parser recovers from anything, and an empty text gives an empty document. A
  // page handed over is let go before the parser starts, so that a large page is not held twice.
  static HtmlDocument FromPage(const Text& cp949Page);
  static HtmlDocument FromPage(Text&& cp949Page);

  // The body element, or nullptr for a document without one.
  const xmlNode* Body() const;

 private:
  struct Freer {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
  };
  explicit HtmlDocument(xmlDoc* document) : document_(document) {}
  static HtmlDocument Parsed(std::string utf8);
  std::unique_ptr<xmlDoc, Freer> document_;
};

bool IsElement(const xmlNode* node, std::string_view name);
// The attribute's value, empty when it is missing.
std::string AttributeOf(const xmlNode* node, const char* name);
// All text below node, as a reader sees it: runs of white space as one space, trimmed.
std::string VisibleText(const xmlNode* node);
// A piece of the service's HTML (a title as the list page wrote it) as plain text.
std::string PlainTextOf(const Text& cp949Html);

}  // namespace plimo
