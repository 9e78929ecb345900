// plimo-backup export as the Linux program and the Windows one under Wine run it: the WordPress file
// beside an archive, and a clear word and exit status for every archive it cannot carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/run_command.hpp"
#include "tested_program.hpp"

namespace plimo::test {
namespace {

namespace fs = std::filesystem;
using sim::FaultKind;

// Collects every regular file under root as a path relative to it, so a snapshot taken before the
// commands can be compared by set difference with one taken after; folders themselves are not
// listed.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// Reads raw bytes, so the exported XML can be compared byte for byte with a later export; a file
// that cannot be opened gives an empty string.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One backup run makes the archive, then every export case runs against it or against copies made
// to fail in known ways; each case checks its exit status and a phrase of what the program said,
// and the whole set is checked for the files it added.
TEST_P(EitherProgram, ExportsTheWordPressFileAndSaysWhyItCannot) {
  sim.AddBlog({"mover",
               "secret",
               "옮길 블로그",
               sim::BlogKind::Normal,
               {.listPages = 2, .postsPerPage = 2, .commentsPerPost = 1, .repliesPerComment = 1}});
  // What a blog may hold that no XML file can: ends of sections, control bytes, bytes that are no
  // Korean text, scripts and a title of 10 KB.
  sim.AddFault({.urlPart = "currentPage=1",
                .kind = FaultKind::HostileTitle,
                .times = -1,
                .markup = "]]>\x0b\x01</script>" + std::string(10 * 1024, 'T')});
  // Page 1 carries the hostile titles and page 2 the hostile bodies; .times = -1 applies each
  // fault to every request whose URL holds that part, not only to the first.
  sim.AddFault({.urlPart = "currentPage=2",
                .kind = FaultKind::HostileBody,
                .times = -1,
                .markup = "<p>]]]]><![CDATA[\x0c\xff\xfe\x80</script><script>alert(1)</script></p>"});
  Serve();
  auto backup = Run(Backup("mover"));
  ASSERT_EQ(backup->Wait(kRunBound), 0) << Said(*backup);
  const fs::path written = Archive() / "내보내기" / "wordpress.xml";
  ASSERT_TRUE(fs::is_regular_file(written)) << "a completed run leaves the WordPress file";
  const std::string fromTheRun = ReadWhole(written);
  fs::remove_all(Archive() / "내보내기");

  // An archive of a run that stopped: its closing files were never written.
  const fs::path stopped = folder.native() / "stopped";
  // The copy lacks only the contents file, which the stopped-run case needs in order to end with
  // status 6; the added-files check below still expects stopped/내보내기/wordpress.xml, so that export
  // writes its file while reporting status 6.
  fs::copy(Archive(), stopped, fs::copy_options::recursive);
  fs::remove(stopped / "블로그.hhc");
  // An empty folder gives an input that is no archive, and an ordinary file gives an --out that
  // cannot be a folder.
  const fs::path notAnArchive = folder.native() / "empty";
  fs::create_directory(notAnArchive);
  const fs::path aFile = folder.native() / "a file";
  std::ofstream(aFile) << "not a folder";
  // Not created here: the second case must make it, as the expected added files show.
  const fs::path chosen = folder.native() / "chosen export";

  // 2 list pages of 2 posts give the 4 posts in the success messages; the second case passes the
  // backup's --out folder rather than the archive, and the statuses expected are 1 for usage
  // errors, 2 for a folder that is no archive, 4 for an export folder that cannot be written and 6
  // for a stopped run.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {"default folder",
       {"export", "--to", "wordpress", program().Path(Archive())},
       0,
       "글 4개를 내보냈습니다"},
      {"the folder chosen for the backup, a base address and a folder of its own",
       {"export", "--to", "wordpress", "--base-url", "http://localhost:8080/", "--out",
        program().Path(chosen), program().Path(folder.native())},
       0,
       "글 4개를 내보냈습니다: " + program().Path(chosen)},
      {"no target", {"export", program().Path(Archive())}, 1, "사용법 오류: --to 옵션이 필요합니다."},
      {"unknown target", {"export", "--to", "tumblr", program().Path(Archive())}, 1, "--to 에는 wordpress"},
      {"a base address that is not the web",
       {"export", "--to", "wordpress", "--base-url", "ftp://x", program().Path(Archive())},
       1,
       "--base-url 은 http://"},
      {"not an archive",
       {"export", "--to", "wordpress", program().Path(notAnArchive)},
       2,
       "백업 폴더가 아닙니다"},
      {"no such folder",
       {"export", "--to", "wordpress", program().Path(folder.native() / "nowhere")},
       2,
       "백업 폴더가 아닙니다"},
      {"unwritable export folder",
       {"export", "--to", "wordpress", "--out", program().Path(aFile), program().Path(Archive())},
       4,
       "내보낼 폴더에 파일을 쓸 수 없습니다"},
      {"stopped run", {"export", "--to", "wordpress", program().Path(stopped)}, 6, "중간에 멈춘 것이어서"},
  };
  // Taken after every prepared file exists, so only what the export commands write counts as
  // added.
  const std::set<std::string> before = FilesBelow(folder.native());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto child = Run(c.arguments, {});
    EXPECT_EQ(child->Wait(kRunBound), c.status) << Said(*child);
    EXPECT_NE(Said(*child).find(c.message), std::string::npos) << Said(*child);
  }

  // Exactly three files may appear: one from the default case, one in the chosen folder and one
  // beside the stopped copy; every failing case must add nothing.
  std::set<std::string> added;
  for (const std::string& file : FilesBelow(folder.native()))
    if (!before.contains(file)) added.insert(file);
  EXPECT_EQ(added, (std::set<std::string>{"블로그백업/내보내기/wordpress.xml", "chosen export/wordpress.xml",
                                          "stopped/내보내기/wordpress.xml"}))
      << "nothing is written outside the export folder";
  EXPECT_EQ(ReadWhole(written), fromTheRun) << "the command writes what the run wrote";
  for (const fs::path& file : {written, chosen / "wordpress.xml", stopped / "내보내기" / "wordpress.xml"}) {
    // xmllint --noout only parses, so status 0 means each of the three files is well-formed
    // despite the hostile title and bodies.
    const CommandResult checked = RunCommand("xmllint --noout " + ShellQuoted(file.string()));
    EXPECT_EQ(checked.exitStatus, 0) << file << checked.output;
  }
  const std::string served = ReadWhole(chosen / "wordpress.xml");
  // Only the chosen-folder case passed --base-url, so only its file must carry attachment URLs
  // under that address.
  EXPECT_NE(served.find("<wp:attachment_url>http://localhost:8080/images/"), std::string::npos);
  // After "]]>" escaped as "]]&gt;" the 10 KB of T follow at once, so the two control bytes and
  // "</script>" between them must all be gone.
  EXPECT_NE(fromTheRun.find("<title>]]&gt;" + std::string(10 * 1024, 'T')), std::string::npos)
      << "the hostile title arrives as its text, without the control bytes";
  EXPECT_EQ(fromTheRun.find("<script>"), std::string::npos) << "no script of a body comes with it";
}

}  // namespace
}  // namespace plimo::test
