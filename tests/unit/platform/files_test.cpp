/*
 * Exercises the file layer that takes program paths and maps them to native paths; program paths
 * are backslash-separated and in code page 949. The tests cover line-end conversion, Create and
 * Append writes, and refusal to follow symbolic links, FIFOs and reparse points. They also cover
 * Korean and very long folder names, pending files that take their name only on commit, and the
 * sweep of pending files left by a writer that died. Each test works inside a test::TempFolder.
 * Its program() gives the folder as a program path and native() as a std::filesystem path, so
 * results are checked through the standard library rather than through the code under test.
 */
#include "platform/files.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/codepage.hpp"
#include "support/golden_file.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using test::ReadAll;

// Only a line feed without a carriage return before it becomes CRLF. An existing CRLF and a lone
// CR pass through unchanged, and empty input stays empty.
TEST(LineEnds, OnlyLoneLineFeedsGainCarriageReturns) {
  const struct {
    Text in, out;
  } cases[] = {
      {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\rb", "a\rb"}, {"a\n", "a\r\n"}, {"\n\n", "\r\n\r\n"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithCrlfLineEnds(c.in), c.out) << c.in;
}

TEST(TextFile, CreateReplacesAndAppendAdds) {
  test::TempFolder folder;
  const Text path = folder.program() + "\\a.txt";
  // Create truncates, so the shorter second write must leave nothing of "old\nlonger" behind. Both
  // modes convert line ends as they write.
  ASSERT_TRUE(WriteTextFile(path, "old\nlonger", WriteMode::Create));
  ASSERT_TRUE(WriteTextFile(path, "x\n", WriteMode::Create));
  ASSERT_TRUE(WriteTextFile(path, "y\r\nz\n", WriteMode::Append));
  EXPECT_EQ(ReadAll(NativePath(path)), "x\r\ny\r\nz\r\n");
  const Text appended = folder.program() + "\\new.txt";
  // Append on a file that does not exist creates it instead of failing.
  ASSERT_TRUE(WriteTextFile(appended, "a\n", WriteMode::Append));
  EXPECT_EQ(ReadAll(NativePath(appended)), "a\r\n");
  // Exactly the two written files remain, so no write leaves a temporary file beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.native()), {}), 2);
}

// FIFOs and symbolic links made by an unprivileged test are Linux's.
#ifndef _WIN32
TEST(TextFile, NeverWritesThroughALinkNorWaitsOnAFifo) {
  test::TempFolder folder;
  const std::filesystem::path outside = folder.native() / "outside.txt";
  std::ofstream(outside) << "kept";
  std::filesystem::create_symlink(outside, folder.native() / "linked.txt");
  // A plain open of a FIFO blocks until the other end is opened; the file calls below must return
  // at once instead of waiting.
  ASSERT_EQ(::mkfifo((folder.native() / "fifo.txt").c_str(), 0600), 0);
  for (const char* name : {"\\linked.txt", "\\fifo.txt"}) {
    const Text path = folder.program() + name;
    // Neither Append nor a read goes through the entry, and KindOf classes it as Other, not as a
    // file.
    EXPECT_FALSE(WriteTextFile(path, "line\n", WriteMode::Append)) << name;
    EXPECT_FALSE(ReadWholeFile(path)) << name;
    EXPECT_EQ(KindOf(path), EntryKind::Other) << name;
  }
  EXPECT_EQ(ReadAll(outside), "kept");
  // Unlike Append, Create succeeds on the link's name, yet the target must still hold "kept".
  ASSERT_TRUE(WriteTextFile(folder.program() + "\\linked.txt", "whole", WriteMode::Create));
  EXPECT_EQ(ReadAll(outside), "kept") << "a file written whole replaces the link";
  EXPECT_EQ(KindOf(folder.program() + "\\linked.txt"), EntryKind::RegularFile);
  EXPECT_EQ(KindOf(folder.program()), EntryKind::Folder);
  // A name that does not exist is Missing, which is kept apart from Other.
  EXPECT_EQ(KindOf(folder.program() + "\\none"), EntryKind::Missing);
}

TEST(Entries, ALinkOrAFifoIsNoFileOfItsOwnAndIsListedByName) {
  test::TempFolder folder;
  test::TempFolder elsewhere;
  std::ofstream(elsewhere.native() / "picture.jpg") << "outside";
  std::ofstream(folder.native() / "own.jpg") << "own";
  std::filesystem::create_directory(folder.native() / "sub");
  std::filesystem::create_symlink(elsewhere.native() / "picture.jpg", folder.native() / "linked.jpg");
  std::filesystem::create_directory_symlink(elsewhere.native(), folder.native() / "linked folder");
  std::filesystem::create_symlink(elsewhere.native() / "none", folder.native() / "dangling.jpg");
  ASSERT_EQ(::mkfifo((folder.native() / "fifo.jpg").c_str(), 0600), 0);

  // FileExists holds only for a regular file of the folder's own. A link to a file or folder, a
  // dangling link, a FIFO and a subfolder all count as absent.
  EXPECT_TRUE(FileExists(folder.program() + "\\own.jpg"));
  for (const char* name : {"\\linked.jpg", "\\linked folder", "\\dangling.jpg", "\\fifo.jpg", "\\sub"})
    EXPECT_FALSE(FileExists(folder.program() + name)) << name;

  // The listing gives full program paths of links and special entries only, leaving out own.jpg
  // and sub. The sort makes the comparison independent of listing order.
  std::vector<Text> listed = LinksAndSpecialFilesIn(folder.program());
  std::sort(listed.begin(), listed.end());
  const std::vector<Text> expected = {folder.program() + "\\dangling.jpg", folder.program() + "\\fifo.jpg",
                                      folder.program() + "\\linked folder", folder.program() + "\\linked.jpg"};
  EXPECT_EQ(listed, expected);
  // A folder that does not exist yields an empty list rather than an error.
  EXPECT_TRUE(LinksAndSpecialFilesIn(folder.program() + "\\none").empty());
}
#endif

#ifdef _WIN32
// A symbolic link is a reparse point: judged as what it is, never read or appended through. Making
// one needs a privilege that not every account has, and Wine 8 answers the call without making
// one; without a link there is nothing to test.
TEST(Entries, AReparsePointIsNoFileOfItsOwnAndIsListedByName) {
  test::TempFolder folder;
  const std::filesystem::path outside = folder.native() / "outside.txt";
  std::ofstream(outside) << "kept";
  const std::wstring link = (folder.native() / "linked.txt").native();
  if (!::CreateSymbolicLinkW(link.c_str(), outside.native().c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    GTEST_SKIP() << "no symbolic links for this account";
  const Text path = folder.program() + "\\linked.txt";
  if (KindOf(path) == EntryKind::Missing) GTEST_SKIP() << "the system made no link";
  EXPECT_EQ(KindOf(path), EntryKind::Other);
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(ReadWholeFile(path));
  EXPECT_FALSE(WriteTextFile(path, "line\n", WriteMode::Append));
  EXPECT_EQ(ReadAll(outside), "kept");
  // The link is the only entry in the folder that qualifies; outside.txt is a regular file.
  EXPECT_EQ(LinksAndSpecialFilesIn(folder.program()), std::vector<Text>{path});
}
#endif

TEST(TextFile, FailsInAFolderThatDoesNotExist) {
  test::TempFolder folder;
  // Neither mode creates a missing parent folder.
  EXPECT_FALSE(WriteTextFile(folder.program() + "\\missing\\a.txt", "a", WriteMode::Create));
  EXPECT_FALSE(WriteTextFile(folder.program() + "\\missing\\a.txt", "a", WriteMode::Append));
}

TEST(Paths, KoreanFoldersLandUnderTheirNameAndDoubledBackslashesNameTheSameFolder) {
  test::TempFolder folder;
  const Text archive = folder.program() + "\\" + Cp949("블로그백업");
  ASSERT_TRUE(CreateFolder(archive));
  EXPECT_TRUE(CreateFolder(archive)) << "an existing folder is fine";
  // The folder is found under its UTF-8 name, so the CP949 bytes were converted and not stored
  // raw.
  EXPECT_TRUE(std::filesystem::is_directory(folder.native() / u8"블로그백업"));
  // A doubled backslash between components reads as one separator, so this file lands in the same
  // folder.
  ASSERT_TRUE(WriteTextFile(folder.program() + "\\\\" + Cp949("블로그백업") + "\\P1.html", "x", WriteMode::Create));
  EXPECT_TRUE(FileExists(archive + "\\P1.html"));
  // FileExists is false for a folder; FolderExists answers for folders.
  EXPECT_FALSE(FileExists(archive));
  EXPECT_TRUE(FolderExists(archive));
}

TEST(Paths, ChosenFoldersMapBothWays) {
  // ProgramPath turns a native UTF-8 path into a program path, with backslashes and CP949 text. A
  // character that CP949 cannot hold, such as the emoji below, gives no result.
  EXPECT_EQ(ProgramPath("/home/사용자"), "\\home\\" + Cp949("사용자"));
  EXPECT_EQ(ProgramPath("C:/Users/사용자"), "C:\\Users\\" + Cp949("사용자"));
  EXPECT_FALSE(ProgramPath("/tmp/\xF0\x9F\x98\x80"));
#ifdef _WIN32
  EXPECT_EQ(NativePath("C:\\" + Cp949("사용자")).native(), L"C:\\\uC0AC\uC6A9\uC790");
  // A byte that is not valid CP949 does not fail the mapping; it comes out as a percent sign and
  // its two hex digits.
  EXPECT_EQ(NativePath("a\\\xFF").native(), L"a\\%FF");
  EXPECT_EQ(DisplayPath("C:\\\\" + Cp949("블로그백업")), "C:\\" + Cp949("블로그백업"));
  EXPECT_EQ(DisplayPath("C:/Users/a"), "C:\\Users\\a");
  // DisplayPath collapses doubled separators except the two that open a network path.
  EXPECT_EQ(DisplayPath("\\\\server\\share\\\\a"), "\\\\server\\share\\a")
      << "a network path keeps its start";
#else
  EXPECT_EQ(NativePath("\\home\\" + Cp949("사용자")), std::filesystem::path("/home/사용자"));
  EXPECT_EQ(NativePath("a\\\xFF"), std::filesystem::path("a/%FF"));
  // Here a leading doubled backslash becomes a single slash, since there is no network form to
  // keep.
  EXPECT_EQ(DisplayPath("\\\\" + Cp949("블로그백업")), "/" + Cp949("블로그백업"));
  EXPECT_EQ(DisplayPath("\\tmp\\a"), "/tmp/a");
#endif
}

// A PendingFile destroyed without Commit leaves nothing behind, not even its temporary file.
TEST(PendingFile, TakesItsNameOnlyOnCommit) {
  test::TempFolder folder;
  const Text path = folder.program() + "\\image.gif";
  {
    auto file = PendingFile::Create(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write("half", 4));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.native()));
  auto file = PendingFile::Create(path);
  ASSERT_TRUE(file && file->Write("whole", 5) && file->Commit());
  EXPECT_EQ(ReadAll(NativePath(path)), "whole");
  // After Commit the folder holds only the final name, so the temporary file was renamed and not
  // copied.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.native()), {}), 1);
}

TEST(Paths, AnArchiveDeepInLongFolderNamesIsWrittenAndReadLikeAnyOther) {
  test::TempFolder folder;
  Text deep = folder.program();
  for (int level = 0; level < 6; ++level) {
    // Each level is three Korean characters and 44 copies of one letter. Level 3 is joined with a
    // doubled backslash to check that the separator is collapsed in the long form too.
    deep += (level == 3 ? "\\\\" : "\\") + Cp949("블로그") + Text(44, static_cast<char>('a' + level));
    ASSERT_TRUE(CreateFolder(deep)) << level;
  }
  // On Windows each name is 3 + 44 = 47 UTF-16 units, and six of them make 282. On Linux the UTF-8
  // form is 9 + 44 = 53, and six make 318. Both exceed 280.
  ASSERT_GT(NativePath(deep).filename().native().size() * 6, 280u) << "past what Windows takes by default";
#ifdef _WIN32
  // Wine takes long paths in any form; Windows only in the extended one, which it reads verbatim.
  const std::wstring native = NativePath(deep + "\\P1.html").native();
  EXPECT_TRUE(native.starts_with(L"\\\\?\\")) << "extended form";
  // Because the extended form is taken verbatim, the mapping itself must have removed the doubled
  // separator from level 3.
  EXPECT_EQ(native.find(L"\\\\", 4), std::wstring::npos) << "a doubled separator left in";
#endif

  const Text page = deep + "\\P1.html";
  ASSERT_TRUE(WriteTextFile(page, "head\n", WriteMode::Create));
  ASSERT_TRUE(WriteTextFile(page, "tail", WriteMode::Append));
  EXPECT_EQ(ReadWholeFile(page), "head\r\ntail");
  auto image = PendingFile::Create(deep + "\\image.gif");
  ASSERT_TRUE(image && image->Write("gif", 3) && image->Commit());
  EXPECT_TRUE(FileExists(deep + "\\image.gif"));
  EXPECT_EQ(KindOf(deep), EntryKind::Folder);
  // Only the presence of a value is checked; the amount of free space is not.
  EXPECT_TRUE(FreeSpaceBeside(page).has_value());
  RemoveFile(page);
  EXPECT_FALSE(FileExists(page));
}

#ifdef _WIN32
// The id of a process that has ended and whose last handle is closed.
unsigned long EndedProcess() {
  // cmd.exe /c exit ends at once. The id is returned only after waiting for it and closing both
  // handles, and it is 0 if the process could not start.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  wchar_t command[] = L"cmd.exe /c exit";
  // CreateProcessW may write into its command line, which is why the command is a writable array
  // and not a literal.
  if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &child))
    return 0;
  ::WaitForSingleObject(child.hProcess, INFINITE);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  return child.dwProcessId;
}

unsigned long OwnProcess() {
  return ::GetCurrentProcessId();
}
#else
// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
  // The child leaves through _exit at once, so no atexit handler or test-framework cleanup runs
  // twice. waitpid then reaps it, so its id belongs to no live process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

pid_t OwnProcess() {
  return ::getpid();
}
#endif

// From these names, RemoveAbandonedPendingFiles takes only regular files named base.part-PID-N,
// optionally followed by a dot and six letters or digits, whose PID is not running. The kept names
// each break one rule: c has no counter, d has a non-digit in its counter, e has a non-numeric
// PID, f belongs to a live process, g has five suffix characters, and h has text after the suffix.
TEST(PendingFile, LeftoversOfAKilledWriterAreRemovedAndNothingElse) {
  test::TempFolder folder;
  const auto ended = EndedProcess();
  ASSERT_NE(ended, 0);
  const std::string dead = std::to_string(ended);
  // The test's own id stands in for a writer that is still running.
  const std::string alive = std::to_string(OwnProcess());
  // A library's own temporary file under a pending name adds "." and six letters or digits.
  const std::vector<std::string> removed = {"a.gif.part-" + dead + "-0", "P1.html.part-" + dead + "-17",
                                            "book.epub.part-" + dead + "-4.Ab12Cd"};
  const std::vector<std::string> kept = {"a.gif",
                                         "b.gif.part-" + alive + "-3",
                                         "c.part-" + dead,
                                         "d.part-" + dead + "-1x",
                                         "e.part-x-1",
                                         "f.part-" + alive + "-5.Ab12Cd",
                                         "g.part-" + dead + "-6.Ab12C",
                                         "h.part-" + dead + "-7.Ab12Cd.html"};
  for (const auto& names : {removed, kept})
    for (const std::string& name : names) std::ofstream(folder.native() / name) << "bytes";
  // A folder with a matching name must survive as well, since only files are swept.
  std::filesystem::create_directory(folder.native() / ("sub.part-" + dead + "-2"));

  RemoveAbandonedPendingFiles(folder.program());
  for (const std::string& name : removed)
    EXPECT_FALSE(std::filesystem::exists(folder.native() / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.native() / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder.native() / ("sub.part-" + dead + "-2")));
}

}  // namespace
}  // namespace plimo
