/*
 * Checks that EpubContainer writes a book under a CP949-encoded file name either whole or not at
 * all. A container destroyed without Close leaves the folder empty, and one closed successfully
 * leaves only the named .epub, with no other file beside it.
 */
#include "index/epub_container.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// Lists the file names of the folder's direct entries. directory_iterator gives no set order, so
// comparisons here expect at most one name.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(EpubContainer, TheBookAppearsWholeUnderItsNameOrNotAtAll) {
  test::TempFolder folder;
  const Text path = folder.program() + "\\" + Cp949("블로그.epub");
  {
    // Leaving this scope destroys the container without calling Close, which the next check treats
    // as giving the book up.
    const auto dropped = EpubContainer::Create(path);
    ASSERT_TRUE(dropped && dropped->AddDocument("EPUB/a.xhtml", "<html/>"));
  }
  EXPECT_TRUE(NamesIn(folder.native()).empty()) << "a book given up leaves nothing";

  const auto book = EpubContainer::Create(path);
  ASSERT_TRUE(book && book->AddDocument("EPUB/a.xhtml", "<html/>") && book->Close());
  EXPECT_EQ(NamesIn(folder.native()), std::vector<std::string>{"블로그.epub"})
      << "written under a temporary name, then renamed";
}

}  // namespace
}  // namespace plimo
