// The static site of an exported blog built by Debian's Hugo, with no theme installed: a blog whose
// titles, bodies and comments hold everything a service may send still builds, and reads as sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "export/hugo_site.hpp"
#include "platform/files.hpp"
#include "support/run_command.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

Text ProgramPathOf(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return *ProgramPath(std::string(utf8.begin(), utf8.end()));
}

// Builds the site into public/ inside it, with a cache of its own; Hugo's output when it fails.
test::CommandResult BuildWithHugo(const fs::path& site) {
  return test::RunCommand(std::string(PLIMO_HUGO) + " --quiet --source " + test::ShellQuoted(site.string()) +
                          " --cacheDir " + test::ShellQuoted((site / ".cache").string()));
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files.push_back(entry.path().lexically_relative(folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(HugoSite, HostileTitlesBodiesAndCommentsStillBuildAndReadAsSent) {
  test::TempFolder root;
  const fs::path archive = root.native() / "archive";
  const fs::path exportFolder = root.native() / "export";
  const fs::path site = exportFolder / "hugo";
  fs::create_directories(archive / "images");
  std::ofstream(archive / "images" / "a.gif", std::ios::binary) << "GIF89a";

  const std::string longTitle = std::string(10 * 1024 - 6, 'x') + "긴제목";
  const std::vector<ExportedPost> posts = {
      {1, "따옴표 \" 역슬래시 \\ 줄\n바꿈 \x01\x0b\x7f 끝 ]]> </script><script>alert(1)</script> {{ .Site.Title }}",
       "2007-01-09 14:02:00", "../../밖", "<p>본문 {{< youtube x >}} {{% note %}} ]]> \x0b\xB0\xA1</p>"
       "<!DOCTYPE html><html><body><img src=\"images/a.gif\"></body></html>",
       "../../evil.html#1", "http://blog.plimo.kr/../../x",
       {{"images/a.gif", "http://blogfiles1.plimo.kr/a.gif", true}},
       {{1, 0, false, "</script>", "javascript:alert(1)", "2007-01-09 15:00:00", "{{ .Site }} \"덧글\"\n둘째 줄"},
        {2, 1, true, "엮은이 {{<", "javascript:alert(2)", "날짜 아님", "엮인글 ]]>"}}},
      {2, longTitle, "날짜 아님", "}", "{\"title\": \"front matter in the body\"}\n---\ntitle: x\n---\n+++\n",
       "P1.html#2", "", {}, {}},
  };
  {
    const std::unique_ptr<ExportWriter> writer = MakeHugoSite(ProgramPathOf(exportFolder), ProgramPathOf(archive));
    ASSERT_TRUE(writer->Begin({"demo", "제목 \"}\" ]]>\x01", {"../../밖", "}"}}));
    for (const ExportedPost& post : posts) ASSERT_TRUE(writer->AddPost(post));
    ASSERT_TRUE(writer->Finish());
  }
  const test::CommandResult built = BuildWithHugo(site);
  ASSERT_EQ(built.exitStatus, 0) << built.output;

  const std::string first = ReadFile(site / "public" / "posts" / "1" / "index.html");
  for (const char* expected :
       {"<h1>따옴표 &#34; 역슬래시 \\ 줄 바꿈  끝 ]]&gt; &lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; {{ .Site.Title }}</h1>",
        "{&#123;< youtube x >}}", "<img src=\"a.gif\">", "{{ .Site }} &#34;덧글&#34;\n둘째 줄", "엮은이 {{&lt;",
        "엮인글 ]]&gt;", "2007년 1월 9일 14:02"})
    EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
  EXPECT_EQ(first.find("<script>alert"), std::string::npos);
  EXPECT_EQ(first.find("javascript:"), std::string::npos);
  EXPECT_EQ(ReadFile(site / "public" / "posts" / "1" / "a.gif"), "GIF89a");

  const std::string second = ReadFile(site / "public" / "posts" / "2" / "index.html");
  EXPECT_NE(second.find("<h1>" + longTitle + "</h1>"), std::string::npos);
  EXPECT_NE(second.find("front matter in the body"), std::string::npos);

  for (const std::string& file : FilesBelow(root.native()))
    EXPECT_TRUE(file.rfind("archive", 0) == 0 || file.rfind("export", 0) == 0) << file;
  for (const std::string& file : FilesBelow(site / "public"))
    EXPECT_EQ(file.find("evil"), std::string::npos) << file;
}

}  // namespace
}  // namespace plimo
