// Every file and folder name of an archive. A stored archive and every page of it link to these
// names, so they never change; the Korean ones are UTF-8 here and go through Cp949 where a path or a
// page is made of them.
#pragma once

#include "text/text.hpp"

namespace plimo {

// The folder a run makes inside the one the person chose.
inline constexpr const char* kArchiveFolderName = "블로그백업";

// The files of the archive root.
inline constexpr const char* kIndexPageName = "index.html";
inline constexpr const char* kStyleSheetName = "paper.css";
inline constexpr const char* kErrorLogName = "에러정보.txt";
inline constexpr const char* kContentsPageName = "목차.html";
inline constexpr const char* kSearchIndexName = "contents_index.js";
inline constexpr const char* kBookName = "블로그.epub";
inline constexpr const char* kHelpProjectName = "블로그.hhp";
inline constexpr const char* kHelpContentsName = "블로그.hhc";
inline constexpr const char* kHelpBookName = "블로그.chm";
// Where the exports of the archive (the WordPress file, the Hugo site) go unless told otherwise.
inline constexpr const char* kExportFolderName = "내보내기";

// List page n is P<n>.html; the page after the last one leads to the index page.
inline constexpr const char* kListPageNameFormat = "P%d.html";

// The media folders beside the list pages: the posts' images and the layout's, the attachments, the
// commenters' icons and emoticons, and the comment and relay lists.
inline constexpr const char* kImagesFolderName = "images";
inline constexpr const char* kFilesFolderName = "files";
inline constexpr const char* kAviconFolderName = "avicon";
inline constexpr const char* kCommentFolderName = "comment";
inline constexpr const char* kArchiveSubfolderNames[] = {kImagesFolderName, kFilesFolderName,
                                                         kCommentFolderName, kAviconFolderName};

// The service's layout images that the archive keeps in images/. The list pages show all but
// bg_dot01.gif, which only the comment lists use.
struct LayoutImage {
  const char* name;
  bool onListPages;
};
inline constexpr LayoutImage kLayoutImages[] = {
    {"bg_dot.gif", true}, {"bg_dot01.gif", false},      {"ico_disk.gif", true},
    {"ico_n.gif", true},  {"btn_addmypaper.gif", true},
};

// A blog's address on the service is this and its ID. Its book is named by that address, and the
// exports give each post's old address under it: both are part of what an archive carries, so they
// stay the same wherever the service answers today.
inline constexpr const char* kBlogAddressPrefix = "http://blog.plimo.kr/";

// A file or folder of the archive root (name in UTF-8), as the path the program writes it under.
Text ArchivePath(const Text& backupDir, const char* name);
Text ListPagePath(const Text& backupDir, int page);

}  // namespace plimo
