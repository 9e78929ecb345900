// An XML file read by libxml2's strict parser and asked by XPath, with the WordPress file's prefixes.
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <string>
#include <vector>

namespace plimo::test {

class XPathDocument {
 public:
  explicit XPathDocument(const std::filesystem::path& path);
  ~XPathDocument();
  XPathDocument(const XPathDocument&) = delete;
  XPathDocument& operator=(const XPathDocument&) = delete;

  bool wellFormed() const { return document_ != nullptr; }
  // The text of every node the expression selects, in document order.
  std::vector<std::string> All(const std::string& expression) const;
  // The text of the one node it selects, or "(N found)".
  std::string One(const std::string& expression) const;

 private:
  xmlDoc* document_;
  xmlXPathContext* context_;
};

}  // namespace plimo::test
