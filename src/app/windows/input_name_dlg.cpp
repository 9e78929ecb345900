/*
 * Runs the name dialog modally and hands the object to the dialog procedure through the creation
 * parameter. OK copies the field's text into name_ before closing, while Cancel closes without
 * touching it.
 */
#include "app/windows/input_name_dlg.hpp"

#include "app/windows/field_text.hpp"
#include "app/resource_ids.hpp"
#include "app/windows/message_boxes.hpp"

namespace plimo {

INT_PTR CInputNameDlg::DoModal(HWND owner) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource::kNameDialog), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CInputNameDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The pointer from DialogBoxParamW is kept in the window, so later messages, which carry no
    // pointer of their own, can find the object.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    CentreOver(dialog, GetWindow(dialog, GW_OWNER));
    // The system gives the focus to the first control, the field.
    return TRUE;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  auto* self = reinterpret_cast<CInputNameDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (LOWORD(wParam)) {
    case IDOK:
      self->name_ = TextOfControl(GetDlgItem(dialog, control::kName));
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

}  // namespace plimo
