#include "index/help_project.hpp"

#include <algorithm>

#include "blog/archive_layout.hpp"
#include "index/streamed_text_file.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

constexpr const char* kProject =
    "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=%s\nContents file=%s\n"
    "Default topic=%s\nDisplay compile progress=Yes\nFull-text search=Yes\nLanguage=0x412 한국어\n"
    "Title=%s\n\n[INFOTYPES]";

constexpr const char* kContentsHead =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n"
    "<meta name=\"GENERATOR\" content=\"Plimo블로그백업프로그램 By Quelm\">\n<!-- Sitemap 1.0 -->\n"
    "</HEAD><BODY>\n<OBJECT type=\"text/site properties\">\n\t<param name=\"ImageType\" value=\"Folder\">\n"
    "</OBJECT>\n<UL>";
constexpr const char* kRootEntry =
    "\t<LI> <OBJECT type=\"text/sitemap\">\n\t<param name=\"Name\" value=\"블로그 스토리\">\n"
    "<param name=\"Local\" value=\"%s\">\n\t</OBJECT>";
constexpr const char* kCategoryOpening =
    "\n\t<LI> <OBJECT type=\"text/sitemap\">\n\t\t\t<param name=\"Name\" "
    "value=\"%s\">\n\t\t</OBJECT>\n\t<UL>";
constexpr const char* kPostEntry =
    "\n\t\t<LI> <OBJECT type=\"text/sitemap\">\n\t\t\t\t<param name=\"Name\" value=\"%s\">\n"
    "\t\t\t\t<param name=\"Local\" value=\"P%d.html#%d\">\n\t\t\t</OBJECT>";
constexpr const char* kCategoryClosing = "\t</UL>";
constexpr const char* kContentsTail = "</UL></BODY></HTML>";

// The help compiler reads both files line by line: a line break from the service's text would start
// a line of its own, such as another output file or a file to take into the book.
Text OnOneLine(const Text& text) {
  Text line = text;
  for (char& byte : line)
    if (byte == '\r' || byte == '\n') byte = ' ';
  return line;
}

// Names are HTML text of the service's pages and go into a quoted attribute as they stand, except for
// a double quote, which would end the attribute and cut the name short.
Text AttributeValue(const Text& name) {
  Text value = OnOneLine(name);
  Replace(value, "\"", "&quot;");
  return value;
}

// Written a line at a time: for a blog of many posts the file runs to megabytes.
void WriteContents(const CollectedPosts& posts, StreamedTextFile& contents) {
  contents.Write(Cp949(kContentsHead));
  contents.Write(Format(Cp949(kRootEntry), Text(kIndexPageName)));
  const size_t categoryCount = std::min(posts.categoryNames.size(), posts.categoryKeys.size());
  for (size_t category = 0; category < categoryCount; ++category) {
    contents.Write(Format(kCategoryOpening, AttributeValue(posts.categoryNames[category])));
    const int key = ReadNumber(posts.categoryKeys[category]);
    for (const auto& post : posts.entries)
      if (post->categoryKey == key)
        contents.Write(Format(kPostEntry, AttributeValue(post->title), post->page, post->anchor));
    contents.Write(kCategoryClosing);
  }
  contents.Write(kContentsTail);
}

}  // namespace

WriteResult WriteHelpProject(const Text& backupDir, const CollectedPosts& posts, const Text& blogTitle) {
  const Text projectText = Format(Cp949(kProject), Cp949(kHelpBookName), Cp949(kHelpContentsName),
                                  Text(kIndexPageName), OnOneLine(blogTitle));
  const WriteResult project =
      WriteTextFile(ArchivePath(backupDir, kHelpProjectName), projectText, WriteMode::Create);
  const Text contentsPath = ArchivePath(backupDir, kHelpContentsName);
  const std::unique_ptr<StreamedTextFile> contents = StreamedTextFile::Create(contentsPath);
  if (!contents) return project ? Unexpected(WriteFailure{contentsPath}) : project;
  WriteContents(posts, *contents);
  const WriteResult contentsWritten = contents->Commit();
  return project ? contentsWritten : project;
}

}  // namespace plimo
