// The folder chooser of the Backup command: the system's folder browser.
#pragma once

#include <windows.h>

#include <string>

namespace plimo {

class CPathDialog {
 public:
  enum class BrowseResult { Chosen = 1, NotChosen = 2 };

  // Shows the browser (rooted at the desktop) with initialFolder selected; Chosen when a folder of
  // the file system was chosen.
  BrowseResult BrowseForFolder(const std::wstring& title, const std::wstring& initialFolder, UINT flags,
                               HWND owner);

  const std::wstring& GetPath() const { return path_; }

 private:
  std::wstring path_;
};

}  // namespace plimo
