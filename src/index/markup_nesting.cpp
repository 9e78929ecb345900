/*
 * Tracks where elements would open and close, tag by tag, to find how deep a piece of HTML nests
 * without building a tree. TagNesting::Next scans for the next tag and passes start and end tags
 * to Open and Close. Open and Close keep a stack of open elements and a count of open elements by
 * name, so a stray end tag is found without searching the stack. Past kDeepestNamed the elements
 * are only counted in untracked_. WithNestingBound runs one TagNesting over a whole string and
 * leaves out each tag that Open or Close marked as past the bound.
 */
#include "index/markup_nesting.hpp"

#include <algorithm>

namespace plimo {
namespace {

// Deeper than this the elements are only counted, so that a page of nothing but start tags costs no
// more memory than its depth; no page that a person wrote comes near it.
constexpr size_t kDeepestNamed = 4096;

// XORs in each byte, then multiplies, in wrapping 32-bit arithmetic; constexpr so the tables below
// are built at compile time.
constexpr uint32_t NameHash(std::string_view lowercaseName) {
  uint32_t hash = 2166136261u;
  for (const char letter : lowercaseName) hash = (hash ^ static_cast<unsigned char>(letter)) * 16777619u;
  return hash;
}

bool IsAsciiLetter(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsNameByte(char byte) {
  return IsAsciiLetter(byte) || (byte >= '0' && byte <= '9') || byte == '-' || byte == ':' || byte == '_';
}

char Lower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

template <size_t Count>
bool OneOf(uint32_t name, const uint32_t (&names)[Count]) {
  return std::find(names, names + Count, name) != names + Count;
}

// Elements that never hold anything.
constexpr uint32_t kVoid[] = {NameHash("area"),  NameHash("base"),  NameHash("basefont"), NameHash("br"),
                              NameHash("col"),   NameHash("embed"), NameHash("frame"),    NameHash("hr"),
                              NameHash("img"),   NameHash("input"), NameHash("isindex"),  NameHash("keygen"),
                              NameHash("link"),  NameHash("meta"),  NameHash("param"),    NameHash("source"),
                              NameHash("track"), NameHash("wbr")};
// The parser leaves a second html, head or body tag out, start or end.
constexpr uint32_t kFrame[] = {NameHash("html"), NameHash("head"), NameHash("body")};
// Their content is text up to their own end tag.
constexpr uint32_t kRawText[] = {NameHash("script"), NameHash("style")};
// Start tags that close an open paragraph.
constexpr uint32_t kClosingParagraph[] = {
    NameHash("p"),  NameHash("div"),    NameHash("table"),      NameHash("ul"),     NameHash("ol"),
    NameHash("dl"), NameHash("pre"),    NameHash("blockquote"), NameHash("center"), NameHash("form"),
    NameHash("h1"), NameHash("h2"),     NameHash("h3"),         NameHash("h4"),     NameHash("h5"),
    NameHash("h6"), NameHash("address")};
constexpr uint32_t kCell[] = {NameHash("td"), NameHash("th")};
constexpr uint32_t kClosingCell[] = {NameHash("td"), NameHash("th"), NameHash("tr")};
constexpr uint32_t kClosedBySame[] = {NameHash("li"), NameHash("dt"), NameHash("dd"), NameHash("tr"),
                                      NameHash("option")};
constexpr uint32_t kRow = NameHash("tr");

// Whether a start tag of name closes the open element, as the parser closes it.
bool ClosesOpen(uint32_t name, uint32_t open) {
  // An open p closes on any block start tag: an open p followed by a div start tag closes the p
  // first.
  if (open == NameHash("p")) return OneOf(name, kClosingParagraph);
  // An open td or th closes on another cell or on a row.
  if (OneOf(open, kCell)) return OneOf(name, kClosingCell);
  // Elements such as li and option close only on a start tag of their own name.
  return OneOf(open, kClosedBySame) && name == open;
}

size_t FindCaseless(std::string_view text, size_t from, size_t to, std::string_view lowercaseNeedle) {
  // Guards the unsigned subtraction that would come from to - size.
  if (to < lowercaseNeedle.size()) return std::string_view::npos;
  for (size_t at = from; at + lowercaseNeedle.size() <= to; ++at) {
    size_t matched = 0;
    while (matched < lowercaseNeedle.size() && Lower(text[at + matched]) == lowercaseNeedle[matched])
      ++matched;
    if (matched == lowercaseNeedle.size()) return at;
  }
  return std::string_view::npos;
}

// One past the '>' that ends a tag whose name ends at `at`; a quoted value may hold '>'.
size_t TagEnd(std::string_view text, size_t at, size_t to) {
  char quote = 0;
  bool afterEquals = false;
  // A quote opens a quoted value only right after '=', with blanks allowed between them, so an
  // apostrophe in a bare word does not start one.
  for (; at < to; ++at) {
    const char byte = text[at];
    if (quote != 0) {
      if (byte == quote) quote = 0;
    } else if (afterEquals && (byte == '"' || byte == '\'')) {
      quote = byte;
    } else if (byte == '>') {
      return at + 1;
    }
    if (byte == '=')
      afterEquals = true;
    else if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n')
      afterEquals = false;
  }
  // A tag that the range ends before its '>' runs to `to`.
  return to;
}

}  // namespace

bool TagNesting::Next(std::string_view text, size_t& at, size_t to, TagStep& step) {
  // A range past the end of text is cut to it.
  to = std::min(to, text.size());
  while (at < to) {
    const size_t open = text.find('<', at);
    // A '<' that is the range's last byte is left as text.
    if (open == std::string_view::npos || open + 1 >= to) break;
    at = open + 1;
    step = TagStep{open, open, false, false};
    if (text.substr(open, 4) == "<!--") {
      // Searched only up to `to`, so an unclosed comment ends at the range and does not swallow
      // the next range.
      const size_t close = text.substr(0, to).find("-->", open + 4);
      step.unclosed = close == std::string_view::npos;
      step.end = at = step.unclosed ? to : close + 3;
      return true;
    }
    // Doctypes and processing instructions run to the next '>' and do not change the nesting.
    if (text[at] == '!' || text[at] == '?') {
      const size_t close = text.substr(0, to).find('>', at);
      step.unclosed = close == std::string_view::npos;
      step.end = at = step.unclosed ? to : close + 1;
      return true;
    }
    const bool closing = text[at] == '/';
    const size_t nameStart = closing ? at + 1 : at;
    // A '<' not followed by a letter, as in "a < b", is text; at is already past it, so the scan
    // goes on.
    if (nameStart >= to || !IsAsciiLetter(text[nameStart])) continue;
    std::string lowercaseName;
    size_t nameEnd = nameStart;
    for (; nameEnd < to && IsNameByte(text[nameEnd]); ++nameEnd) lowercaseName += Lower(text[nameEnd]);
    const uint32_t name = NameHash(lowercaseName);
    step.end = at = TagEnd(text, nameEnd, to);
    step.unclosed = step.end == to && text[to - 1] != '>';
    const bool selfClosed = step.end - open >= 2 && text.substr(step.end - 2, 2) == "/>";
    // Extra html, head or body tags are reported but never open or close anything.
    if (OneOf(name, kFrame)) return true;
    if (closing) {
      Close(name, step);
    } else if (OneOf(name, kRawText)) {
      // Script and style content is skipped to a caseless match of its own end tag; such an
      // element is never opened, so it never counts toward depth.
      const size_t endTag = FindCaseless(text, at, to, "</" + lowercaseName);
      step.unclosed = endTag == std::string_view::npos;
      step.end = at = step.unclosed ? to : TagEnd(text, endTag + 2, to);
    } else if (!OneOf(name, kVoid) && !selfClosed) {
      Open(name, step);
    }
    return true;
  }
  // Marks the whole range as read, so the caller's loop ends.
  at = to;
  return false;
}

void TagNesting::Open(uint32_t name, TagStep& step) {
  if (untracked_ == 0 && !open_.empty() && ClosesOpen(name, open_.back().name)) {
    const uint32_t closed = open_.back().name;
    Pop();
    // A new row closes an open cell and then the row around it: in "<tr><td>a<tr>", td and the
    // first tr close, and the new tr becomes their sibling.
    if (closed != kRow && name == kRow && !open_.empty() && open_.back().name == kRow) Pop();
  }
  // The depth the new element would have. With a bound of 2, a third nested div has depth 2 before
  // it and 3 after, so it is beyond.
  const bool beyond = depth() + 1 > depthBound_;
  step.beyondBound = beyond;
  // Once anything is untracked, every deeper element is only counted too, so the named stack stays
  // a prefix of the real nesting.
  if (untracked_ > 0 || open_.size() >= kDeepestNamed)
    ++untracked_;
  else
    open_.push_back({name, beyond});
  // Only elements kept on open_ are counted by name, which keeps openByName_ matching open_.
  if (untracked_ == 0) ++openByName_[name];
}

void TagNesting::Pop() {
  --openByName_[open_.back().name];
  open_.pop_back();
}

void TagNesting::Close(uint32_t name, TagStep& step) {
  // Past the named depth any end tag closes the deepest counted element, whatever its name; the
  // check matches the one Open made when that element opened.
  if (untracked_ > 0) {
    step.beyondBound = depth() > depthBound_;
    --untracked_;
    return;
  }
  const auto open = openByName_.find(name);
  // An end tag with nothing of its name open is ignored and leaves the nesting as it was.
  if (open == openByName_.end() || open->second == 0) return;
  while (open_.back().name != name) Pop();
  // The end tag takes the mark its start tag got, so both tags of an element are dropped together
  // or kept together.
  step.beyondBound = open_.back().beyondBound;
  Pop();
}

std::string WithNestingBound(std::string html, int depthBound) {
  TagNesting nesting(depthBound);
  std::string bounded;
  size_t copied = 0;
  size_t at = 0;
  TagStep step;
  while (nesting.Next(html, at, html.size(), step)) {
    if (!step.beyondBound) continue;
    // Copies the text between dropped tags; a dropped script or comment range never occurs, since
    // only Open and Close set beyondBound.
    bounded.append(html, copied, step.begin - copied);
    copied = step.end;
  }
  // Nothing was dropped, so the input is returned without a second copy. With a bound of 1,
  // "<div><b>x</b></div>" becomes "<div>x</div>".
  if (copied == 0) return html;
  bounded.append(html, copied);
  return bounded;
}

}  // namespace plimo
