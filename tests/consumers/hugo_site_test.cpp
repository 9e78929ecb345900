// The static site of an exported blog built by Debian's Hugo, with no theme installed: a blog whose
// titles, bodies and comments hold everything a service may send still builds, and reads as sent.
#include "export/hugo_site.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "export/archive_reader.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/golden_file.hpp"
#include "support/run_command.hpp"
#include "support/sim_backup.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Turns a native path into the program's Text path through its UTF-8 bytes.
Text ProgramPathOf(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return *ProgramPath(std::string(utf8.begin(), utf8.end()));
}

// Builds the site into public/ inside it, with a cache of its own; Hugo's output when it fails.
test::CommandResult BuildWithHugo(const fs::path& site) {
  // The cache folder is inside the site, so the build writes nothing outside it; the later check
  // of every file under the root relies on this.
  return test::RunCommand(std::string(PLIMO_HUGO) + " --quiet --source " + test::ShellQuoted(site.string()) +
                          " --cacheDir " + test::ShellQuoted((site / ".cache").string()));
}

// Folders are listed as well as files, each relative to folder and in sorted order.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files.push_back(entry.path().lexically_relative(folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// Text as Hugo's templates write it into a page.
std::string AsTemplatesEscape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&#34;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      case '+':
        escaped += "&#43;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two characters after it to be decoded, so "%41" becomes "A" while a '%' near the
    // end stays as it is; std::stoi throws if the two are not hex.
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The part of text from the first start to the end that follows it; empty when either is missing.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  // Between("<b>x</b>", "<b>", "</b>") gives "x"; the search for end starts after start.
  const size_t from = text.find(start);
  if (from == std::string::npos) return std::string();
  const size_t to = text.find(end, from + start.size());
  return to == std::string::npos ? std::string() : text.substr(from + start.size(), to - from - start.size());
}

