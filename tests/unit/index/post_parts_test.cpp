/*
 * Checks how a saved list page becomes book content. ReadPage cuts a page into post blocks, parses
 * each one, and reads its title, category, date, anchor and comment page links with ReadPostParts.
 * BodyOf renders one post's container as XHTML, leaving out the nodes the post shows apart. The
 * BookXhtml tests call AppendXhtml directly on pages parsed with HtmlDocument::FromPage. They
 * check which elements are rewritten to ones readers accept, how pictures are packed through
 * BookImages, which links survive, how very long text is split, and which characters XmlEscaped
 * drops.
 */
#include "index/post_parts.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "index/book_xhtml.hpp"
#include "platform/codepage.hpp"
#include "sim/pictures.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// A post as the service's list page writes it, in the row of the page's table.
std::string PostRow(const std::string& title, const std::string& key, const std::string& category,
                    const std::string& date, const std::string& text, const std::string& logNo, int number) {
  // number is the post's place on the page and logNo its number in the anchor and the footer
  // links. Saved comment pages are named R, then the kind, the post's number and logNo, so R21100
  // is kind 2 of post 1 with logNo 100.
  const std::string no = std::to_string(number);
  return "<tr><td><a name=\"" + logNo + "\"></a><table><tr><td><span class=\"pcol1 itemSubjectBoldfont\">" +
         title + "</span></td><td><a href=\"javascript:parent.blogNev('/post/postList.jsp','blogger','" +
         key + "');\"><span class=\"ct\">" + category +
         "</span></a></td></tr><tr><td><p class=\"date fil5 pcol2\">" + date +
         "</p></td></tr></table><div class=\"post-body\"><p>" + text + "</p></div><div class=\"post-foot\">" +
         "<a href=\"#\" id=\"Com" + no + "\" onclick=\"sublayer('1','" + no + "','" + logNo +
         "'); return false;\">덧글 2</a> |<a href=\"#\" onclick=\"sublayer('2','" + no + "','" + logNo +
         "'); return false;\">엮인글 1</a> |</div></td></tr>";
}

// A saved page read as the book reads it: cut into blocks, each parsed on its own.
struct ReadPage {
  // Blocks that ReadPostParts rejects are skipped, but their parsed documents are still kept.
  // emplace_back on a deque never moves the documents it already holds, so earlier posts can keep
  // pointing into them.
  explicit ReadPage(const std::string& utf8Page) {
    for (const PostBlock& block : CutIntoPostBlocks(*Utf8ToCp949(utf8Page))) {
      const HtmlDocument& parsed = documents.emplace_back(ParsePostBlock(block));
      if (const std::optional<PostParts> post = ReadPostParts(block, parsed)) posts.push_back(*post);
    }
  }
  std::deque<HtmlDocument> documents;
  std::vector<PostParts> posts;
};

std::string BodyOf(const PostParts& post) {
  // BookImages over an empty path, as the posts rendered here hold no pictures to pack.
  BookImages images{Text()};
  std::string xhtml;
  AppendXhtml(post.container, {"", images, post.shownApart}, xhtml);
  return xhtml;
}

// Each comment link after the table goes, with its kind, to the post whose logNo it carries. Each
// body shows only its own post's text: the other post's text, the date, the footer's comment count
// and its separator are all left out.
TEST(PostParts, ReadsEachPostOfAListPageWithItsOwnBodyAndSavedCommentPages) {
  const std::string page =
      "<TITLE>첫 글/둘째 글/</TITLE><script>function sublayer( ch, no, logNo) {}</script>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"><table class=\"post-list\">" +
      PostRow("첫 글", "12", "일기", "2007-03-10 15:20", "첫째 본문", "100", 1) +
      PostRow("둘째 &amp; 글", "7", "여행", "2007-03-09 08:00", "둘째 본문", "200", 2) +
      "</table><a href='comment/R11100.html'></a><a href='comment/R21100.html'></a>"
      "<a href='comment/R12200.html'></a><a href='comment/R22200.html'></a>";
  const ReadPage read(page);
  const std::vector<PostParts>& posts = read.posts;
  ASSERT_EQ(posts.size(), 2u);

  const struct {
    int anchor;
    const char* title;
    const char* category;
    const char* date;
    const char* text;
    const char* otherText;
    std::vector<std::pair<int, std::string>> comments;
  } expected[] = {
      {1,
       "첫 글",
       "일기",
       "2007-03-10 15:20",
       "첫째 본문",
       "둘째 본문",
       {{1, "comment/R11100.html"}, {2, "comment/R21100.html"}}},
      {2,
       "둘째 & 글",
       "여행",
       "2007-03-09 08:00",
       "둘째 본문",
       "첫째 본문",
       {{1, "comment/R12200.html"}, {2, "comment/R22200.html"}}},
  };
  for (size_t index = 0; index < posts.size(); ++index) {
    const PostParts& post = posts[index];
    const auto& want = expected[index];
    EXPECT_EQ(post.anchor, want.anchor);
    EXPECT_EQ(post.title, want.title);
    EXPECT_EQ(post.category, want.category);
    EXPECT_EQ(post.date, want.date);
    std::vector<std::pair<int, std::string>> comments;
    for (const CommentPageLink& link : post.commentPages) comments.emplace_back(link.kind, link.location);
    EXPECT_EQ(comments, want.comments) << want.title;
    const std::string body = BodyOf(post);
    EXPECT_NE(body.find(want.text), std::string::npos) << body;
    for (const char* shownApart : {want.otherText, want.date, "덧글 2", "|"})
      EXPECT_EQ(body.find(shownApart), std::string::npos) << shownApart << " in " << body;
  }
}

