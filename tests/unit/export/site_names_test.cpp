/*
 * Checks the naming helpers of the site export against tables of inputs and exact expected
 * results: AliasPath, CategoryTerm, BundleFileName, ZonedDate and JsonString.
 */
#include "export/site_names.hpp"

#include <gtest/gtest.h>

#include "export/clean_text.hpp"
#include "export/hugo_page.hpp"

namespace plimo {
namespace {

TEST(AliasPath, KeepsTheAddressPathAndNeverClimbs) {
  const struct {
    const char* address;
    std::optional<std::string> alias;
  } cases[] = {
      {"http://blog.plimo.kr/demo/128889434", "/demo/128889434"},
      {"http://blog.plimo.kr/demo/128889434?page=2#c3", "/demo/128889434"},
      {"http://blog.plimo.kr/한글/1", "/%ED%95%9C%EA%B8%80/1"},
      {"http://blog.plimo.kr/a b/\"x\"", "/a%20b/%22x%22"},
      {"http://blog.plimo.kr//demo//7/", "/demo/7"},
      {"http://blog.plimo.kr/demo/../../etc", std::nullopt},
      {"http://blog.plimo.kr/./x", std::nullopt},
      {"http://blog.plimo.kr", std::nullopt},
      {"", std::nullopt},
  };
  // The alias keeps only the path, dropping query and fragment, merging repeated slashes and
  // dropping a trailing one. It percent-encodes non-ASCII bytes, spaces and quotes, and any dot
  // segment or an empty path gives nothing.
  for (const auto& c : cases) EXPECT_EQ(AliasPath(c.address), c.alias) << c.address;
}

TEST(CategoryTerm, DividesNothingClimbsNowhereAndKeepsAPage) {
  const struct {
    const char* category;
    const char* term;
  } cases[] = {
      {"일상", "일상"},
      {"  여행 기록 ", "여행 기록"},
      {"사진/풍경", "사진∕풍경"},
      {"..\\..", "분류 ..∕.."},
      {"..", "분류 .."},
      {"😀", "분류 😀"},
      {"Été", "Été"},
      {"v1.0", "v1.0"},
      {"줄\n바꿈\x01", "줄 바꿈"},
      {"", ""},
  };
  // Terms are trimmed, and a line break becomes a space while other control bytes vanish. A slash
  // becomes a lookalike character so the term names one folder, and some names, such as the
  // dot-only and emoji-only ones, gain a prefix.
  for (const auto& c : cases) EXPECT_EQ(CategoryTerm(c.category), c.term) << c.category;
}

TEST(BundleFileName, ReadableSafeAndUniqueWhateverTheCase) {
  // index.html is taken from the start because it is the bundle's own page.
  std::set<std::string> taken = {"index.html"};
  const struct {
    const char* archivePath;
    const char* name;
  } cases[] = {
      {"images/a.png", "a.png"},
      {"images/A.PNG", "A-2.PNG"},
      {"files/보고서 (최종).hwp", "보고서__최종_.hwp"},
      {"files/index.html", "index.html.txt"},
      {"files/notes.MD", "notes.MD.txt"},
      {"files/.hidden", "hidden"},
      {"files/_index.md", "index.md.txt"},
      {"files/..", "file"},
      {"files/a?b#c%d.gif", "a_b_c_d.gif"},
      {"images/a.png", "a-3.png"},
  };
  // taken carries over from case to case, so A.PNG clashes with a.png regardless of case and
  // becomes A-2.PNG, and the second a.png becomes a-3.png. Page-like names gain .txt, leading dots
  // and underscores go, and unsafe characters become underscores.
  for (const auto& c : cases) EXPECT_EQ(BundleFileName(c.archivePath, taken), c.name) << c.archivePath;

  // A 3000-character stem is cut so the whole name fits in 130 bytes with its extension kept.
  const std::string longName = BundleFileName("files/" + std::string(3000, 'x') + ".zip", taken);
  EXPECT_LE(longName.size(), 130u);
  EXPECT_EQ(longName.substr(longName.size() - 4), ".zip");
  // Cutting at 115 characters leaves a stem ending in .html, which again gets .txt.
  const std::string cutLikeAPage =
      BundleFileName("files/" + std::string(115, 'p') + ".html." + std::string(20, 'z'), taken);
  EXPECT_EQ(cutLikeAPage, std::string(115, 'p') + ".html.txt") << "a cut stem is no page either";
  const std::string longKorean = BundleFileName("files/" + std::string(1000, 'a') + "가.jpg", taken);
  EXPECT_EQ(CleanUtf8(longKorean, LineBreaks::Keep), longKorean) << "a cut never splits a character";
}

TEST(ZonedDate, GivesKoreanTimeItsZoneAndRefusesAnythingElse) {
  const struct {
    const char* date;
    std::optional<std::string> zoned;
  } cases[] = {
      {"2007-01-09 14:02:33", "2007-01-09T14:02:33+09:00"},
      {"2007-01-09 14:02", "2007-01-09T14:02:00+09:00"},
      {"2007-13-09 14:02", std::nullopt},
      {"2007-01-09 24:00", std::nullopt},
      {"2007-01-09T14:02", std::nullopt},
      {"2007-1-9 14:02", std::nullopt},
      {"", std::nullopt},
  };
  // Only a time of the form yyyy-mm-dd hh:mm, with optional seconds, is given the +09:00 zone.
  // Out-of-range fields, a T separator or unpadded fields give nothing.
  for (const auto& c : cases) EXPECT_EQ(ZonedDate(c.date), c.zoned) << c.date;
}

TEST(JsonString, NothingTheServiceSentBreaksOut) {
  const struct {
    std::string text;
    LineBreaks lineBreaks;
    const char* json;
  } cases[] = {
      {"제목 \"인용\" \\", LineBreaks::AsSpaces, R"("제목 \"인용\" \\")"},
      {"a\nb\tc\r\x0b", LineBreaks::Keep, R"("a\nb\tc")"},
      {"a\nb", LineBreaks::AsSpaces, R"("a b")"},
      {"</script>]]>", LineBreaks::Keep, R"("\u003c/script\u003e]]\u003e")"},
      {"\xB0\xA1 cp949\x7f\xC2\x85", LineBreaks::Keep, "\"\xEF\xBF\xBD\xEF\xBF\xBD cp949\""},
      {std::string("nul\0byte", 8), LineBreaks::Keep, R"("nulbyte")"},
      {"\xED\xA0\x80 surrogate", LineBreaks::Keep, "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD surrogate\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text, c.lineBreaks), c.json) << c.text;
}

}  // namespace
}  // namespace plimo
