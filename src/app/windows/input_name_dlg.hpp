// The dialog (template 103) that asks an overseas resident for the name that the service's login
// then needs.
#pragma once

#include <windows.h>

#include "text/text.hpp"

namespace plimo {

class CInputNameDlg {
 public:
  // IDOK or IDCANCEL; owner is the main window.
  INT_PTR DoModal(HWND owner);

  // After IDOK: the field as typed, neither trimmed nor checked; it may be empty.
  const Text& Name() const { return name_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  Text name_;
};

}  // namespace plimo