// Every value of attribute in html, in order.
std::vector<std::string> AttributeValues(const std::string& html, const std::string& attribute) {
  std::vector<std::string> values;
  const std::string start = " " + attribute + "=\"";
  // Each search resumes one past the last match, and a value runs to the next double quote.
  for (size_t at = html.find(start); at != std::string::npos; at = html.find(start, at + 1)) {
    const size_t valueStart = at + start.size();
    values.push_back(html.substr(valueStart, html.find('"', valueStart) - valueStart));
  }
  return values;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Resuming one past each match also counts overlapping occurrences.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A simulated blog backed up, read back from its archive, written as a site and built: every post
// has its page with its title, date, category, body, pictures, attachments, comments and relays,
// and the home page, the category pages and the old addresses lead to it.
TEST(HugoSite, BuildsEveryPostOfABackedUpBlogWithItsPicturesAndComments) {
  // Three comments with one reply each, so every post has three replies to nest.
  test::SimBackup backup({.listPages = 2,
                          .postsPerPage = 3,
                          .categories = 3,
                          .commentsPerPost = 3,
                          .relaysPerPost = 2,
                          .imagesPerPost = 2,
                          .attachmentsPerPost = 1,
                          .repliesPerComment = 1});
  ASSERT_EQ(backup.Run(), StartResult::Started);
  ASSERT_EQ(backup.End(), RunEnd::Completed);
  const fs::path exportFolder = backup.folder.native() / "export";
  {
    // The writer lives only in this block and is destroyed before Hugo reads the site.
    const std::unique_ptr<ExportWriter> writer =
        MakeHugoSite(ProgramPathOf(exportFolder), ProgramPathOf(backup.archive()));
    // The error message is in code page 949 and is converted to be shown.
    const auto reading = ReadArchive(ProgramPathOf(backup.archive()), *writer);
    ASSERT_TRUE(reading) << Cp949ToUtf8Lossy(reading.error().message);
  }
  const fs::path site = exportFolder / "hugo";
  const test::CommandResult built = BuildWithHugo(site);
  ASSERT_EQ(built.exitStatus, 0) << built.output;
  const fs::path public_ = site / "public";

  const std::string home = test::ReadAll(public_ / "index.html");
  EXPECT_NE(home.find("<title>시험 블로그</title>"), std::string::npos) << home;
  int posts = 0;
  for (const auto& page : backup.sim.Pages("blogger"))
    for (const sim::PostModel& post : page) {
      SCOPED_TRACE(post.titleUtf8);
      ++posts;
      const fs::path folder = public_ / "posts" / post.logNo;
      const std::string html = test::ReadAll(folder / "index.html");
      ASSERT_FALSE(html.empty());
      EXPECT_NE(html.find("<h1>" + AsTemplatesEscape(post.titleUtf8) + "</h1>"), std::string::npos);
      // A date "2007-01-09 14:02" must appear as "2007-01-09T14:02:00&#43;09:00", with its plus
      // escaped as the templates write it.
      EXPECT_NE(
          html.find("datetime=\"" + post.date.substr(0, 10) + "T" + post.date.substr(11) + ":00&#43;09:00\""),
          std::string::npos);
      EXPECT_NE(home.find(AsTemplatesEscape(post.titleUtf8)), std::string::npos);

      // The span holds the link's href, a quote, '>' and the name; the name follows the first '>',
      // and the href before the first quote is decoded and resolved against the post's folder.
      const std::string category = Between(html, "<a class=\"category\" href=\"", "</a>");
      EXPECT_EQ(category.substr(category.find('>') + 1), AsTemplatesEscape(post.categoryNameUtf8));
      const std::string categoryPage =
          test::ReadAll(folder / PercentDecoded(category.substr(0, category.find('"'))) / "index.html");
      EXPECT_NE(categoryPage.find(AsTemplatesEscape(post.titleUtf8)), std::string::npos);

      // The body ends at the first "</div>" followed by a blank line.
      const std::string body = Between(html, "<div class=\"body\">", "</div>\n\n");
      EXPECT_NE(body.find("<p>"), std::string::npos) << html;
      const std::vector<std::string> pictures = AttributeValues(body, "src");
      // Each of the post's images must appear once as a src and be a non-empty file beside the
      // page.
      EXPECT_EQ(pictures.size(), post.imageUrls.size()) << body;
      for (const std::string& picture : pictures)
        EXPECT_GT(test::ReadAll(folder / PercentDecoded(picture)).size(), 0u) << picture;

      const std::vector<std::string> attachments =
          AttributeValues(Between(html, "<h2>첨부 파일</h2>", "</section>"), "href");
      EXPECT_EQ(attachments.size(), post.attachmentUrls.size());
      for (const std::string& attachment : attachments)
        EXPECT_GT(test::ReadAll(folder / PercentDecoded(attachment)).size(), 0u) << attachment;

      EXPECT_NE(html.find("<h2>덧글 " + std::to_string(post.comments) + "개</h2>"), std::string::npos);
      EXPECT_EQ(Occurrences(html, "<li class=\"comment "), static_cast<size_t>(post.comments));
      // With one reply per comment, exactly three list items sit at depth 1.
      EXPECT_EQ(Occurrences(html, "<li class=\"comment depth-1\">"), 3u) << "each reply under what it answers";
      EXPECT_NE(html.find("<h2>엮인글 " + std::to_string(post.relays) + "개</h2>"), std::string::npos);
      EXPECT_EQ(Occurrences(html, "<li class=\"relay\">"), static_cast<size_t>(post.relays));

      // The page under /blogger/<logNo>/ stands for the post's old address.
      const std::string alias = test::ReadAll(public_ / "blogger" / post.logNo / "index.html");
      EXPECT_NE(alias.find("posts/" + post.logNo + "/"), std::string::npos) << "the old address leads on";
    }
  // The home page links each post exactly once.
  EXPECT_EQ(Occurrences(home, "<li><a href="), static_cast<size_t>(posts));
}

TEST(HugoSite, HostileTitlesBodiesAndCommentsStillBuildAndReadAsSent) {
  test::TempFolder root;
  const fs::path archive = root.native() / "archive";
  const fs::path exportFolder = root.native() / "export";
  const fs::path site = exportFolder / "hugo";
  fs::create_directories(archive / "images");
  // A bare GIF header is enough for the image's bytes; the test checks only that they are copied.
  std::ofstream(archive / "images" / "a.gif", std::ios::binary) << "GIF89a";

  // 10234 'x' bytes plus nine bytes for the three Korean syllables.
  const std::string longTitle = std::string(10 * 1024 - 6, 'x') + "긴제목";
  // The first post packs quotes, a backslash, a newline, control bytes, a CDATA end, script tags
  // and Hugo template and shortcode syntax into its fields, with "../" in its category, page and
  // address and javascript: links in its comments. The second has a date that does not parse, a
  // lone "}" as its category and a body that looks like front matter.
  const std::vector<ExportedPost> posts = {
      {1,
       "따옴표 \" 역슬래시 \\ 줄\n바꿈 \x01\x0b\x7f 끝 ]]> </script><script>alert(1)</script> {{ .Site.Title "
       "}}",
       "2007-01-09 14:02:00",
       "../../밖",
       "<p>본문 {{< youtube x >}} {{% note %}} ]]> \x0b\xB0\xA1</p>"
       "<!DOCTYPE html><html><body><img src=\"images/a.gif\"></body></html>",
       "../../evil.html#1",
       "http://blog.plimo.kr/../../x",
       {{"images/a.gif", "http://blogfiles1.plimo.kr/a.gif", true}},
       {{1, 0, false, "</script>", "javascript:alert(1)", "2007-01-09 15:00:00",
         "{{ .Site }} \"덧글\"\n둘째 줄"},
        {2, 1, true, "엮은이 {{<", "javascript:alert(2)", "날짜 아님", "엮인글 ]]>"},
        {3, 1, false, "답한 이", "", "2007-01-09 16:00:00", "답글"}}},
      {2,
       longTitle,
       "날짜 아님",
       "}",
       "{\"title\": \"front matter in the body\"}\n---\ntitle: x\n---\n+++\n",
       "P1.html#2",
       "",
       {},
       {}},
  };
  {
    const std::unique_ptr<ExportWriter> writer =
        MakeHugoSite(ProgramPathOf(exportFolder), ProgramPathOf(archive));
    // The blog's title is as hostile as the posts, and its categories are the two the posts use.
    ASSERT_TRUE(writer->Begin({"demo", "제목 \"}\" ]]>\x01", {"../../밖", "}"}}));
    for (const ExportedPost& post : posts) ASSERT_TRUE(writer->AddPost(post));
    ASSERT_TRUE(writer->Finish());
  }
  const test::CommandResult built = BuildWithHugo(site);
  ASSERT_EQ(built.exitStatus, 0) << built.output;

  const std::string first = test::ReadAll(site / "public" / "posts" / "1" / "index.html");
  // Expected reading: the title's newline becomes a space and its control bytes are dropped,
  // leaving two spaces; "{{<" in a body is written so Hugo runs no shortcode, a comment keeps its
  // newline, and the date is shown as "2007년 1월 9일 14:02".
  for (const char* expected :
       {"<h1>따옴표 &#34; 역슬래시 \\ 줄 바꿈  끝 ]]&gt; "
        "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; {{ .Site.Title }}</h1>",
        "{&#123;< youtube x >}}", "<img src=\"a.gif\">", "{{ .Site }} &#34;덧글&#34;\n둘째 줄",
        "엮은이 {{&lt;", "엮인글 ]]&gt;", "2007년 1월 9일 14:02", "<li class=\"comment depth-1\">",
        "<time>2007-01-09 16:00</time>"})
    EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
  // No script element and no javascript: link reaches the page.
  EXPECT_EQ(first.find("<script>alert"), std::string::npos);
  EXPECT_EQ(first.find("javascript:"), std::string::npos);
  // The picture is copied beside the post's page with its bytes intact.
  EXPECT_EQ(test::ReadAll(site / "public" / "posts" / "1" / "a.gif"), "GIF89a");

  const std::string second = test::ReadAll(site / "public" / "posts" / "2" / "index.html");
  EXPECT_NE(second.find("<h1>" + longTitle + "</h1>"), std::string::npos);
  EXPECT_NE(second.find("front matter in the body"), std::string::npos);

  // Every file below the root lies in the archive or the export, so no "../" in a field sent
  // output outside them.
  for (const std::string& file : FilesBelow(root.native()))
    EXPECT_TRUE(file.rfind("archive", 0) == 0 || file.rfind("export", 0) == 0) << file;
  // No file of the built site takes its name from the "evil.html" page name.
  for (const std::string& file : FilesBelow(site / "public"))
    EXPECT_EQ(file.find("evil"), std::string::npos) << file;
}

}  // namespace
}  // namespace plimo
