#include "index/contents_page.hpp"

#include <algorithm>
#include <cstdio>

#include "blog/archive_layout.hpp"
#include "index/code_points.hpp"
#include "index/html_document.hpp"
#include "index/streamed_text_file.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "platform/page_charset.hpp"

namespace plimo {
namespace {

// The archive's stylesheet is the service's, and its rules reach plain element names (a:link loses
// its underline) and some class names (.category has a fixed height): every element of this page
// that the sheet could reach is named by a class of this page's own, styled after it. Lines break
// between words, as Korean is set; only a word wider than the page breaks inside.
constexpr const char* kPageHead =
    "<html>\n<head>\n%s\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>목차 - %s</title>\n"
    "<LINK REL=\"StyleSheet\" HREF=\"%s\" type=\"text/css\">\n"
    "<style>\n"
    "body.contents-page { margin: 2em auto; padding: 0 1em; max-width: 46em; line-height: 1.5; "
    "word-break: keep-all; }\n"
    ".contents-blog { font-size: 16px; margin: 0 0 .5em; overflow-wrap: anywhere; }\n"
    ".contents-home, .contents-finder { margin: .5em 0; }\n"
    ".contents-page a.contents-link:link, .contents-page a.contents-link:visited { color: #1A3588; "
    "text-decoration: underline; }\n"
    ".contents-page a.contents-link:hover { color: #5573CB; }\n"
    "#search { width: 20em; max-width: 100%%; box-sizing: border-box; }\n"
    ".contents-group { margin: 1.5em 0 0; }\n"
    ".contents-group-name { font-size: 13px; margin: 0 0 .3em; overflow-wrap: anywhere; }\n"
    ".contents-posts { margin: 0; padding-left: 1.5em; }\n"
    ".contents-post { line-height: 180%%; overflow-wrap: anywhere; }\n"
    ".contents-move { margin: 2em 0 0; overflow-wrap: anywhere; }\n"
    "</style>\n"
    "<script src=\"%s\"></script>\n</head>\n<body class=\"contents-page\">\n"
    "<h1 class=\"contents-blog\">%s</h1>\n"
    "<p class=\"contents-home\"><a class=\"contents-link\" href=\"%s\">블로그 스토리</a></p>\n"
    "<p class=\"contents-finder\"><input type=\"search\" id=\"search\" "
    "placeholder=\"제목, 본문과 덧글에서 찾을 낱말\"> <span id=\"count\"></span></p>\n";

// The posts are filtered in the page: the index is a script file beside it, since a page opened from
// the folder may not fetch one.
constexpr const char* kPageTail =
    "<script>\n"
    "(function () {\n"
    "  var box = document.getElementById('search');\n"
    "  var count = document.getElementById('count');\n"
    "  var categories = document.querySelectorAll('div.contents-group');\n"
    "  function filter() {\n"
    "    var words = box.value.toLowerCase().split(/\\s+/).filter(function (word) { return word; });\n"
    "    var shown = 0;\n"
    "    categories.forEach(function (category) {\n"
    "      var any = false;\n"
    "      category.querySelectorAll('li[data-post]').forEach(function (post) {\n"
    "        var text = (plimoSearchTexts[post.getAttribute('data-post')] || '').toLowerCase();\n"
    "        var match = words.every(function (word) { return text.indexOf(word) >= 0; });\n"
    "        post.style.display = match ? '' : 'none';\n"
    "        if (match) { any = true; shown++; }\n"
    "      });\n"
    "      category.style.display = any ? '' : 'none';\n"
    "    });\n"
    "    count.textContent = words.length ? shown + '개의 글' : '';\n"
    "  }\n"
    "  box.addEventListener('input', filter);\n"
    "})();\n"
    "</script>\n</body>\n</html>";

// The WordPress file that the run leaves beside this page, for those who carry the blog elsewhere.
constexpr const char* kMoveElsewhere =
    "<p class=\"contents-move\">다른 블로그로 옮기기: "
    "<a class=\"contents-link\" href=\"내보내기/wordpress.xml\">내보내기/wordpress.xml</a>을 "
    "WordPress의 도구 &gt; 가져오기 &gt; WordPress로 가져옵니다.</p>\n";

// The service's own class for a link in text, which its stylesheet shows underlined.
constexpr const char* kContentsLink =
    "\n<p align='center'><a class='con_link' href='목차.html'>목차와 글 찾기</a></p>";

// Plain text for the page: in the code page where it can be, as character references where not.
Text PageText(const std::string& utf8) {
  std::string escaped;
  ForEachCodePoint(utf8, [&](char32_t point, std::string_view bytes) {
    if (point == '&')
      escaped += "&amp;";
    else if (point == '<')
      escaped += "&lt;";
    else if (point == '>')
      escaped += "&gt;";
    else if (point == '"')
      escaped += "&quot;";
    else
      escaped += bytes;
  });
  if (std::optional<Text> text = Utf8ToCp949(escaped)) return *text;
  Text referenced;
  ForEachCodePoint(escaped, [&](char32_t point, std::string_view bytes) {
    const std::optional<Text> character = Utf8ToCp949(std::string(bytes));
    referenced += character ? *character : FormatText("&#%u;", static_cast<unsigned>(point));
  });
  return referenced;
}

// The service's post numbers are digits; anything else is not put into a link.
bool IsPlainAnchor(const std::string& anchor) {
  return !anchor.empty() && std::all_of(anchor.begin(), anchor.end(), [](char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '_' || byte == '-';
  });
}

Text PostLink(const PostEntry& post, const PostAnchors& anchors) {
  Text link = FormatText(kListPageNameFormat, post.page);
  const auto anchor = anchors.find({post.page, post.anchor});
  if (anchor != anchors.end() && IsPlainAnchor(anchor->second)) link += "#" + anchor->second;
  return link;
}

// Each category's section carries its key, so that a saved list page's category link can lead to it.
void WriteCategoryLists(const CollectedPosts& posts, const PostAnchors& anchors, StreamedTextFile& page) {
  const size_t categoryCount = std::min(posts.categoryNames.size(), posts.categoryKeys.size());
  for (size_t category = 0; category < categoryCount; ++category) {
    const int key = ReadNumber(posts.categoryKeys[category]);
    page.Write(
        FormatText("<div class=\"contents-group\" id=\"category-%d\">\n<h2 class=\"contents-group-name\">",
                   key) +
        PageText(PlainTextOf(posts.categoryNames[category])) + "</h2>\n<ul class=\"contents-posts\">\n");
    for (const auto& post : posts.entries)
      if (post->categoryKey == key)
        page.Write(
            FormatText("<li class=\"contents-post\" data-post=\"%d-%d\"><a class=\"contents-link\" href=\"",
                       post->page, post->anchor) +
            PostLink(*post, anchors) + "\">" + PageText(PlainTextOf(post->title)) + "</a></li>\n");
    page.Write("</ul>\n</div>\n");
  }
}

}  // namespace

WriteResult WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts,
                              const PostAnchors& anchors) {
  const Text path = ArchivePath(backupDir, kContentsPageName);
  const std::unique_ptr<StreamedTextFile> page = StreamedTextFile::Create(path);
  if (!page) return Unexpected(WriteFailure{path});
  const Text title = PageText(PlainTextOf(blogTitle));
  page->Write(Format(Cp949(kPageHead), Text(kPageCharset), title, Text(kStyleSheetName),
                     Text(kSearchIndexName), title, Text(kIndexPageName)));
  WriteCategoryLists(posts, anchors, *page);
  page->Write(Cp949(kMoveElsewhere));
  page->Write(Cp949(kPageTail));
  return page->Commit();
}

WriteResult AppendContentsLink(const Text& backupDir) {
  return WriteTextFile(ArchivePath(backupDir, kIndexPageName), Cp949(kContentsLink), WriteMode::Append);
}

}  // namespace plimo
