#include "index/book_xhtml.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "index/outside_links.hpp"

namespace plimo {
namespace {

enum class Kind { Dropped, Unwrapped, Block, Phrase, List, ListItem, Image, Link, LineBreak, Rule, Script };

struct ElementRule {
  const char* name;
  Kind kind;
  const char* written;  // the element the book writes in its place
};

// The service's pages are HTML 4 of the early web; the book keeps their text and structure in
// elements that are valid XHTML wherever they stand. Tables laid out pages, not data, and become
// blocks.
constexpr ElementRule kRules[] = {
    {"p", Kind::Block, "p"},
    {"div", Kind::Block, "div"},
    {"center", Kind::Block, "div"},
    {"blockquote", Kind::Block, "blockquote"},
    {"pre", Kind::Block, "pre"},
    {"h1", Kind::Block, "h4"},
    {"h2", Kind::Block, "h4"},
    {"h3", Kind::Block, "h4"},
    {"h4", Kind::Block, "h4"},
    {"h5", Kind::Block, "h5"},
    {"h6", Kind::Block, "h6"},
    {"table", Kind::Block, "div"},
    {"tbody", Kind::Unwrapped, ""},
    {"thead", Kind::Unwrapped, ""},
    {"tfoot", Kind::Unwrapped, ""},
    {"tr", Kind::Block, "div"},
    {"td", Kind::Block, "div"},
    {"th", Kind::Block, "div"},
    {"caption", Kind::Block, "div"},
    {"dl", Kind::Block, "div"},
    {"dt", Kind::Block, "div"},
    {"dd", Kind::Block, "div"},
    {"address", Kind::Block, "div"},
    {"ul", Kind::List, "ul"},
    {"ol", Kind::List, "ol"},
    {"li", Kind::ListItem, "li"},
    {"span", Kind::Phrase, "span"},
    {"font", Kind::Phrase, "span"},
    {"big", Kind::Phrase, "span"},
    {"b", Kind::Phrase, "b"},
    {"strong", Kind::Phrase, "strong"},
    {"i", Kind::Phrase, "i"},
    {"em", Kind::Phrase, "em"},
    {"u", Kind::Phrase, "u"},
    {"s", Kind::Phrase, "s"},
    {"strike", Kind::Phrase, "s"},
    {"sub", Kind::Phrase, "sub"},
    {"sup", Kind::Phrase, "sup"},
    {"small", Kind::Phrase, "small"},
    {"code", Kind::Phrase, "code"},
    {"cite", Kind::Phrase, "cite"},
    {"br", Kind::LineBreak, "br"},
    {"hr", Kind::Rule, "hr"},
    {"img", Kind::Image, "img"},
    {"a", Kind::Link, "a"},
    {"script", Kind::Script, ""},
    {"style", Kind::Dropped, ""},
    {"iframe", Kind::Dropped, ""},
    {"frame", Kind::Dropped, ""},
    {"noscript", Kind::Dropped, ""},
    {"object", Kind::Dropped, ""},
    {"embed", Kind::Dropped, ""},
    {"form", Kind::Dropped, ""},
    {"input", Kind::Dropped, ""},
    {"textarea", Kind::Unwrapped, ""},
    {"select", Kind::Dropped, ""},
    {"button", Kind::Dropped, ""},
    {"head", Kind::Dropped, ""},
    {"title", Kind::Dropped, ""},
    {"map", Kind::Dropped, ""},
    {"applet", Kind::Dropped, ""},
    {"audio", Kind::Dropped, ""},
    {"video", Kind::Dropped, ""},
};

const ElementRule kUnknown = {"", Kind::Unwrapped, ""};

const ElementRule& RuleOf(const xmlNode* element) {
  const char* name = reinterpret_cast<const char*>(element->name);
  for (const ElementRule& rule : kRules)
    if (std::strcmp(rule.name, name) == 0) return rule;
  return kUnknown;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

enum class LinkKind { Dropped, Outside, Attachment, Local };

// Links that ran the service's scripts mean nothing in a book; addresses on the web stay links when
// they are whole addresses, and keep only their text when not;
// attachments were saved beside the archive and not packed, so the book names their file; other
// links of the archive lead to pages that the book does not hold.
LinkKind LinkKindOf(const xmlNode* link) {
  const std::string href = AttributeOf(link, "href");
  if (StartsWith(href, "javascript:") || !AttributeOf(link, "onclick").empty()) return LinkKind::Dropped;
  if (IsValidOutsideLink(href)) return LinkKind::Outside;
  if (const auto location = ArchiveLocation(href, ""); location && StartsWith(*location, "files/"))
    return LinkKind::Attachment;
  return LinkKind::Local;
}

class Writer {
 public:
  Writer(const XhtmlSource& source, XhtmlSink& xhtml) : source_(source), xhtml_(xhtml) {}

  void Children(const xmlNode* node, bool preformatted) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (IsLeft(child)) continue;
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
        Text(child, preformatted);
      else if (child->type == XML_ELEMENT_NODE)
        Element(child, preformatted);
    }
  }

