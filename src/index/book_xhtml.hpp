// The parts of a saved page as the book's XHTML: well-formed, and only elements and attributes that
// every EPUB reader accepts, with the pictures packed and the attachments named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "index/book_images.hpp"
#include "index/html_document.hpp"

namespace plimo {

// Text for an XHTML element or attribute value; characters that XML cannot hold are left out.
std::string XmlEscaped(std::string_view utf8);

struct XhtmlSource {
  std::string_view pageFolder;  // of the saved page in the archive: "" or "comment/"
  BookImages& images;
  // Nodes that the book shows elsewhere or not at all.
  const std::vector<const xmlNode*>& left;
};

// Where converted XHTML goes, piece by piece: a string, or a document of the book written out as it
// grows, so that a post of any size is never held whole.
class XhtmlSink {
 public:
  XhtmlSink& operator+=(std::string_view xhtml) {
    Append(xhtml);
    return *this;
  }

 protected:
  ~XhtmlSink() = default;
  virtual void Append(std::string_view xhtml) = 0;
};

// The children of node, converted, appended to xhtml.
void AppendXhtml(const xmlNode* node, const XhtmlSource& source, XhtmlSink& xhtml);
void AppendXhtml(const xmlNode* node, const XhtmlSource& source, std::string& xhtml);

}  // namespace plimo
