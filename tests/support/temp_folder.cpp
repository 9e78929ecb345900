#include "support/temp_folder.hpp"

#include <cstdlib>
#include <random>
#include <string>

#include "platform/files.hpp"

namespace plimo::test {

TempFolder::TempFolder() {
  // create_directory says whether it made the folder, so a name that another test took is skipped.
  std::random_device random;
  std::error_code error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::filesystem::temp_directory_path() / ("plimo-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_, error)) return;
  }
  std::abort();
}

TempFolder::~TempFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

Text TempFolder::program() const {
  const std::u8string utf8 = path_.u8string();
  return *ProgramPath(std::string(utf8.begin(), utf8.end()));
}

}  // namespace plimo::test
