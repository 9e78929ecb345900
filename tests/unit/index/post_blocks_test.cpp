/*
 * Checks that CutIntoPostBlocks splits a saved list page into one block per post, and that markup
 * in one post can neither swallow nor expose another post. PostRow and SavedPage build a page in
 * the service's layout: three posts, a page frame before and after the post table, and links to
 * the saved comment pages. The first post's title and body carry each case's unbalanced or open
 * markup. Each block is then parsed on its own and read with ReadPostParts. A last test checks
 * WithNestingBound, which drops tags nested past a depth but keeps their text.
 */
#include "index/post_blocks.hpp"

#include <gtest/gtest.h>

#include "index/markup_nesting.hpp"
#include "index/post_parts.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int times) {
  std::string repeated;
  for (int time = 0; time < times; ++time) repeated += piece;
  return repeated;
}

// A post as the service writes it in the row of its list's table.
std::string PostRow(int number, const std::string& titleMarkup, const std::string& bodyMarkup) {
  // The number appears in the anchor name (10 followed by it), the title 글N, the date's day, the
  // body text 본문N and the comment link arguments. Each field of a block can therefore be traced
  // back to its post.
  const std::string no = std::to_string(number);
  return "<tr><td>\n<a name=\"10" + no +
         "\"></a>\n<table class=\"post-head\"><tr><td class=\"title\">"
         "<span class=\"pcol1 itemSubjectBoldfont\">" +
         titleMarkup + "글" + no +
         "</span></td>\n<td><a href=\"javascript:parent.blogNev('/post/postList.jsp','blogger','1');\">"
         "<span class=\"ct\">일기</span></a></td></tr>\n<tr><td><p class=\"date fil5 pcol2\">2007-03-0" +
         no + " 10:00</p></td></tr>\n</table>\n<div class=\"post-body\">" + bodyMarkup + "<p>본문" + no +
         "</p></div>\n<div class=\"post-foot\"><a href=\"#\" onclick=\"sublayer('1','" + no + "','10" + no +
         "'); return false;\">덧글</a> |</div>\n</td></tr>\n";
}

// A list page as the run saves it: the titles it found, the page's frame, the posts, the links to the
// saved comment pages.
std::string SavedPage(const std::string& firstTitleMarkup, const std::string& firstBodyMarkup) {
  // The TITLE element lists the three titles separated by slashes, with the first case's title
  // markup placed before them, so that markup also lands in the page head.
  std::string page = "<TITLE>" + firstTitleMarkup +
                     "글1/글2/글3/</TITLE><script>function sublayer() {}</script>"
                     "<table><tr><td>1 페이지</td></tr></table><!-- table -->\n<table class=\"post-list\">\n";
  page += PostRow(1, firstTitleMarkup, firstBodyMarkup) + PostRow(2, "", "") + PostRow(3, "", "");
  page += "</table>\n<table><tr><td>1 페이지</td></tr></table>";
  // One comment link per post, R11 followed by the post number. Each link is expected to end up in
  // the block of that post alone.
  for (int number = 1; number <= 3; ++number)
    page += "<a href='comment/R11" + std::to_string(number) + ".html'></a>";
  return page;
}

