// plimo-backup against a service that puts hostile markup into posts and pictures: every post of the
// archive reaches the book and the contents page's search, and the book stays valid EPUB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "child_process.hpp"
#include "sim/simulator.hpp"
#include "support/run_command.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;
using sim::FaultKind;
namespace fs = std::filesystem;

// Concatenates piece the given number of times; zero or a negative count gives an empty string.
std::string Repeated(const std::string& piece, int times) {
  std::string repeated;
  for (int time = 0; time < times; ++time) repeated += piece;
  return repeated;
}

// rfind(start, 0) only tests position 0, so this is a prefix test on each line; getline strips the
// newline, and a last line without one still counts.
int CountLines(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) ++count;
  return count;
}

// The posts that the search index holds, one line each.
int PostsInTheSearch(const fs::path& archive) {
  // A missing index reads as empty text, giving zero posts, which fails the comparison with the
  // posts the service listed.
  std::ifstream index(archive / "contents_index.js");
  std::stringstream text;
  text << index.rdbuf();
  return CountLines(text.str(), "\"");
}

// Each case gets a fresh simulator and folder, so one case's fault cannot reach the next; 5 list
// pages of 3 posts give 15 posts, and every one must reach the search index and the book whatever
// the fault on page 2 did.
TEST(HostileBook, EveryPostReachesTheBookAndTheSearchAndTheBookStaysValid) {
  const std::string outsideLinks =
      "<a href=\"http://a|b\">a|b</a> <a href=\"http://x.example/{x}\">{x}</a> "
      "<a href=\"http://x.example/[1]\">[1]</a> <a href=\"http://x.example/#a#b\">#a#b</a> "
      "<a href=\"http://\">bare</a> <a href=\"http://x.example/%%zz\">%%zz</a> <a href=\"mailto:\">mail</a> "
      "<a href=\"http://x.example/\">outer <a href=\"http://y.example/\">inner</a> rest</a>";
  // The 12 MB body is 12 << 20 = 12,582,912 bytes of 'a' inside a paragraph.
  const struct {
    const char* name;
    FaultKind kind;
    std::string markup;
    // The broken-pictures case overrides this with "blogfiles", a part of the picture URLs, so its
    // fault hits picture requests rather than page 2.
    const char* urlPart = "currentPage=2";  // page 2 of 5
  } cases[] = {
      {"table in the titles", FaultKind::HostileTitle, "<table><tr><td>"},
      {"script in the titles", FaultKind::HostileTitle, "<script>var a = '"},
      {"style in the titles", FaultKind::HostileTitle, "<style>"},
      {"comment in the titles", FaultKind::HostileTitle, "<!--"},
      {"title in the titles", FaultKind::HostileTitle, "<title>"},
      {"end of the page in the titles", FaultKind::HostileTitle, "</body></html>"},
      {"frameset in the titles", FaultKind::HostileTitle, "<frameset><frame src=x>"},
      {"comment in a body", FaultKind::HostileBody, "<!--"},
      {"script in a body", FaultKind::HostileBody, "<script>var a = '"},
      {"a body nested 300 deep", FaultKind::HostileBody,
       Repeated("<div>", 300) + "deep" + Repeated("</div>", 300)},
      {"a body opening 300 elements", FaultKind::HostileBody, Repeated("<span><b>", 150) + "open"},
      {"a 12 MB post", FaultKind::HostileBody, "<p>" + std::string(12 << 20, 'a') + "</p>"},
      {"hostile outside links", FaultKind::HostileBody, outsideLinks},
      {"broken pictures", FaultKind::BrokenPicture, "", "blogfiles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Simulator sim;
    sim.AddBlog({"blogger",
                 "secret",
                 "",
                 sim::BlogKind::Normal,
                 {.listPages = 5,
                  .postsPerPage = 3,
                  .commentsPerPost = 1,
                  .relaysPerPost = 0,
                  .imagesPerPost = 1,
                  .attachmentsPerPost = 0}});
    // .times = -1 repeats the fault on every matching request.
    sim.AddFault({.urlPart = c.urlPart, .kind = c.kind, .times = -1, .markup = c.markup});
    const std::string proxy = sim.Start();
    test::TempFolder folder;
    test::ChildProcess child(
        PLIMO_BACKUP_PROGRAM, {"--id", "blogger", "--out", folder.native().string(), "--no-open"},
        {"http_proxy=" + proxy, "https_proxy=", "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret"});
    const auto started = std::chrono::steady_clock::now();
    const int status = child.Wait(300s);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    sim.Stop();
    int posts = 0;
    // Posts are counted from the simulator's model of the pages, not from the archive, so a post
    // the program dropped still counts and fails the checks below.
    for (const auto& page : sim.Pages("blogger")) posts += static_cast<int>(page.size());

    EXPECT_EQ(status, 0) << child.standardError();
    const fs::path archive = folder.native() / "블로그백업";
    EXPECT_EQ(PostsInTheSearch(archive), posts);
    const std::string book = (archive / "블로그.epub").string();
    // The reader's output is judged by line prefixes: one line beginning "post\t" per post is
    // expected and none beginning "missing\t".
    const test::CommandResult read =
        test::RunCommand(std::string("/usr/bin/python3 -W ignore ") + test::ShellQuoted(PLIMO_BOOK_READER) +
                         " " + test::ShellQuoted(book));
    EXPECT_EQ(read.exitStatus, 0) << read.output;
    EXPECT_EQ(CountLines(read.output, "post\t"), posts) << read.output;
    EXPECT_EQ(CountLines(read.output, "missing\t"), 0) << read.output;
    // Its exit status is not used; only the all-clear sentence counts, so a warning fails the case
    // as surely as an error.
    const test::CommandResult checked =
        test::RunCommand("java -jar /usr/share/java/epubcheck.jar " + test::ShellQuoted(book));
    EXPECT_NE(checked.output.find("No errors or warnings detected."), std::string::npos) << checked.output;
    std::cout << c.name << ": exit " << status << ", " << seconds << " s\n";
  }
}

}  // namespace
}  // namespace plimo