// The navigation tables before and after the post table belong to the page, not to its only post,
// so they never reach the body.
TEST(PostParts, TheOnlyPostOfAPageLeavesThePageFrameOut) {
  const std::string page =
      "<table><tr><td>[◀ 이전페이지] 1 페이지</td></tr></table><table class=\"post-list\">" +
      PostRow("하나뿐인 글", "3", "일기", "2007-01-01 00:00", "본문", "300", 1) +
      "</table><table><tr><td>[다음페이지 ▶]</td></tr></table>";
  const ReadPage read(page);
  const std::vector<PostParts>& posts = read.posts;
  ASSERT_EQ(posts.size(), 1u);
  const std::string body = BodyOf(posts[0]);
  EXPECT_NE(body.find("본문"), std::string::npos);
  EXPECT_EQ(body.find("페이지"), std::string::npos) << body;
}

// A page that only redirects and an empty page both give no blocks.
TEST(PostParts, ThePageAfterTheLastHoldsNoPost) {
  EXPECT_TRUE(CutIntoPostBlocks("<script>location.href='P1.html';</script>").empty());
  EXPECT_TRUE(CutIntoPostBlocks("").empty());
}

// The cases check four things. showImage calls and img-caption paragraphs become img elements, and
// an image path resolves against the page folder, so ../avicon/b.jpg is found from comment/. Of
// the four failing images only two leave the left-out notice. Blocks inside inline elements are
// lifted out, tables and text-holding lists become nested divs, and h1 becomes h4. Links that run
// script vanish with their content, file links become attachment spans, local or invalid links
// keep only their text, and nested links are flattened.
TEST(BookXhtml, KeepsTextAndPicturesInElementsEveryReaderAccepts) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder.native() / "images");
  std::filesystem::create_directories(folder.native() / "avicon");
  std::ofstream(folder.native() / "images" / "a.gif", std::ios::binary) << sim::MakeGif(1);
  std::ofstream(folder.native() / "avicon" / "b.jpg", std::ios::binary) << sim::MakeJpeg(1);
  std::ofstream(folder.native() / "images" / "error.gif", std::ios::binary) << "<html>not found</html>";

  const struct {
    const char* html;
    const char* pageFolder;
    const char* xhtml;
  } cases[] = {
      {"<p>글<script>showImage('images/a.gif', 400);</script></p>", "",
       "<p>글<img src=\"images/1.gif\" alt=\"\"/></p>"},
      {"<p class=\"img-caption\">images/a.gif</p>", "", "<p><img src=\"images/1.gif\" alt=\"\"/></p>"},
      {"<img src=\"../avicon/b.jpg\" width=16 class=avicon>", "comment/",
       "<img src=\"images/1.jpg\" alt=\"\"/>"},
      {"<img src=\"images/error.gif\"><img src=\"images/gone.gif\"><img "
       "src=\"http://blogfiles1.plimo.kr/x.jpg\">"
       "<img src=\"../../a.gif\">",
       "",
       "<span class=\"left-out\">(그림을 싣지 못했습니다)</span><span class=\"left-out\">(그림을 싣지 "
       "못했습니다)</span>"},
      {"<span><div>블록</div></span>", "", "<div>블록</div>"},
      {"<p><b>굵게<div>블록</div></b></p>", "", "<div>굵게<div>블록</div></div>"},
      {"<a href=\"javascript:addMyPaper('1')\"><img src=\"images/a.gif\"></a>끝", "", "끝"},
      {"<a href=\"files/doc.zip\"><img src=\"images/ico_disk.gif\"> 자료.zip</a>", "",
       "<span class=\"attachment\">자료.zip (files/doc.zip)</span>"},
      {"<a href=\"../P1.html\" target=_top>원본</a> <a href=\"http://example.com/a b\">빈칸</a>", "comment/",
       "원본 빈칸"},
      {"<a href=\"http://example.com/?a=1&amp;b=2\" onmouseover=x()>밖</a>", "",
       "<a href=\"http://example.com/?a=1&amp;b=2\">밖</a>"},
      {"<a href=\"http://a|b\">a|b</a> <a href=\"http://\">빈 주소</a>", "", "a|b 빈 주소"},
      {"<a href=\"http://x.example/\">밖<span><a href=\"http://y.example/\">안</a></span></a>", "",
       "<a href=\"http://x.example/\">밖<span>안</span></a>"},
      {"<table><tr><td colspan=2>칸</td></tr></table>", "", "<div><div><div>칸</div></div></div>"},
      {"<ul>글<li>하나</li></ul><ol><li>둘</li></ol>", "",
       "<div>글<div>하나</div></div><ol><li>둘</li></ol>"},
      {"<font color=red>A &amp; B &lt;C&gt;</font><iframe src=x></iframe><input value=v><form>보내기</form>",
       "", "<span>A &amp; B &lt;C&gt;</span>"},
      {"<h1>제목</h1><center>가운데</center><br><hr>", "", "<h4>제목</h4><div>가운데</div><br/><hr/>"},
  };
  // A fresh BookImages for each case restarts the numbering, so the first picture packed in every
  // case is 1.
  for (const auto& testCase : cases) {
    BookImages images(folder.program());
    // "<body>" is prepended so the fragment parses as body content, which Body() then returns.
    const HtmlDocument document = HtmlDocument::FromPage(*Utf8ToCp949(std::string("<body>") + testCase.html));
    std::string xhtml;
    // No node is shown apart here, so everything in the body is rendered.
    const std::vector<const xmlNode*> nothingLeft;
    AppendXhtml(document.Body(), {testCase.pageFolder, images, nothingLeft}, xhtml);
    EXPECT_EQ(xhtml, testCase.xhtml) << testCase.html;
  }
}