TEST(PostBlocks, WhatOnePostHoldsNeverCostsAnotherOne) {
  const struct {
    const char* name;
    std::string title;
    std::string body;
  } cases[] = {
      {"a plain page", "", ""},
      {"a table in the title", "<table><tr><td>", ""},
      {"a script in the title", "<script>var a = '", ""},
      {"a style in the title", "<style>", ""},
      {"a comment in the title", "<!--", ""},
      {"a title in the title", "<title>", ""},
      {"the page's end in the title", "</td></tr></table></body></html>", ""},
      {"a frameset in the title", "<frameset><frame src=x>", ""},
      {"a comment in the body", "", "<!--"},
      {"a body nested 300 deep", "", Repeated("<div>", 300) + "깊이" + Repeated("</div>", 300)},
      {"a body left open 300 deep", "", Repeated("<span><b>", 150) + "열림"},
      {"a body of stray end tags", "", Repeated("</td></tr></table>", 100)},
      {"an unclosed quote in the body", "", "<p title=\"끝없이>"},
  };
  // Every case must still yield three blocks whose anchors count 1 to 3, each holding only its own
  // comment page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PostBlock> blocks = CutIntoPostBlocks(*Utf8ToCp949(SavedPage(c.title, c.body)));
    ASSERT_EQ(blocks.size(), 3u);
    for (size_t index = 0; index < blocks.size(); ++index) {
      const std::string number = std::to_string(index + 1);
      const PostBlock& block = blocks[index];
      EXPECT_EQ(block.anchor, static_cast<int>(index) + 1);
      ASSERT_EQ(block.commentPages.size(), 1u);
      EXPECT_EQ(block.commentPages[0].location, "comment/R11" + number + ".html");
      const HtmlDocument parsed = ParsePostBlock(block);
      const std::optional<PostParts> post = ReadPostParts(block, parsed);
      ASSERT_TRUE(post.has_value()) << number;
      // The post that holds the markup reads as the markup lets it; the others as they are.
      if (index > 0 || c.title.empty()) {
        EXPECT_EQ(post->title, "글" + number);
        EXPECT_EQ(post->category, "일기");
        EXPECT_EQ(post->date, "2007-03-0" + number + " 10:00");
      }
      const std::string text = VisibleText(post->container);
      // The first post's own body text is not required, since markup such as an open comment may
      // hide it. Every post must still leave the other posts' body text out.
      if (index > 0) {
        EXPECT_NE(text.find("본문" + number), std::string::npos) << text;
      }
      for (int other = 1; other <= 3; ++other) {
        if (other == static_cast<int>(index) + 1) continue;
        EXPECT_EQ(text.find("본문" + std::to_string(other)), std::string::npos) << number << ": " << text;
      }
    }
  }
}

// An empty page, a page that only redirects, and a page whose TITLE is empty give no blocks at
// all.
TEST(PostBlocks, APageWithoutTitlesHasNone) {
  for (const char* page : {"", "<script>location.href='P1.html';</script>", "<TITLE></TITLE><p>글</p>"})
    EXPECT_TRUE(CutIntoPostBlocks(page).empty()) << page;
}

// Only open elements count toward the bound. Void elements like br and img, and p or li closed by
// a following sibling, do not deepen it. Tags inside scripts, comments or quoted attribute values
// are not counted, and stray end tags are kept as they are.
TEST(MarkupNesting, ElementsPastTheBoundLoseTheirTagsButKeepTheirText) {
  const struct {
    std::string html;
    int bound;
    std::string bounded;
  } cases[] = {
      {"<div><p>글</p><br><img src=a></div>", 2, "<div><p>글</p><br><img src=a></div>"},
      {"<div><div><div>깊이</div></div></div>끝", 2, "<div><div>깊이</div></div>끝"},
      {"<b><i><u>열림", 1, "<b>열림"},
      {"<p>하나<p>둘<p>셋", 1, "<p>하나<p>둘<p>셋"},
      {"<ul><li>하나<li>둘</ul>", 2, "<ul><li>하나<li>둘</ul>"},
      {"<div><script>if (a < b) '<div><div>';</script><div>글</div></div>", 2,
       "<div><script>if (a < b) '<div><div>';</script><div>글</div></div>"},
      {"<div><!-- <div><div> --><div>글</div></div>", 2, "<div><!-- <div><div> --><div>글</div></div>"},
      {"<div title='>'><div><div>글</div></div></div>", 2, "<div title='>'><div>글</div></div>"},
      {"</div></div><div>글</div>", 1, "</div></div><div>글</div>"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithNestingBound(c.html, c.bound), c.bounded) << c.html;
}

}  // namespace
}  // namespace plimo
