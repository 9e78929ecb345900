// The search index and the text files written in pieces: the same bytes wherever the pieces are cut,
// and nothing left behind when a file is given up.
#include "index/search_index.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "index/streamed_text_file.hpp"
#include "support/golden_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Plain goes to AppendText as given, while xhtml goes through AppendWithoutMarkup, which drops
// tags and reads character references, as the cases below expect.
struct IndexedPost {
  std::string plain;
  std::string xhtml;
};

// The index of posts, each post's XHTML handed over in pieces of the given size (0: whole).
std::string IndexOf(const std::vector<IndexedPost>& posts, size_t pieceSize) {
  // Each call gets its own folder, so the file read back holds only these posts; it is read before
  // the folder goes at return.
  test::TempFolder folder;
  const auto index = SearchIndexWriter::Create(folder.program());
  EXPECT_TRUE(index);
  // Posts count from 1, so a single post is keyed "1-1", as the expected file below shows.
  int anchor = 0;
  for (const IndexedPost& post : posts) {
    index->BeginPost(1, ++anchor);
    index->AppendText(post.plain);
    const std::string_view xhtml = post.xhtml;
    // With pieceSize 0 the whole XHTML is one piece, and the max keeps the step at least 1; with
    // pieceSize 3 on ten bytes, pieces start at 0, 3, 6 and 9, and substr clamps the last one to a
    // single byte.
    const size_t step = pieceSize == 0 ? std::max<size_t>(xhtml.size(), 1) : pieceSize;
    for (size_t at = 0; at < xhtml.size(); at += step) index->AppendWithoutMarkup(xhtml.substr(at, step));
    index->EndPost();
  }
  EXPECT_TRUE(index->Commit());
  return test::ReadAll(folder.native() / "contents_index.js");
}

TEST(SearchIndex, WritesEachPostAsAnAsciiStringOfItsTextWithoutMarkup) {
  const struct {
    const char* name;
    IndexedPost post;
    const char* quoted;
  } cases[] = {
      {"tags give spaces",
       {"제목 ", "<p>본문<b>굵게</b></p>"},
       R"(\uC81C\uBAA9  \uBCF8\uBB38 \uAD75\uAC8C  )"},
      {"the four references read back, an escaped one kept",
       {"", "1 &lt; 2 &amp;&amp; 3 &gt; &quot;x&quot; &amp;lt; &amp;amp;"},
       R"(1 \u003C 2 && 3 > \"x\" &lt; &amp;)"},
      {"an ampersand that starts no reference", {"", "a &b &am; &&lt;"}, R"(a &b &am; &\u003C)"},
      {"a reference cut by the end stays", {"", "x &amp"}, "x &amp"},
      {"quotes, backslashes and controls escaped", {"\"\\", "a\tb\nc"}, R"(\"\\a\u0009b\u000Ac)"},
      {"a character beyond the plane as two halves", {"\xF0\x9D\x84\x9E", ""}, R"(\uD834\uDD1E)"},
      {"a sequence cut by the end of the post passed over", {"a", "b\xE1\x84"}, "ab"},
      {"a stray continuation byte passed over", {"", "a\x80z"}, "az"},
  };
  // Each expected text sits in the same fixed frame: one assignment, the key, and CR LF line ends.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndexOf({c.post}, 0),
              std::string("var plimoSearchTexts = {\r\n\"1-1\": \"") + c.quoted + "\",\r\n};\r\n");
  }
}

// Both posts mix tags, references, a four-byte character and a cut-off sequence, so piece sizes 1
// to 7 cut inside each of them and must still give the file written from whole pieces.
TEST(SearchIndex, TheSameBytesWhereverThePiecesAreCut) {
  const std::vector<IndexedPost> posts = {
      {"첫 글 일기 ", "<p class=\"x\">1 &lt; 2 &amp;lt; 한글 \xF0\x9D\x84\x9E</p><br/>&quot;끝&quot;"},
      {"둘째 여행 ", "<ul><li>하나</li><li>&amp;amp;</li></ul>a &b \xE1\x84"},
  };
  const std::string whole = IndexOf(posts, 0);
  for (size_t pieceSize = 1; pieceSize <= 7; ++pieceSize)
    EXPECT_EQ(IndexOf(posts, pieceSize), whole) << pieceSize;
}

TEST(StreamedTextFile, LineEndsBecomeCrLfAcrossPiecesAndNothingStaysOfAFileGivenUp) {
  test::TempFolder folder;
  const Text path = folder.program() + "\\page.html";
  {
    const auto dropped = StreamedTextFile::Create(path);
    ASSERT_TRUE(dropped);
    dropped->Write("half");
  }
  EXPECT_TRUE(fs::is_empty(folder.native())) << "a file given up leaves nothing";

  const auto file = StreamedTextFile::Create(path);
  ASSERT_TRUE(file);
  // "b\r" and "\nc" split one CR LF across two writes and must give one CR LF; bare LFs widen, so
  // the pieces give "a\r\nb\r\nc\r\n\r\n\r\nd".
  for (const char* piece : {"a\n", "b\r", "\nc", "\r\n", "\n\n", "d"}) file->Write(piece);
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(test::ReadAll(folder.native() / "page.html"), "a\r\nb\r\nc\r\n\r\n\r\nd");
  // Exactly one entry: the committed page, with nothing written beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.native()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace plimo
