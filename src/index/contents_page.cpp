#include "index/contents_page.hpp"

#include <algorithm>
#include <cstdio>

#include "index/code_points.hpp"
#include "index/html_document.hpp"
#include "index/streamed_text_file.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "platform/page_charset.hpp"

namespace plimo {
namespace {

constexpr const char* kPageHead =
    "<html>\n<head>\n%s\n<title>목차 - %s</title>\n"
    "<LINK REL=\"StyleSheet\" HREF=\"paper.css\" type=\"text/css\">\n"
    "<style>body { margin: 2em; } h1 { font-size: 16px; } h2 { font-size: 13px; margin-top: 1.5em; }"
    " li { line-height: 180%%; } #search { width: 20em; }</style>\n"
    "<script src=\"contents_index.js\"></script>\n</head>\n<body>\n<h1>%s</h1>\n"
    "<p><a href=\"index.html\">블로그 스토리</a></p>\n"
    "<p><input type=\"search\" id=\"search\" placeholder=\"제목과 본문에서 찾을 낱말\"> <span "
    "id=\"count\"></span></p>\n";

// The posts are filtered in the page: the index is a script file beside it, since a page opened from
// the folder may not fetch one.
constexpr const char* kPageTail =
    "<script>\n"
    "(function () {\n"
    "  var box = document.getElementById('search');\n"
    "  var count = document.getElementById('count');\n"
    "  var categories = document.querySelectorAll('div.category');\n"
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
    "<p>다른 블로그로 옮기기: <a href=\"내보내기/wordpress.xml\">내보내기/wordpress.xml</a>을 WordPress의 "
    "도구 &gt; 가져오기 &gt; WordPress로 가져옵니다.</p>\n";

constexpr const char* kContentsLink = "\n<p align='center'><a href='목차.html'>목차와 글 찾기</a></p>";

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

void WriteCategoryLists(const CollectedPosts& posts, StreamedTextFile& page) {
  const size_t categoryCount = std::min(posts.m_arrCategoryName.size(), posts.m_arrCategoryKey.size());
  for (size_t category = 0; category < categoryCount; ++category) {
    page.Write("<div class=\"category\">\n<h2>" + PageText(PlainTextOf(posts.m_arrCategoryName[category])) +
               "</h2>\n<ul>\n");
    const int key = ReadNumber(posts.m_arrCategoryKey[category]);
    for (const auto& post : posts.m_arrPosts)
      if (post->nCategoryKey == key)
        page.Write(FormatText("<li data-post=\"%d-%d\"><a href=\"P%d.html\">", post->nPage, post->nAnchor,
                              post->nPage) +
                   PageText(PlainTextOf(post->pszTitle)) + "</a></li>\n");
    page.Write("</ul>\n</div>\n");
  }
}

}  // namespace

bool WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts) {
  const std::unique_ptr<StreamedTextFile> page =
      StreamedTextFile::Create(backupDir + "\\" + Cp949("목차.html"));
  if (!page) return false;
  const Text title = PageText(PlainTextOf(blogTitle));
  page->Write(Format(Cp949(kPageHead), Text(kPageCharset), title, title));
  WriteCategoryLists(posts, *page);
  page->Write(Cp949(kMoveElsewhere));
  page->Write(Cp949(kPageTail));
  return page->Commit();
}

bool AppendContentsLink(const Text& backupDir) {
  return WriteTextFile(backupDir + "\\index.html", Cp949(kContentsLink), WriteMode::Append);
}

}  // namespace plimo
