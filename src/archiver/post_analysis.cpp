#include "archiver/post_analysis.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "blog/page_markers.hpp"
#include "blog/post_date.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

int Length(const Text& marker) {
  return static_cast<int>(marker.size());
}

// Without a post count there is no share to show, so the bar stays put and the caption counts.
void ReportPostFound(RunView& view, const RunVariables& vars) {
  if (vars.postTotal <= 0) {
    view.SetOverallPercent(0);
    view.SetCaptionText(Format(Cp949("%d개 포스트 확인"), vars.postsFound));
    return;
  }
  const double share = static_cast<double>(vars.postsFound) / vars.postTotal * 100;
  const int percent = static_cast<int>(std::min(share, static_cast<double>(INT_MAX)));
  view.SetOverallPercent(percent);
  view.SetCaptionText(Format(Cp949("%d%% 완료"), percent));
}

void AddCategoryIfNew(CollectedPosts& posts, const Text& key, const Text& name) {
  if (std::find(posts.categoryKeys.begin(), posts.categoryKeys.end(), key) != posts.categoryKeys.end())
    return;
  posts.categoryNames.push_back(name);
  posts.categoryKeys.push_back(key);
}

}  // namespace

Text AnalyseListPage(BackupRun& run, const Text& text, int page) {
  run.view.SetStatusText(Format(Cp949("%d페이지 분석중...(avicon)"), page));
  // The link carries the blog ID as the page writes it; another letter case misses every post.
  const Text categoryKeyStart = Format(kCategoryKeyStart, run.blogId);
  Text pageTitles;
  int position = 0;
  for (int anchor = 1;; ++anchor) {
    const int titleStart = Find(text, kTitleStart, position);
    if (titleStart < 0) break;
    ++run.vars.postsFound;
    ReportPostFound(run.view, run.vars);

    const int titleFrom = titleStart + Length(kTitleStart);
    const int titleEnd = Find(text, kTitleEnd, titleFrom);
    if (titleEnd < 0) break;
    const Text title = Mid(text, titleFrom, titleEnd - titleFrom);
    pageTitles += title + "/";

    const int keyStart = Find(text, categoryKeyStart, titleEnd);
    if (keyStart < 0) break;
    const int keyFrom = keyStart + Length(categoryKeyStart);
    const int keyEnd = Find(text, kCategoryKeyEnd, keyFrom);
    if (keyEnd < 0) break;
    const Text key = Mid(text, keyFrom, keyEnd - keyFrom);

    const int nameStart = Find(text, kCategoryNameStart, keyEnd);
    if (nameStart < 0) break;
    const int nameFrom = nameStart + Length(kCategoryNameStart);
    const int nameEnd = Find(text, kCategoryNameEnd, nameFrom);
    // An unclosed name has no end to trust: the post keeps its entry under an empty name.
    const Text name = nameEnd < 0 ? Text() : Mid(text, nameFrom, nameEnd - nameFrom);

    AddCategoryIfNew(run.posts, key, name);
    auto entry = std::make_unique<PostEntry>();
    entry->category = name;
    entry->title = title;
    entry->page = page;
    entry->anchor = anchor;
    entry->categoryKey = ReadNumber(key);
    run.posts.entries.push_back(std::move(entry));

    if (nameEnd < 0) break;
    position = nameEnd;
  }
  return pageTitles;
}

void CollectPostDates(RunVariables& vars, const Text& text) {
  // The service may list the newest post first or the oldest, or set a post or two apart at the
  // top of its list, so every date of every page is weighed. A date that is no real date and time
  // says nothing of the span.
  for (int dateStart = Find(text, kDateStart); dateStart >= 0;
       dateStart = Find(text, kDateStart, dateStart + Length(kDateStart))) {
    const Text date = Mid(text, dateStart + Length(kDateStart), kDateLength);
    const std::optional<PostDate> value = ReadPostDate(date);
    if (!value) continue;
    const std::optional<PostDate> newest = ReadPostDate(vars.newestDate);
    if (!newest || *value > *newest) vars.newestDate = date;
    const std::optional<PostDate> oldest = ReadPostDate(vars.oldestDate);
    if (!oldest || *value < *oldest) vars.oldestDate = date;
  }
}

PagePosts PostsOfPage(const Text& text) {
  PagePosts posts;
  for (int title = Find(text, kTitleStart); title >= 0; title = Find(text, kTitleStart, title + 1)) {
    const int date = Find(text, kDateStart, title);
    const int titleFrom = title + Length(kTitleStart);
    const int titleEnd = Find(text, kTitleEnd, titleFrom);
    posts.titlesAndDates += Mid(text, titleFrom, titleEnd < 0 ? 0 : titleEnd - titleFrom) + "\t" +
                            (date < 0 ? Text() : Mid(text, date + Length(kDateStart), kDateLength)) + "\n";
    ++posts.count;
  }
  return posts;
}

}  // namespace plimo
