/*
 * Parses an XML file once and answers XPath queries with the text of the selected nodes. A failed
 * parse leaves both pointers null, and every query then comes back empty.
 */
#include "support/xpath_document.hpp"

#include <libxml/xpathInternals.h>

namespace plimo::test {

// NONET keeps the parser from fetching over the network; HUGE lifts libxml2's size limits.
XPathDocument::XPathDocument(const std::filesystem::path& path)
    : document_(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE)),
      context_(document_ ? xmlXPathNewContext(document_) : nullptr) {
  if (context_ == nullptr) return;
  // Registered so that expressions can use the wp:, content: and dc: prefixes.
  xmlXPathRegisterNs(context_, BAD_CAST "wp", BAD_CAST "http://wordpress.org/export/1.2/");
  xmlXPathRegisterNs(context_, BAD_CAST "content", BAD_CAST "http://purl.org/rss/1.0/modules/content/");
  xmlXPathRegisterNs(context_, BAD_CAST "dc", BAD_CAST "http://purl.org/dc/elements/1.1/");
}

XPathDocument::~XPathDocument() {
  if (context_) xmlXPathFreeContext(context_);
  if (document_) xmlFreeDoc(document_);
}

std::vector<std::string> XPathDocument::All(const std::string& expression) const {
  std::vector<std::string> found;
  if (context_ == nullptr) return found;
  xmlXPathObject* result = xmlXPathEvalExpression(BAD_CAST expression.c_str(), context_);
  if (result == nullptr) return found;
  for (int index = 0; result->nodesetval && index < result->nodesetval->nodeNr; ++index) {
    xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[index]);
    found.emplace_back(reinterpret_cast<const char*>(text));
    // The content is copied into the string before the libxml2 buffer is freed.
    xmlFree(text);
  }
  xmlXPathFreeObject(result);
  return found;
}

std::string XPathDocument::One(const std::string& expression) const {
  const std::vector<std::string> all = All(expression);
  // Zero or several matches give a marker such as "(0 found)" or "(3 found)", which no expected
  // text equals.
  return all.size() == 1 ? all.front() : "(" + std::to_string(all.size()) + " found)";
}

}  // namespace plimo::test