// Each 7-byte "글 & <" escapes to 14 bytes, so about 3 MiB of text becomes about 6 MiB of XHTML.
// That needs at least 6 pieces of at most 1 MiB each, comfortably above the 4 checked. Joining the
// pieces must give back the escaped text, so nothing is lost or split at a cut.
TEST(BookXhtml, WritesATextOfManyMegabytesInPiecesThatReadersParse) {
  std::string text;
  while (text.size() < (3u << 20)) text += "글 & <";
  const HtmlDocument document = HtmlDocument::FromPage(*Utf8ToCp949("<body><p>" + text + "</p>"));
  BookImages images{Text()};
  const std::vector<const xmlNode*> nothingLeft;
  std::string xhtml;
  AppendXhtml(document.Body(), {"", images, nothingLeft}, xhtml);
  std::string joined;
  size_t pieces = 0;
  // Each search resumes at the previous piece's closing tag. end - at includes the 6 bytes of
  // "<span>", hence the allowance of 6 above 1 MiB.
  for (size_t at = xhtml.find("<span>"); at != std::string::npos; at = xhtml.find("<span>", at)) {
    const size_t end = xhtml.find("</span>", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, (1u << 20) + 6);
    joined += xhtml.substr(at + 6, end - at - 6);
    at = end;
    ++pieces;
  }
  EXPECT_GE(pieces, 4u);
  EXPECT_EQ(joined, XmlEscaped(text));
}

// The control bytes and the carriage return vanish, as do the three-byte sequence and the lone
// last byte. The quote, angle brackets and ampersand become entities, and the line feed stays.
TEST(BookXhtml, LeavesOutWhatXmlCannotHold) {
  EXPECT_EQ(XmlEscaped("a\x01\x0b"
                       "b\r\n\"<&>\xEF\xBF\xBF\xC3"),
            "ab\n&quot;&lt;&amp;&gt;");
}

}  // namespace
}  // namespace plimo
