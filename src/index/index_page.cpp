#include "index/index_page.hpp"

#include <optional>

#include "blog/archive_layout.hpp"
#include "blog/page_markers.hpp"
#include "index/statistics.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "platform/page_charset.hpp"

namespace plimo {
namespace {

// The first line also names the page's language and code page: the page has no head of its own. The
// service's sheet takes the underline off every link, and the page's tables are wider than a phone.
constexpr const char* kStyleSheetAndLanguage =
    "<LINK REL=\"StyleSheet\" HREF=\"%s\" type=\"text/css\"><meta http-equiv=\"Content-Language\" "
    "content=\"ko\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<style>a:link, a:visited {color:#0033CC; text-decoration:underline} table {max-width:100%%}</style>";
constexpr const char* kHeaderBlock =
    "<p>　</p>\n<p>　</p>\n<p>　</p>\n<p>　</p>\n<div align=\"center\">\n <center><table border='1' "
    "cellpadding='0' cellspacing='0' style='border-collapse: collapse' bordercolor='#111111' width='465' "
    "height='35'><tr><td width='4%' bordercolor='#339966' bgcolor='#339966'>　</td><td width='96%'>\n"
    "<p align=\"center\"><a href='P1.html'>";
constexpr const char* kHeaderClosing = "</a></td></tr></table></center>\n</div>";

// The last list page's next link leads here: the blog ends, and its reader is back at the entry page.
constexpr const char* kPageAfterLast = "<script>location.href='%s';</script>";

}  // namespace

// The title sits before the service's own name in the home page's title element; spaces before
// "::" belong to the blog's title.
std::optional<Text> FindBlogTitle(const Text& homePage) {
  const Text titleStart = kHomeTitleStart;
  const int start = Find(homePage, titleStart);
  if (start < 0) return {};
  const int titleBegin = start + static_cast<int>(titleStart.size());
  const int end = Find(homePage, Cp949(kHomeTitleEnd), titleBegin);
  if (end < 0) return {};
  return Mid(homePage, titleBegin, end - titleBegin);
}

WriteResult WriteIndexHead(const Text& backupDir, const Text& blogTitle) {
  const Text firstLine = FormatText(kStyleSheetAndLanguage, kStyleSheetName) + kPageCharset + "\n";
  const Text header = firstLine + Cp949(kHeaderBlock) + blogTitle + kHeaderClosing;
  return WriteTextFile(ArchivePath(backupDir, kIndexPageName), header, WriteMode::Create);
}

// The header an earlier run wrote, cut before its statistics, keeps the blog's title for this
// run, so the archive ends with one statistics block and its help project with a title, as a run
// that found the title would leave them.
WriteResult KeepEarlierIndexHead(const Text& backupDir, Text& blogTitle) {
  const Text path = ArchivePath(backupDir, kIndexPageName);
  const std::optional<Text> earlier = ReadWholeFile(path);
  if (!earlier) return {};
  const Text block = WithCrlfLineEnds(Cp949(kHeaderBlock));
  const Text closing = WithCrlfLineEnds(kHeaderClosing);
  const int begin = Find(*earlier, block);
  if (begin < 0) return {};
  const int titleBegin = begin + static_cast<int>(block.size());
  const int end = Find(*earlier, closing, titleBegin);
  if (end < 0) return {};
  blogTitle = Mid(*earlier, titleBegin, end - titleBegin);
  const Text header = Left(*earlier, end + static_cast<int>(closing.size()));
  if (header.size() >= earlier->size()) return {};
  return WriteTextFile(path, header, WriteMode::Create);
}

WriteResult WritePageAfterLast(const Text& backupDir, int32_t endPage) {
  // With no list page saved the page after the last would be page 1 itself, which stays a list page.
  if (endPage <= 1) return {};
  return WriteTextFile(ListPagePath(backupDir, endPage), FormatText(kPageAfterLast, kIndexPageName),
                       WriteMode::Create);
}

WriteResult AppendStatistics(const Text& backupDir, const RunVariables& vars) {
  // The header and the statistics are written together under a temporary name and take the
  // index's name only whole: a full disk leaves the earlier index, never one cut short.
  const Text indexPath = ArchivePath(backupDir, kIndexPageName);
  const Text header = ReadWholeFile(indexPath).value_or(Text());
  return WriteTextFile(indexPath, header + FormatStatistics(vars), WriteMode::Create);
}

}  // namespace plimo