 private:
  bool IsLeft(const xmlNode* node) const {
    return std::find(source_.left.begin(), source_.left.end(), node) != source_.left.end();
  }

  // A separator between links that are gone ("덧글 2 | 엮인글 1 |") would stand alone.
  void Text(const xmlNode* node, bool preformatted) {
    const std::string_view text = node->content ? reinterpret_cast<const char*>(node->content) : "";
    const std::string_view trimmed = Trimmed(text);
    if (trimmed == "|") return;
    // A picture's address written as the element's text is shown by the page's script as the picture.
    if (!preformatted && trimmed.starts_with("images/") && trimmed.find(' ') == std::string_view::npos)
      if (const auto name = source_.images.Add(std::string(trimmed), source_.pageFolder))
        return Picture(*name, "");
    Escaped(text);
  }

  // A text of any length goes out a piece at a time, each cut where a character begins. Readers that
  // parse with libxml2's default bounds stop at a text run over 10 MB and lose the rest of the page,
  // so a long text is written as runs of at most a megabyte, each in an element of its own.
  void Escaped(std::string_view text) {
    constexpr size_t kPiece = 64 * 1024;
    constexpr size_t kLongestRun = 1u << 20;
    const bool inRuns = text.size() > kLongestRun;
    if (inRuns) xhtml_ += "<span>";
    size_t run = 0;
    while (!text.empty()) {
      size_t cut = std::min(kPiece, text.size());
      while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      if (cut == 0) cut = std::min(kPiece, text.size());
      const std::string escaped = XmlEscaped(text.substr(0, cut));
      text.remove_prefix(cut);
      if (inRuns && run > 0 && run + escaped.size() > kLongestRun) {
        xhtml_ += "</span><span>";
        run = 0;
      }
      xhtml_ += escaped;
      run += escaped.size();
    }
    if (inRuns) xhtml_ += "</span>";
  }

  void Element(const xmlNode* element, bool preformatted) {
    const ElementRule& rule = RuleOf(element);
    switch (rule.kind) {
      case Kind::Dropped:
        return;
      case Kind::Unwrapped:
        return Children(element, preformatted);
      case Kind::Script:
        return ScriptPicture(element);
      case Kind::LineBreak:
      case Kind::Rule:
        xhtml_ += std::string("<") + rule.written + "/>";
        return;
      case Kind::Image:
        if (const auto picture = source_.images.Add(AttributeOf(element, "src"), source_.pageFolder))
          Picture(*picture, AttributeOf(element, "alt"));
        return;
      case Kind::Link:
        return Link(element, preformatted);
      case Kind::Phrase:
        if (HoldsBlock(element)) return Children(element, preformatted);
        return Wrapped(element, rule.written, preformatted);
      case Kind::Block:
        if (IsPhraseOnly(rule.written) && HoldsBlock(element)) return Wrapped(element, "div", false);
        return Wrapped(element, rule.written, preformatted || std::strcmp(rule.written, "pre") == 0);
      case Kind::List:
        return Wrapped(element, HoldsOnlyItems(element) ? rule.written : "div", preformatted);
      case Kind::ListItem:
        return Wrapped(element, IsKeptList(element->parent) ? "li" : "div", preformatted);
    }
  }

  void Wrapped(const xmlNode* element, const char* written, bool preformatted) {
    xhtml_ += std::string("<") + written + ">";
    Children(element, preformatted);
    xhtml_ += std::string("</") + written + ">";
  }

  // A picture that the book could not pack is named where it stood, so that the reader knows of it.
  void Picture(const BookPicture& picture, const std::string& alt) {
    if (picture.name.empty()) {
      xhtml_ += "<span class=\"left-out\">(그림을 싣지 못했습니다)</span>";
      return;
    }
    xhtml_ += "<img src=\"" + XmlEscaped(picture.name) + "\" alt=\"" + XmlEscaped(alt) + "\"/>";
  }

  // showImage('images/a.jpg', 400): the service's own script that writes a picture into the page.
  void ScriptPicture(const xmlNode* script) {
    const std::string code = ScriptText(script);
    constexpr std::string_view kCall = "showImage('";
    for (size_t at = code.find(kCall); at != std::string::npos; at = code.find(kCall, at + 1)) {
      const size_t begin = at + kCall.size();
      const size_t end = code.find('\'', begin);
      if (end == std::string::npos) break;
      if (const auto picture = source_.images.Add(code.substr(begin, end - begin), source_.pageFolder))
        Picture(*picture, "");
    }
  }

  static std::string ScriptText(const xmlNode* script) {
    std::string text;
    for (const xmlNode* child = script->children; child != nullptr; child = child->next)
      if (child->content != nullptr) text += reinterpret_cast<const char*>(child->content);
    return text;
  }

