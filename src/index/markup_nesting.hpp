// How deep the elements of a piece of HTML nest, read tag by tag without building a tree: where a
// parser's elements would open and close, so that a page can be cut and bounded before it is parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plimo {

struct TagStep {
  size_t begin = 0;  // of the tag, or of a comment or script taken whole
  size_t end = 0;    // one past it
  // A start tag that opens an element past the depth bound, or the end tag of such an element.
  bool beyondBound = false;
  // A comment, script or tag that the range ended before it was closed.
  bool unclosed = false;
};

class TagNesting {
 public:
  explicit TagNesting(int depthBound = INT32_MAX) : depthBound_(depthBound) {}

  // The next tag of text[at, to), read with the open elements of the earlier calls; false when the
  // range holds no more. A comment, a script or a tag that the range leaves unclosed ends at `to`, so
  // that what one range holds never swallows the next.
  bool Next(std::string_view text, size_t& at, size_t to, TagStep& step);

  // The elements open after the last tag read.
  int depth() const { return static_cast<int>(open_.size()) + untracked_; }

 private:
  struct OpenElement {
    uint32_t name;
    bool beyondBound;
  };
  void Open(uint32_t name, TagStep& step);
  void Close(uint32_t name, TagStep& step);
  void Pop();

  int depthBound_;
  std::vector<OpenElement> open_;
  std::unordered_map<uint32_t, int> openByName_;  // so that a stray end tag is known as such at once
  int untracked_ = 0;                             // open past the deepest that is kept by name
};

// The html with every tag that nests deeper than depthBound left out; the text inside stays.
std::string WithNestingBound(std::string html, int depthBound);

}  // namespace plimo
