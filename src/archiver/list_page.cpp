#include "archiver/list_page.hpp"

#include <algorithm>

#include "archiver/comment_script.hpp"
#include "blog/archive_layout.hpp"
#include "blog/media_origins.hpp"
#include "platform/codepage.hpp"
#include "platform/page_charset.hpp"

namespace plimo {
namespace {

constexpr const char* kStyleSheetLink = "<LINK REL=\"StyleSheet\" HREF=\"%s\" type=\"text/css\">";

// A post's category link calls the blog's outer frame, which a saved page opened on its own does not
// have (its parent is the page itself): the call finds this function instead and opens the category
// in the archive's contents page.
constexpr const char* kCategoryScript =
    "<script>function blogNev(path, blogId, category) { location.href = '%s#category-' + category; }"
    "</script>";

// Page 1 links back to itself; the last page links forward to the page written after the last one.
Text NavigationTable(int page) {
  // The first cell holds a full-width space so that the coloured cell keeps its width.
  static constexpr const char* kTemplate =
      "<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' "
      "bordercolor='#111111' width='600' height='35'><tr><td width='4%%' bordercolor='#339966' "
      "bgcolor='#339966'>　</td><td width='96%%'><p align='center'><span style=\"font-size: 9pt\">"
      "<a href=\"P%d.html\">[◀ 이전페이지]</a> %d 페이지 <a href=\"P%d.html\">[다음페이지 ▶]</a>"
      "</span></p></td></tr></table>";
  return Format(Cp949(kTemplate), std::max(page - 1, 1), page, page + 1);
}

// Only the posts are kept: what precedes the table marker and what follows the paging marker is
// the service's own frame, which makes no sense offline.
// Cut once from the page: a page may hold up to 16 MB, and each copy on the way costs as much.
Text PostsPart(const Text& text) {
  const int begin = std::max(Find(text, "<!-- table -->"), 0);
  const int pagingStart = Find(text, Cp949("<!-- 페이징 -->"), begin);
  return pagingStart >= 0 ? Mid(text, begin, pagingStart - begin) : Mid(text, begin);
}

}  // namespace

Text ComposeListPage(const Text& text, int page) {
  Text posts = PostsPart(text);
  // The page's load handlers would call into the service; renamed, they never run.
  Replace(posts, "onload", "onload_block");
  const Text table = NavigationTable(page);
  const Text head = CommentScript() + FormatText(kCategoryScript, Cp949(kContentsPageName).c_str()) +
                    FormatText(kStyleSheetLink, kStyleSheetName) + kPageCharset + table;
  Text composed;
  composed.reserve(head.size() + posts.size() + table.size());
  composed.append(head).append(posts).append(table);
  return composed;
}

Expected<std::unique_ptr<PendingFile>, WriteFailure> OpenPageFile(RunView& view, const Text& path) {
  const Text question =
      path + Cp949("파일이 읽기전용이거나 다른 프로세서에 의해 잠겨있습니다. 파일을 닫고 재시도하십시오.");
  for (;;) {
    if (std::unique_ptr<PendingFile> file = PendingFile::Create(path)) return file;
    if (!view.AskRetry(question)) return Unexpected(WriteFailure{path});
  }
}

WriteResult WriteListPage(Text& text, const Text& pageTitles, PendingFile& file) {
  // popview opens the post on the service; the renamed attribute leaves the click inert.
  Replace(text, "onclick=popview", "noclick=popview");
  // Scrapping a post into one's own blog needs a signed-in service; offline the link does nothing.
  Replace(text, "javascript:addMyPaper(", "javascript:void(");
  for (const LayoutImage& image : kLayoutImages)
    if (image.onListPages)
      Replace(text, LAYOUT_IMAGE_PREFIX + Text(image.name), Text(kImagesFolderName) + "/" + image.name);
  // The page's own comment function steps aside, so its links reach the script in front.
  Replace(text, "sublayer(ch,no,logNo)", "sublayer_replace(ch,no,logNo)");
  // The title goes in front as the file is written: put into the page, it would move all of it.
  // A failed write is not committed, so an earlier copy of the page is never replaced by a torn one.
  return WriteResultOf(WriteWithCrlfLineEnds(file, "<TITLE>" + pageTitles + "</TITLE>") &&
                           WriteWithCrlfLineEnds(file, text) && file.Commit(),
                       file.Path());
}

}  // namespace plimo