  void Link(const xmlNode* link, bool preformatted) {
    switch (LinkKindOf(link)) {
      case LinkKind::Dropped:
        return;
      case LinkKind::Local:
        return Children(link, preformatted);
      case LinkKind::Attachment: {
        const std::string name = VisibleText(link);
        const std::string file = *ArchiveLocation(AttributeOf(link, "href"), "");
        xhtml_ += "<span class=\"attachment\">" + XmlEscaped(name.empty() ? file : name + " (" + file + ")") +
                  "</span>";
        return;
      }
      case LinkKind::Outside:
        // A link inside a link is no link of its own: only its text is kept.
        if (insideLink_ || HoldsBlock(link)) return Children(link, preformatted);
        xhtml_ += "<a href=\"" + XmlEscaped(AttributeOf(link, "href")) + "\">";
        insideLink_ = true;
        Children(link, preformatted);
        insideLink_ = false;
        xhtml_ += "</a>";
        return;
    }
  }

  static bool IsPhraseOnly(const char* written) {
    return std::strcmp(written, "p") == 0 || std::strcmp(written, "pre") == 0 || written[0] == 'h';
  }

  // Whether what the book writes for the element's children holds a block, which no phrase and no
  // paragraph may hold. Each answer is kept: asked again for every phrase around the element, it
  // would cost the page's size times its depth.
  bool HoldsBlock(const xmlNode* element) const {
    const auto known = holdsBlock_.find(element);
    if (known != holdsBlock_.end()) return known->second;
    return holdsBlock_[element] = FindsBlock(element);
  }

  bool FindsBlock(const xmlNode* element) const {
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE || IsLeft(child)) continue;
      const Kind kind = RuleOf(child).kind;
      if (kind == Kind::Block || kind == Kind::List || kind == Kind::ListItem || kind == Kind::Rule)
        return true;
      if ((kind == Kind::Unwrapped || kind == Kind::Phrase || kind == Kind::Link) && HoldsBlock(child))
        return true;
    }
    return false;
  }

  bool HoldsOnlyItems(const xmlNode* list) const {
    for (const xmlNode* child = list->children; child != nullptr; child = child->next) {
      if (IsLeft(child)) continue;
      if (child->type == XML_ELEMENT_NODE && RuleOf(child).kind != Kind::ListItem &&
          RuleOf(child).kind != Kind::Dropped)
        return false;
      if (child->type == XML_TEXT_NODE && child->content != nullptr &&
          !Trimmed(reinterpret_cast<const char*>(child->content)).empty())
        return false;
    }
    return true;
  }

  // Asked by every item of a list: the answer is kept, or a list of n items would cost n * n.
  bool IsKeptList(const xmlNode* parent) const {
    const auto known = keptLists_.find(parent);
    if (known != keptLists_.end()) return known->second;
    return keptLists_[parent] = parent != nullptr && parent->type == XML_ELEMENT_NODE &&
                                RuleOf(parent).kind == Kind::List && !IsLeft(parent) &&
                                HoldsOnlyItems(parent);
  }

  const XhtmlSource& source_;
  XhtmlSink& xhtml_;
  mutable std::unordered_map<const xmlNode*, bool> holdsBlock_;
  mutable std::unordered_map<const xmlNode*, bool> keptLists_;
  bool insideLink_ = false;
};

class StringSink final : public XhtmlSink {
 public:
  explicit StringSink(std::string& xhtml) : xhtml_(xhtml) {}

 private:
  void Append(std::string_view xhtml) override { xhtml_ += xhtml; }
  std::string& xhtml_;
};

// The length of the UTF-8 sequence that starts with byte, 0 for a byte that starts none.
size_t SequenceLength(unsigned char byte) {
  if (byte < 0x80) return 1;
  if (byte >= 0xC2 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string XmlEscaped(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const unsigned char byte = static_cast<unsigned char>(utf8[at]);
    const size_t length = SequenceLength(byte);
    if (length == 0 || at + length > utf8.size()) {
      ++at;
      continue;
    }
    const std::string_view sequence = utf8.substr(at, length);
    at += length;
    switch (byte) {
      case '&':
        escaped += "&amp;";
        continue;
      case '<':
        escaped += "&lt;";
        continue;
      case '>':
        escaped += "&gt;";
        continue;
      case '"':
        escaped += "&quot;";
        continue;
      default:
        break;
    }
    if (byte < 0x20 && byte != '\t' && byte != '\n') continue;
    if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF") continue;
    escaped += sequence;
  }
  return escaped;
}

void AppendXhtml(const xmlNode* node, const XhtmlSource& source, XhtmlSink& xhtml) {
  Writer(source, xhtml).Children(node, false);
}

void AppendXhtml(const xmlNode* node, const XhtmlSource& source, std::string& xhtml) {
  StringSink sink(xhtml);
  AppendXhtml(node, source, sink);
}

}  // namespace plimo
