#include "index/contents_page.hpp"

#include <algorithm>
#include <cstdio>

#include "index/html_document.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "platform/page_charset.hpp"

namespace plimo {
namespace {

constexpr const char* kSearchIndexFile = "contents_index.js";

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

constexpr const char* kContentsLink = "\n<p align='center'><a href='목차.html'>목차와 글 찾기</a></p>";

// Calls visit with each code point of valid UTF-8 and its bytes; other bytes are passed over.
template <class Visit>
void ForEachCodePoint(const std::string& utf8, Visit&& visit) {
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > utf8.size()) {
      ++at;
      continue;
    }
    char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t next = 1; next < length; ++next)
      point = (point << 6) | (static_cast<unsigned char>(utf8[at + next]) & 0x3F);
    visit(point, std::string_view(utf8).substr(at, length));
    at += length;
  }
}

// A JavaScript string of ASCII alone, whatever code page the page that loads it is read in.
std::string ScriptString(const std::string& utf8) {
  std::string quoted = "\"";
  ForEachCodePoint(utf8, [&](char32_t point, std::string_view bytes) {
    char escape[16];
    if (point == '"' || point == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(point);
    } else if (point >= 0x20 && point < 0x7F && point != '<') {
      quoted += bytes;
    } else if (point < 0x10000) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(point));
      quoted += escape;
    } else {
      const char32_t offset = point - 0x10000;
      std::snprintf(escape, sizeof escape, "\\u%04X\\u%04X", static_cast<unsigned>(0xD800 + (offset >> 10)),
                    static_cast<unsigned>(0xDC00 + (offset & 0x3FF)));
      quoted += escape;
    }
  });
  return quoted + "\"";
}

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

Text SearchIndexScript(const SearchTexts& texts) {
  Text script = "var plimoSearchTexts = {\n";
  for (const auto& [post, text] : texts)
    script += FormatText("\"%d-%d\": ", post.first, post.second) + ScriptString(text) + ",\n";
  return script + "};\n";
}

Text CategoryLists(const CollectedPosts& posts) {
  Text lists;
  const size_t categoryCount = std::min(posts.m_arrCategoryName.size(), posts.m_arrCategoryKey.size());
  for (size_t category = 0; category < categoryCount; ++category) {
    lists += "<div class=\"category\">\n<h2>" + PageText(PlainTextOf(posts.m_arrCategoryName[category])) +
             "</h2>\n<ul>\n";
    const int key = ReadNumber(posts.m_arrCategoryKey[category]);
    for (const auto& post : posts.m_arrPosts)
      if (post->nCategoryKey == key)
        lists += FormatText("<li data-post=\"%d-%d\"><a href=\"P%d.html\">", post->nPage, post->nAnchor,
                            post->nPage) +
                 PageText(PlainTextOf(post->pszTitle)) + "</a></li>\n";
    lists += "</ul>\n</div>\n";
  }
  return lists;
}

}  // namespace

bool WriteContentsPage(const Text& backupDir, const Text& blogTitle, const CollectedPosts& posts,
                       const SearchTexts& texts) {
  const Text title = PageText(PlainTextOf(blogTitle));
  const Text page =
      Format(Cp949(kPageHead), Text(kPageCharset), title, title) + CategoryLists(posts) + Cp949(kPageTail);
  const bool indexWritten =
      WriteTextFile(backupDir + "\\" + kSearchIndexFile, SearchIndexScript(texts), WriteMode::Create);
  return WriteTextFile(backupDir + "\\" + Cp949("목차.html"), page, WriteMode::Create) && indexWritten;
}

bool AppendContentsLink(const Text& backupDir) {
  return WriteTextFile(backupDir + "\\index.html", Cp949(kContentsLink), WriteMode::Append);
}

}  // namespace plimo
