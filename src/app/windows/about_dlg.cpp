#include "app/windows/about_dlg.hpp"

#include "app/resource_ids.hpp"
#include "app/windows/message_boxes.hpp"

namespace plimo {

void CAboutDlg::DoModal(HWND owner) {
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource::kAboutDialog), owner, DialogProc, 0);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CentreOver(dialog, GetWindow(dialog, GW_OWNER));
    return TRUE;
  }
  // Return and Escape come as OK and Cancel, the close box as Cancel.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace plimo
