// The window's side of ToolkitWindow: what the shared logic asks of the dialog's controls, boxes and
// dialogs.
// The common controls' and the shell's headers stand on the types that windows.h declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
// clang-format on

#include "app/resource_ids.hpp"
#include "app/windows/backup_dlg.hpp"
#include "app/windows/field_text.hpp"
#include "app/windows/input_name_dlg.hpp"
#include "app/windows/message_boxes.hpp"
#include "app/windows/path_dialog.hpp"
#include "platform/windows/wide_text.hpp"

namespace plimo {
namespace {

// Only folders of the file system, in the resizable browser, rooted at the desktop.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE;

}  // namespace

Text CBackupDlg::FieldText(WindowField field) const {
  switch (field) {
    case WindowField::BlogId:
      return TextOfControl(Item(control::kBlogId));
    case WindowField::Password:
      return TextOfControl(Item(control::kPassword));
  }
  return {};
}

bool CBackupDlg::OverseasChecked() const {
  return IsDlgButtonChecked(hwnd_, control::kOverseas) == BST_CHECKED;
}

void CBackupDlg::FocusBlogId() {
  SetFocus(Item(control::kBlogId));
}

// A text wider than the line loses its middle, never a part of a character: the start says what
// happens and the end names the file or the folder.
void CBackupDlg::ShowStatus(const std::string& utf8) {
  const std::wstring text = Wide(utf8);
  HWND line = Item(control::kStatusLine);
  RECT client;
  GetClientRect(line, &client);
  const DWORD margins = static_cast<DWORD>(SendMessageW(line, EM_GETMARGINS, 0, 0));
  const int room = client.right - client.left - LOWORD(margins) - HIWORD(margins);
  HDC dc = GetDC(line);
  const HGDIOBJ previousFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(line, WM_GETFONT, 0, 0)));
  const auto fits = [&](const std::wstring& candidate) {
    SIZE size{};
    GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int>(candidate.size()), &size);
    return size.cx <= room;
  };
  std::wstring shown = text;
  const std::wstring ellipsis = L"\x2026";
  for (size_t kept = text.size(); !fits(shown) && kept > 0; --kept) {
    size_t head = kept / 2;
    size_t tail = kept - head;
    // Neither half may end or start between the two halves of a surrogate pair.
    if (head > 0 && IS_HIGH_SURROGATE(text[head - 1])) --head;
    if (tail > 0 && IS_LOW_SURROGATE(text[text.size() - tail])) --tail;
    shown = text.substr(0, head) + ellipsis + text.substr(text.size() - tail);
  }
  SelectObject(dc, previousFont);
  ReleaseDC(line, dc);
  SetWindowTextW(line, shown.c_str());
  RepaintTransparent(control::kStatusLine);
}

void CBackupDlg::ShowProgress(WindowProgress bar, int position, const std::string& label) {
  const bool total = bar == WindowProgress::Total;
  const int barControl = total ? control::kTotalProgress : control::kFileProgress;
  const int labelControl = total ? control::kTotalPercent : control::kFilePercent;
  SendDlgItemMessageW(hwnd_, barControl, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  SetWindowTextW(Item(labelControl), Wide(label).c_str());
  RepaintTransparent(labelControl);
}

void CBackupDlg::ShowFileProgress(bool visible) {
  ShowWindow(Item(control::kFileProgress), visible ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(control::kFilePercent), visible ? SW_SHOW : SW_HIDE);
}

void CBackupDlg::SetTitle(const std::string& title) {
  SetWindowTextW(hwnd_, Wide(title).c_str());
}

void CBackupDlg::SetButtonStrip(WindowButton button, int stripId) {
  Button(button).LoadStrip(stripId);
}

void CBackupDlg::SetButtonToolTip(WindowButton button, const std::string& text) {
  Button(button).SetToolTipText(Wide(text), CHoverButton::ToolTipState::Active);
}

void CBackupDlg::ShowWarning(const std::string& text) {
  ShowWarningBox(hwnd_, Wide(text));
}

bool CBackupDlg::AskQuestion(const std::string& question) {
  return AskQuestionBox(hwnd_, Wide(question));
}

std::optional<Text> CBackupDlg::AskName() {
  CInputNameDlg dialog;
  if (dialog.DoModal(hwnd_) != IDOK) return std::nullopt;
  return dialog.Name();
}

std::optional<std::string> CBackupDlg::AskFolder() {
  CPathDialog chooser;
  if (chooser.BrowseForFolder(L"다운로드 받으실 디렉토리를 선택해 주세요.", L"c:\\", kBrowseFlags, hwnd_) !=
      CPathDialog::BrowseResult::Chosen)
    return std::nullopt;
  // The path as the file layer takes a chosen folder; a name it cannot hold is refused there.
  return Utf8FromWide(chooser.GetPath());
}

void CBackupDlg::Hide() {
  ShowWindow(hwnd_, SW_HIDE);
}

void CBackupDlg::End() {
  ended_ = true;
  DestroyWindow(hwnd_);
}

}  // namespace plimo
