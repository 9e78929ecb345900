#include "app/windows/hover_button.hpp"

#include <commctrl.h>

namespace plimo {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kToolId = 1;

TOOLINFOW ToolOf(HWND button) {
  // The size that every version of the common controls accepts.
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = button;
  tool.uId = kToolId;
  return tool;
}

}  // namespace

CHoverButton::~CHoverButton() {
  if (m_hWnd) RemoveWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
  if (m_bitmap) DeleteObject(m_bitmap);
}

void CHoverButton::Attach(HWND button) {
  m_hWnd = button;
  SetWindowSubclass(button, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

bool CHoverButton::LoadStrip(int bitmapId) {
  const auto strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId),
                                                     IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (!strip) return false;
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = strip;
  BITMAP size{};
  GetObjectW(m_bitmap, sizeof size, &size);
  m_nFrameHeight = size.bmHeight;
  m_nFrameWidth = size.bmWidth / 3;
  m_bLoaded = true;
  KeepPictureSize();
  InvalidateRect(m_hWnd, nullptr, TRUE);
  return true;
}

void CHoverButton::KeepPictureSize() {
  RECT now{};
  GetWindowRect(m_hWnd, &now);
  if (now.right - now.left == m_nFrameWidth && now.bottom - now.top == m_nFrameHeight) return;
  SetWindowPos(m_hWnd, nullptr, 0, 0, m_nFrameWidth, m_nFrameHeight, SWP_NOMOVE | SWP_NOOWNERZORDER);
}

void CHoverButton::CreateToolTip() {
  if (m_toolTip) return;
  m_toolTip =
      CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(m_toolTip, TTM_ACTIVATE, FALSE, 0);
}

void CHoverButton::SetToolTipText(const std::wstring& text, ToolTipState state) {
  if (text.empty()) return;
  CreateToolTip();
  TOOLINFOW tool = ToolOf(m_hWnd);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  if (SendMessageW(m_toolTip, TTM_GETTOOLCOUNT, 0, 0) == 0) {
    // The tooltip watches the button's mouse messages itself.
    tool.uFlags = TTF_SUBCLASS;
    GetClientRect(m_hWnd, &tool.rect);
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(m_toolTip, TTM_ACTIVATE, state == ToolTipState::Active, 0);
}

void CHoverButton::DrawItem(const DRAWITEMSTRUCT& item) const {
  // Pressed wins over hover; neither focus nor the disabled state changes the picture.
  int sourceX = 0;
  if (item.itemState & ODS_SELECTED)
    sourceX = m_nFrameWidth;
  else if (m_bHover)
    sourceX = 2 * m_nFrameWidth;
  HDC memory = CreateCompatibleDC(item.hDC);
  const HGDIOBJ previous = SelectObject(memory, m_bitmap);
  BitBlt(item.hDC, 0, 0, m_nFrameWidth, m_nFrameHeight, memory, sourceX, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

LRESULT CALLBACK CHoverButton::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  if (message == WM_NCDESTROY) {
    auto* button = reinterpret_cast<CHoverButton*>(self);
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    button->m_hWnd = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return reinterpret_cast<CHoverButton*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT CHoverButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_HOVER, m_hWnd, 1};
        m_bTracking = TrackMouseEvent(&track) != FALSE;
      }
      break;
    case WM_MOUSEHOVER:
      m_bHover = true;
      InvalidateRect(m_hWnd, nullptr, TRUE);
      return 0;
    case WM_MOUSELEAVE:
      m_bTracking = false;
      m_bHover = false;
      InvalidateRect(m_hWnd, nullptr, TRUE);
      return 0;
    case WM_SETCURSOR:
      if (!m_hCursor) break;
      SetCursor(m_hCursor);
      return TRUE;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button reports a double click instead of its second press; every click of
      // a quick pair presses the button.
      return DefSubclassProc(m_hWnd, WM_LBUTTONDOWN, wParam, lParam);
    case WM_SIZE:
      if (m_bLoaded) KeepPictureSize();
      break;
  }
  return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

}  // namespace plimo
