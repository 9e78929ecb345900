/*
 * Wraps the shell's folder browser. Once the browser has initialised, the callback centres it over
 * its owner and preselects the starting folder. A chosen item is turned into a file-system path
 * and kept in path_; otherwise path_ keeps its earlier value.
 */
#include "app/windows/path_dialog.hpp"

#include <shlobj.h>

#include "app/windows/message_boxes.hpp"

namespace plimo {
namespace {

int CALLBACK SelectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM initialFolder) {
  if (message != BFFM_INITIALIZED) return 0;
  CentreOver(browser, GetWindow(browser, GW_OWNER));
  // TRUE tells the browser that the value is a path string rather than an item ID list.
  if (initialFolder) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, initialFolder);
  return 0;
}

}  // namespace

CPathDialog::BrowseResult CPathDialog::BrowseForFolder(const std::wstring& title,
                                                       const std::wstring& initialFolder, UINT flags,
                                                       HWND owner) {
  wchar_t buffer[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = buffer;
  info.lpszTitle = title.c_str();
  info.ulFlags = flags;
  info.lpfn = SelectInitialFolder;
  // The string's buffer stays valid for the whole browse, because SHBrowseForFolderW returns only
  // after the browser closes.
  info.lParam = reinterpret_cast<LPARAM>(initialFolder.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return BrowseResult::NotChosen;
  // Items outside the file system, such as virtual folders, have no path, so they count as not
  // chosen; the item list is freed either way.
  const bool converted = SHGetPathFromIDListW(chosen, buffer) != FALSE;
  CoTaskMemFree(chosen);
  if (!converted) return BrowseResult::NotChosen;
  path_ = buffer;
  return BrowseResult::Chosen;
}

}  // namespace plimo
