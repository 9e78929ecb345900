// The window's side of JobView: what a run reports, carried out on the window's thread.
// The common controls' and the shell's headers stand on the types that windows.h declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
// clang-format on

#include <algorithm>

#include "app/windows/backup_dlg.hpp"
#include "app/windows/field_text.hpp"
#include "app/windows/input_name_dlg.hpp"
#include "app/windows/message_boxes.hpp"
#include "app/windows/path_dialog.hpp"
#include "app/resource_ids.hpp"
#include "app/window_texts.hpp"
#include "platform/windows/wide_text.hpp"

namespace plimo {
namespace {

// Only folders of the file system, in the resizable browser, rooted at the desktop.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE;

}  // namespace

void CBackupDlg::SetStatusText(const Text& text) {
  m_bridge.Post([this, text = WideOf(text)] { ShowStatus(text); });
}

void CBackupDlg::ShowPercent(int bar, int label, int percent) {
  // The bar stops at its ends; the label shows the number as it came.
  SendDlgItemMessageW(m_hWnd, bar, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
  SetWindowTextW(Item(label), (std::to_wstring(percent) + L"%").c_str());
  RepaintTransparent(label);
}

void CBackupDlg::SetOverallPercent(int percent) {
  m_bridge.Post([this, percent] { ShowPercent(control::kTotalProgress, control::kTotalPercent, percent); });
}

void CBackupDlg::SetFilePercent(int percent) {
  m_bridge.Post([this, percent] { ShowPercent(control::kFileProgress, control::kFilePercent, percent); });
}

void CBackupDlg::ShowFileProgress(bool visible) {
  m_bridge.Post([this, visible] {
    ShowWindow(Item(control::kFileProgress), visible ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(control::kFilePercent), visible ? SW_SHOW : SW_HIDE);
  });
}

void CBackupDlg::SetCaptionText(const Text& text) {
  m_bridge.Post([this, text = WideOf(text)] { SetWindowTextW(m_hWnd, text.c_str()); });
}

// The button stays pressable during a run, where it asks whether to stop it. It comes back when a
// run has ended: the title that showed the run's progress then names the program again.
void CBackupDlg::EnableBackupButton(bool enable) {
  m_bridge.Post([this, enable] {
    m_bRunUnderWay = !enable;
    m_btnStartBackup.SetToolTipText(Wide(enable ? window_text::kBackupTooltip : window_text::kStopTooltip),
                                    CHoverButton::ToolTipState::Active);
    if (enable) SetWindowTextW(m_hWnd, Wide(window_text::kProgramTitle).c_str());
  });
}

void CBackupDlg::ShowMessage(const Text& text) {
  m_bridge.Call(
      [this, text = WideOf(text)] {
        ShowWarningBox(m_hWnd, text);
        return true;
      },
      true);
}

bool CBackupDlg::AskYesNo(const Text& question) {
  return m_bridge.Call([this, question = WideOf(question)] { return AskQuestionBox(m_hWnd, question); },
                       false);
}

bool CBackupDlg::AskRetry(const Text& message) {
  return m_bridge.Call(
      [this, message = WideOf(message)] {
        ShowWarningBox(m_hWnd, message);
        return true;
      },
      false);
}

void CBackupDlg::RequestClose() {
  m_bridge.Post([this] {
    m_bRunUnderWay = false;
    SetTimer(m_hWnd, kCloseAfterStopTimer, kCloseAfterStopDelayMs, nullptr);
  });
}

std::optional<Text> CBackupDlg::AskName() {
  CInputNameDlg dialog;
  if (dialog.DoModal(m_hWnd) != IDOK) return std::nullopt;
  return dialog.m_strName;
}

std::optional<std::string> CBackupDlg::AskFolder() {
  CPathDialog chooser;
  if (chooser.BrowseForFolder(L"다운로드 받으실 디렉토리를 선택해 주세요.", L"c:\\", kBrowseFlags, m_hWnd) !=
      CPathDialog::BrowseResult::Chosen)
    return std::nullopt;
  // The path as the file layer takes a chosen folder; a name it cannot hold is refused there.
  return Utf8FromWide(chooser.GetPath());
}

}  // namespace plimo
