// The about box (template 100), opened from the main window's system menu.
#pragma once

#include <windows.h>

namespace plimo {

class CAboutDlg {
 public:
  // Having no button, the box closes with Escape, Return or its close box.
  void DoModal(HWND owner);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace plimo
