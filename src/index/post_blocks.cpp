#include "index/post_blocks.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "blog/page_markers.hpp"
#include "index/markup_nesting.hpp"

namespace plimo {
namespace {

// The comment step scans the page for its comment links and appends, for each, an empty link to the
// comment page it saved, in the same order, at the page's very end.
constexpr const char* kCommentLinkMarker = "onclick=\"sublayer";
constexpr const char* kCommentLinkKind = "('";
constexpr std::string_view kSavedLinkStart = "<a href='";
constexpr std::string_view kSavedLinkEnd = "'></a>";
// The page step writes the titles of its posts, each followed by '/', in a title element before all.
constexpr std::string_view kTitlesStart = "<TITLE>";
constexpr std::string_view kTitlesEnd = "</TITLE>";

size_t Length(const char* marker) {
  return std::char_traits<char>::length(marker);
}

struct TitleMark {
  size_t at = 0;        // of the title marker
  size_t titleEnd = 0;  // one past the marker that ends the title
  Text title;
};

// As the run counted them: each marker after the end of the title before it.
std::vector<TitleMark> TitleMarks(const Text& page) {
  std::vector<TitleMark> marks;
  for (int at = Find(page, kTitleStart); at >= 0;) {
    const size_t from = static_cast<size_t>(at) + Length(kTitleStart);
    const int end = Find(page, kTitleEnd, static_cast<int>(from));
    if (end < 0) {
      marks.push_back({static_cast<size_t>(at), page.size(), page.substr(from)});
      break;
    }
    const size_t titleEnd = static_cast<size_t>(end) + Length(kTitleEnd);
    marks.push_back({static_cast<size_t>(at), titleEnd, page.substr(from, static_cast<size_t>(end) - from)});
    at = Find(page, kTitleStart, static_cast<int>(titleEnd));
  }
  return marks;
}

// Where the page's own markup starts: after the title element the run wrote, which holds the posts'
// titles as they came and so whatever markup they carry.
size_t ContentStart(const Text& page, const std::vector<TitleMark>& marks) {
  Text titles(kTitlesStart);
  for (const TitleMark& mark : marks) titles += mark.title + "/";
  titles += kTitlesEnd;
  return page.compare(0, titles.size(), titles) == 0 ? titles.size() : 0;
}

// The saved comment pages' links at the end of the page after `from`, at most `count` of them, in page
// order; and where they start.
std::vector<std::string> SavedCommentLinks(const Text& page, size_t from, size_t count,
                                           size_t& trailerStart) {
  std::vector<std::string> links;
  size_t end = page.size();
  while (links.size() < count && end >= from + kSavedLinkEnd.size() &&
         std::string_view(page).substr(end - kSavedLinkEnd.size(), kSavedLinkEnd.size()) == kSavedLinkEnd) {
    const size_t start = page.rfind(kSavedLinkStart, end - kSavedLinkEnd.size());
    if (start == Text::npos || start < from) break;
    const size_t linkStart = start + kSavedLinkStart.size();
    links.push_back(page.substr(linkStart, end - kSavedLinkEnd.size() - linkStart));
    end = start;
  }
  trailerStart = end;
  std::reverse(links.begin(), links.end());
  return links;
}

struct CommentLinkAt {
  size_t at = 0;
  int kind = 0;
};

std::vector<CommentLinkAt> CommentLinks(const Text& page, size_t from) {
  std::vector<CommentLinkAt> links;
  for (int at = Find(page, kCommentLinkMarker, static_cast<int>(from)); at >= 0;
       at = Find(page, kCommentLinkMarker, at + static_cast<int>(Length(kCommentLinkMarker)))) {
    const size_t kindAt = static_cast<size_t>(at) + Length(kCommentLinkMarker);
    int kind = 0;
    if (page.compare(kindAt, Length(kCommentLinkKind), kCommentLinkKind) == 0)
      kind = std::atoi(page.c_str() + kindAt + Length(kCommentLinkKind));
    links.push_back({static_cast<size_t>(at), kind});
  }
  return links;
}

// The stretches of the page between one title marker and the next: the first before the first marker,
// the last from the last marker to the saved comment links.
std::vector<size_t> StretchBounds(size_t contentStart, const std::vector<TitleMark>& marks,
                                  size_t trailerStart) {
  std::vector<size_t> bounds{contentStart};
  for (const TitleMark& mark : marks) bounds.push_back(std::max(mark.at, contentStart));
  bounds.push_back(std::max(trailerStart, bounds.back()));
  return bounds;
}

// The least nesting within each stretch between two titles: the level at which the two posts' elements
// meet, whatever a post left open or closed on its way.
std::vector<int> MeetingLevels(const Text& page, const std::vector<size_t>& bounds) {
  TagNesting nesting;
  std::vector<int> levels;
  for (size_t stretch = 0; stretch + 1 < bounds.size(); ++stretch) {
    int least = nesting.depth();
    size_t at = bounds[stretch];
    TagStep step;
    while (nesting.Next(page, at, bounds[stretch + 1], step)) least = std::min(least, nesting.depth());
    if (stretch >= 1 && stretch + 2 < bounds.size()) levels.push_back(least);
  }
  return levels;
}

// A post's element is the outermost one around its title that holds no other post: the level below it
// is where it meets the nearer of its neighbours, the page's own level for a page's only post.
int PostLevel(const std::vector<int>& meetings, size_t post) {
  int level = 0;
  if (post > 0) level = std::max(level, meetings[post - 1]);
  if (post < meetings.size()) level = std::max(level, meetings[post]);
  return level;
}

}  // namespace

std::vector<PostBlock> CutIntoPostBlocks(const Text& savedPage) {
  const std::vector<TitleMark> marks = TitleMarks(savedPage);
  if (marks.empty()) return {};
  const size_t contentStart = ContentStart(savedPage, marks);
  std::vector<CommentLinkAt> commentLinks = CommentLinks(savedPage, contentStart);
  size_t trailerStart = savedPage.size();
  const std::vector<std::string> savedLinks =
      SavedCommentLinks(savedPage, marks.back().titleEnd, commentLinks.size(), trailerStart);
  commentLinks.erase(std::remove_if(commentLinks.begin(), commentLinks.end(),
                                    [&](const CommentLinkAt& link) { return link.at >= trailerStart; }),
                     commentLinks.end());

  const std::vector<size_t> bounds = StretchBounds(contentStart, marks, trailerStart);
  const std::vector<int> meetings = MeetingLevels(savedPage, bounds);

  // Each post starts where the nesting last stood at its level before its title, and the page's last
  // post ends where the nesting first comes back to it after its title.
  std::vector<size_t> starts;
  size_t lastEnd = trailerStart;
  TagNesting nesting;
  for (size_t stretch = 0; stretch + 1 < bounds.size(); ++stretch) {
    const bool beforeATitle = stretch < marks.size();
    const int level = PostLevel(meetings, beforeATitle ? stretch : marks.size() - 1);
    const size_t earliest = stretch == 0 ? contentStart : marks[stretch - 1].titleEnd;
    std::optional<size_t> start;
    bool ended = false;
    size_t at = bounds[stretch];
    TagStep step;
    for (int before = nesting.depth(); nesting.Next(savedPage, at, bounds[stretch + 1], step);
         before = nesting.depth()) {
      if (beforeATitle && step.begin >= earliest && before <= level) start = step.begin;
      // Markup left open up to the title would swallow the post if its block began before it.
      if (step.unclosed) start.reset();
      if (!beforeATitle && !ended && step.begin >= marks.back().titleEnd && nesting.depth() <= level) {
        lastEnd = step.end;
        ended = true;
      }
    }
    if (!beforeATitle) break;
    if (nesting.depth() <= level) start = bounds[stretch + 1];
    starts.push_back(start.value_or(marks[stretch].at));
  }
  starts.push_back(std::max(lastEnd, starts.back()));

  std::vector<PostBlock> blocks;
  size_t link = 0;
  for (size_t post = 0; post < marks.size(); ++post) {
    PostBlock& block = blocks.emplace_back();
    block.anchor = static_cast<int>(post) + 1;
    block.markup = savedPage.substr(starts[post], starts[post + 1] - starts[post]);
    for (; link < commentLinks.size() && commentLinks[link].at < starts[post + 1]; ++link)
      if (commentLinks[link].at >= starts[post] && commentLinks[link].kind != 0 && link < savedLinks.size())
        block.commentPages.push_back({commentLinks[link].kind, savedLinks[link]});
  }
  return blocks;
}

}  // namespace plimo
