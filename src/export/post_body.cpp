#include "export/post_body.hpp"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

#include "export/media_address.hpp"
#include "export/xml_text.hpp"
#include "index/book_images.hpp"
#include "index/outside_links.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// The service's page design, saved once for every page; no post's own picture.
constexpr std::string_view kLayoutImages[] = {"images/bg_dot.gif", "images/bg_dot01.gif",
                                              "images/ico_disk.gif", "images/ico_n.gif",
                                              "images/btn_addmypaper.gif"};

// Elements kept under their own name; others give up their tags and keep their text, and those of
// kDropped go whole.
constexpr const char* kKept[] = {
    "p",   "div", "blockquote", "pre",  "h1",   "h2",     "h3",     "h4",  "h5",      "h6",   "ul", "ol",
    "li",  "dl",  "dt",         "dd",   "span", "b",      "strong", "i",   "em",      "u",    "s",  "strike",
    "sub", "sup", "small",      "code", "cite", "center", "font",   "big", "address", "table"};
// The parts of a table, kept only inside a table the body keeps: the service laid out its pages in
// tables, and a post's own element can be a cell of one.
constexpr const char* kTableParts[] = {"tbody", "thead", "tfoot", "tr", "td", "th", "caption"};
constexpr const char* kDropped[] = {"style", "iframe", "frame",    "noscript", "object", "embed", "form",
                                    "input", "select", "button",   "head",     "title",  "map",   "applet",
                                    "audio", "video",  "textarea", "link",     "meta"};
constexpr const char* kEmpty[] = {"br", "hr"};

bool Listed(const xmlNode* element, const auto& names) {
  const char* name = reinterpret_cast<const char*>(element->name);
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* listed) { return std::strcmp(listed, name) == 0; });
}

constexpr const char* kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The saved pages end their lines with CR LF; the body is HTML that knows line feeds alone.
std::string WithoutCarriageReturns(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r')
      lines += text[at];
    else if (at + 1 == text.size() || text[at + 1] != '\n')
      lines += '\n';
  }
  return lines;
}

class BodyWriter {
 public:
  // Room for the body from the start: a Korean character of the code page takes half as much again
  // in UTF-8, and a body of many megabytes that outgrew its room would stand twice in memory.
  BodyWriter(const std::vector<const xmlNode*>& left, const Text& archiveRoot, size_t sourceBytes)
      : left_(left), archiveRoot_(archiveRoot) {
    html_.reserve(sourceBytes + sourceBytes / 2);
  }

