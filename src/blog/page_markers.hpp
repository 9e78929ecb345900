// What the blog's own pages write around what a run learns of them: a post's title, category and
// date on a list page (which the archive keeps as the service sent it, so its readers look for the
// same), and the blog's title on its home page.
#pragma once

namespace plimo {

// Around a post's title, category and date on a list page; the category's key follows the first
// marker, which holds the blog ID in place of %s.
inline constexpr const char* kTitleStart = "<span class=\"pcol1 itemSubjectBoldfont\">";
inline constexpr const char* kTitleEnd = "</span>";
inline constexpr const char* kCategoryKeyStart =
    "<a href=\"javascript:parent.blogNev('/post/postList.jsp','%s','";
inline constexpr const char* kCategoryKeyEnd = "');";
inline constexpr const char* kCategoryNameStart = "\"><span class=\"ct\">";
inline constexpr const char* kCategoryNameEnd = "</span></a>";
inline constexpr const char* kDateStart = "<p class=\"date fil5 pcol2\">";
inline constexpr int kDateLength = 16;

// The home page's title element: the blog's title, then the service's own name (UTF-8 here).
inline constexpr const char* kHomeTitleStart = "<title>";
inline constexpr const char* kHomeTitleEnd = ":: Plimo  블로그</title>";

}  // namespace plimo
