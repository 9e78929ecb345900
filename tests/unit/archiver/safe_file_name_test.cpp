/*
 * Checks how a file name taken from a link becomes a local file name, and whether a browser
 * following the original link would still reach the saved file. MakeSafeFileName returns the name
 * to save under and the flag reachedByOriginal. A replaced name keeps a cleaned stem, then "~",
 * then the extension. LocalMediaName and TargetOf then place media names under the archive's
 * folders and give the path to save to and the link to write in the page.
 */
#include "archiver/safe_file_name.hpp"

#include <gtest/gtest.h>

#include "archiver/media.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

Text Repeated(const Text& piece, int times) {
  Text text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Measures the name in its native path form; that length is what is checked against
// kLongestFileName.
size_t Utf8Length(const Text& name) {
  return NativePath(name).native().size();
}

bool StartsWith(const Text& text, const Text& start) {
  return text.compare(0, start.size(), start) == 0;
}
bool EndsWith(const Text& text, const Text& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Browsers drop the query and fragment, and remove tabs and line breaks from links, so these names
// are saved as cut down and still reached. Names that only look like devices, such as CONSOLE or
// com10, are kept. The hangul case shows that 200 bytes of UTF-8 still fits.
TEST(SafeFileName, KeepsWhatABrowserFindsByTheOriginalLink) {
  const Text hangul = Cp949("사진");
  const struct {
    Text original;
    Text saved;
  } cases[] = {
      {"3photo.jpg", "3photo.jpg"},
      {"a.jpg?type=w1", "a.jpg"},
      {"a.jpg#top", "a.jpg"},
      {"a.jpg#x?y", "a.jpg"},
      {"a\tb\r\nc.jpg", "abc.jpg"},
      {hangul + ".gif", hangul + ".gif"},
      {"CONSOLE.jpg", "CONSOLE.jpg"},
      {"com10.gif", "com10.gif"},
      {".hidden", ".hidden"},
      {Repeated(hangul, 32) + "12345678", Repeated(hangul, 32) + "12345678"},  // 200 bytes of UTF-8
  };
  for (const auto& c : cases) {
    const SafeFileName safe = MakeSafeFileName(c.original);
    EXPECT_EQ(safe.name, c.saved) << c.original;
    EXPECT_TRUE(safe.reachedByOriginal) << c.original;
  }
}

// Start and end are checked separately, so whatever sits between "~" and the extension is left
// open. In the last case an extension of 11 letters counts as no extension, so the whole name is
// the stem and it is cut to fit.
TEST(SafeFileName, ReplacesWhatCannotBeOneNameOrIsReadDifferently) {
  const Text hangul = Cp949("사진");
  const struct {
    const char* why;
    Text original;
    Text start;
    Text end;
  } cases[] = {
      {"parent folders", "..\\..\\..\\etc\\passwd", ".._.._.._etc_passwd~", ""},
      {"a lead byte hiding a slash", "\xB0/../x.jpg", "__.._x~", ".jpg"},
      {"drive and folders", "C:\\Windows\\win.ini", "C__Windows_win~", ".ini"},
      {"dot segment", "..", "..~", ""},
      {"dots Windows drops", "...", "...~", ""},
      {"space Windows drops", "a.jpg ", "a.jpg ~", ""},
      {"a hidden stream on Windows", "C:photo.jpg", "C_photo~", ".jpg"},
      {"bytes Windows holds in no name", "a<b>|*\".jpg", "a_b____~", ".jpg"},
      {"device", "con", "_con~", ""},
      {"device with extensions", "LPT1.tar.gz", "_LPT1.tar~", ".gz"},
      {"device before spaces", "Aux  .txt", "_Aux  ~", ".txt"},
      {"nothing before the query", "?x=1", "~", ""},
      {"control byte",
       "a\x01"
       "b.gif",
       "a_b~", ".gif"},
      {"escape a browser would decode", "R13%41.html", "R13_41~", ".html"},
      {"bytes outside the code page", "\xFF\xB0.jpg", "__~", ".jpg"},
      {"long ASCII", Repeated("a", 300) + ".jpg", "aaaa", ".jpg"},
      {"short in code page 949, long in UTF-8", Repeated(hangul, 33) + "1234", hangul, ""},
      {"long extension is no extension", "a\x01." + Repeated("x", 11), "a_.xx", ""},
  };
  for (const auto& c : cases) {
    const SafeFileName safe = MakeSafeFileName(c.original);
    // Every one of these names needs a replacement, so the original link no longer reaches the
    // saved file.
    EXPECT_FALSE(safe.reachedByOriginal) << c.why;
    EXPECT_TRUE(StartsWith(safe.name, c.start)) << c.why << ": " << safe.name;
    EXPECT_TRUE(EndsWith(safe.name, c.end)) << c.why << ": " << safe.name;
    EXPECT_LE(Utf8Length(safe.name), kLongestFileName) << c.why;
    // Feeding a replacement back in must keep it unchanged, so cleaning is stable.
    EXPECT_TRUE(MakeSafeFileName(safe.name).reachedByOriginal) << c.why << ": the replacement is safe itself";
  }
  // Backslash and slash both clean to "_", so the part after "~" is what keeps these two names
  // apart.
  EXPECT_NE(MakeSafeFileName("a\\b.jpg").name, MakeSafeFileName("a/b.jpg").name)
      << "names that clean alike still get files of their own";
}

// Backslashes and dot segments in a media URL must never lift the saved file out of the folder for
// its kind; emoticons share the avicon folder.
TEST(SafeFileName, HostileMediaUrlsStayInTheirFolder) {
  const Text root = "\\archive";
  const struct {
    MediaKind kind;
    Text url;
    Text folder;
  } cases[] = {
      {MediaKind::PostImage, "http://blogfiles\\..\\..\\..\\home\\user\\.bashrc", "/archive/images"},
      {MediaKind::Attachment, "http://mfiles\\..\\P1.html", "/archive/files"},
      {MediaKind::Avicon, "http://item.plimo.kr/avicon/..\\..\\index.html", "/archive/avicon"},
      {MediaKind::Emoticon, "http://img.plimo.kr/imgs/emot/..", "/archive/avicon"},
      {MediaKind::PostImage, "http://blogfiles1.plimo.kr/\xB0/../\xB0/../x.jpg", "/archive/images"},
  };
  for (const auto& c : cases) {
    const Text localName = LocalMediaName(c.url, c.kind);
    const MediaTarget target = TargetOf(root, localName);
    EXPECT_EQ(NativePath(target.path).parent_path(), c.folder) << c.url;
    // The link joined to the root must equal the saved path, so the page points at the file that
    // was written.
    EXPECT_EQ(root + "\\" + target.link, target.path) << c.url << ": the page links to the file it got";
  }

  // The path loses the query, but the link keeps it, because a browser drops the query when it
  // opens the local file.
  const MediaTarget plain = TargetOf(root, "images\\1a.jpg?w=1");
  EXPECT_EQ(plain.path, "\\archive\\images\\1a.jpg");
  EXPECT_EQ(plain.link, "images\\1a.jpg?w=1");
}

}  // namespace
}  // namespace plimo