  void Children(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (std::find(left_.begin(), left_.end(), child) != left_.end()) continue;
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
        TextNode(child);
      else if (child->type == XML_ELEMENT_NODE)
        Element(child);
    }
  }

  // Trimmed in place: a body may run to many megabytes, and a copy of it would cost as much again.
  // A body of blanks alone, or none, is left empty.
  PostBody Result() && {
    const size_t first = html_.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
      html_.clear();
    } else {
      html_.resize(html_.find_last_not_of(kBlanks) + 1);
      html_.erase(0, first);
    }
    return {std::move(html_), std::move(media_)};
  }

 private:
  void TextNode(const xmlNode* node) {
    const std::string_view text = node->content ? reinterpret_cast<const char*>(node->content) : "";
    const std::string_view trimmed = Trimmed(text);
    // What stood between the comment and relay links, which are gone.
    if (trimmed == "|") return;
    // A picture's address as an element's text, which the page's script shows as the picture.
    if (trimmed.starts_with("images/") && trimmed.find(' ') == std::string_view::npos &&
        Picture(std::string(trimmed), ""))
      return;
    html_ += XmlText(WithoutCarriageReturns(text));
  }

  void Element(const xmlNode* element) {
    if (IsElement(element, "script")) return ScriptPictures(element);
    if (IsElement(element, "img")) {
      Picture(AttributeOf(element, "src"), AttributeOf(element, "alt"));
      return;
    }
    if (IsElement(element, "a")) return Link(element);
    if (Listed(element, kDropped)) return;
    if (Listed(element, kEmpty)) {
      html_ += std::string("<") + reinterpret_cast<const char*>(element->name) + " />";
      return;
    }
    const bool tablePart = Listed(element, kTableParts);
    if (tablePart ? tablesOpen_ == 0 : !Listed(element, kKept)) return Children(element);
    const std::string name = reinterpret_cast<const char*>(element->name);
    const size_t start = html_.size();
    html_ += "<" + name + ">";
    const size_t contentStart = html_.size();
    if (IsElement(element, "table")) ++tablesOpen_;
    Children(element);
    if (IsElement(element, "table")) --tablesOpen_;
    // An element left empty by what was dropped from it (the service's controls) would only take room.
    if (!tablePart && Trimmed(std::string_view(html_).substr(contentStart)).empty()) {
      html_.resize(start);
      return;
    }
    html_ += "</" + name + ">";
  }

  // showImage('images/a.jpg', 400): the service's script that writes a picture into the page.
  void ScriptPictures(const xmlNode* script) {
    std::string code;
    for (const xmlNode* child = script->children; child != nullptr; child = child->next)
      if (child->content != nullptr) code += reinterpret_cast<const char*>(child->content);
    constexpr std::string_view kCall = "showImage('";
    for (size_t at = code.find(kCall); at != std::string::npos; at = code.find(kCall, at + 1)) {
      const size_t begin = at + kCall.size();
      const size_t end = code.find('\'', begin);
      if (end == std::string::npos) break;
      Picture(code.substr(begin, end - begin), "");
    }
  }

  // False when src is no picture the body can show.
  bool Picture(const std::string& src, const std::string& alt) {
    if (IsValidOutsideLink(src) && !src.starts_with("mailto:")) {
      html_ += "<img src=\"" + XmlText(src) + "\" alt=\"" + XmlText(alt) + "\" />";
      return true;
    }
    const std::optional<std::string> location = ArchiveLocation(src, "");
    if (!location || !location->starts_with("images/")) return false;
    if (std::find(std::begin(kLayoutImages), std::end(kLayoutImages), *location) != std::end(kLayoutImages))
      return true;
    const std::string address = Saved(*location, true);
    if (address.empty()) return false;
    html_ += "<img src=\"" + XmlText(address) + "\" alt=\"" + XmlText(alt) + "\" />";
    return true;
  }

  void Link(const xmlNode* link) {
    const std::string href = AttributeOf(link, "href");
    // The service's own controls (comments, relays, scraps) ran its scripts.
    if (href.starts_with("javascript:") || !AttributeOf(link, "onclick").empty()) return;
    std::string address;
    if (IsValidOutsideLink(href)) {
      address = href;
    } else if (const auto location = ArchiveLocation(href, ""); location && location->starts_with("files/")) {
      address = Saved(*location, false);
    }
    if (address.empty()) return Children(link);
    html_ += "<a href=\"" + XmlText(address) + "\">";
    Children(link);
    html_ += "</a>";
  }

  // The file's location, listed once as the post's media; or its address at the service when the
  // archive lacks it, empty when that is not known either.
  std::string Saved(const std::string& location, bool picture) {
    const std::optional<Text> path = ArchiveFilePath(archiveRoot_, location);
    if (!path || !FileExists(*path)) return OriginalAddressOf(location);
    if (listed_.insert(location).second) media_.push_back({location, OriginalAddressOf(location), picture});
    return location;
  }

  const std::vector<const xmlNode*>& left_;
  const Text& archiveRoot_;
  std::string html_;
  std::vector<ExportedMedia> media_;
  std::set<std::string> listed_;
  int tablesOpen_ = 0;
};

}  // namespace

PostBody ReadPostBody(const xmlNode* container, const std::vector<const xmlNode*>& left,
                      const Text& archiveRoot, size_t sourceBytes) {
  BodyWriter writer(left, archiveRoot, sourceBytes);
  writer.Children(container);
  return std::move(writer).Result();
}

}  // namespace plimo
