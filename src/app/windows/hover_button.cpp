/*
 * Turns an existing button control into a picture button. It subclasses the control and draws one
 * of three frames from a bitmap strip laid side by side: normal, pressed and hover. Mouse tracking
 * sets the hover state, and an optional tooltip shows over the button. Attach must come before
 * LoadStrip or SetToolTipText, which use button_. The subclass goes either when the control is
 * destroyed or with the object, whichever comes first.
 */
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
  // button_ is cleared on WM_NCDESTROY, so a control that has already gone is not touched again.
  if (button_) RemoveWindowSubclass(button_, SubclassProc, kSubclassId);
  if (strip_) DeleteObject(strip_);
}

void CHoverButton::Attach(HWND button) {
  button_ = button;
  SetWindowSubclass(button, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

// When the bitmap cannot be loaded, the old strip and sizes stay.
bool CHoverButton::LoadStrip(int bitmapId) {
  const auto strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId),
                                                     IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (!strip) return false;
  if (strip_) DeleteObject(strip_);
  strip_ = strip;
  BITMAP size{};
  GetObjectW(strip_, sizeof size, &size);
  frameHeight_ = size.bmHeight;
  // A 150x30 strip gives 50x30 frames starting at x 0, 50 and 100.
  frameWidth_ = size.bmWidth / 3;
  stripLoaded_ = true;
  KeepPictureSize();
  InvalidateRect(button_, nullptr, TRUE);
  return true;
}

void CHoverButton::KeepPictureSize() {
  RECT now{};
  GetWindowRect(button_, &now);
  // The early return stops a loop, because the SetWindowPos below sends WM_SIZE, which calls this
  // again.
  if (now.right - now.left == frameWidth_ && now.bottom - now.top == frameHeight_) return;
  SetWindowPos(button_, nullptr, 0, 0, frameWidth_, frameHeight_, SWP_NOMOVE | SWP_NOOWNERZORDER);
}

void CHoverButton::CreateToolTip() {
  if (toolTip_) return;
  toolTip_ =
      CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, button_, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Created inactive; SetToolTipText decides whether it shows.
  SendMessageW(toolTip_, TTM_ACTIVATE, FALSE, 0);
}

void CHoverButton::SetToolTipText(const std::wstring& text, ToolTipState state) {
  // Empty text leaves any existing tip as it is.
  if (text.empty()) return;
  CreateToolTip();
  TOOLINFOW tool = ToolOf(button_);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  // The tool is added once; later calls only change its text.
  if (SendMessageW(toolTip_, TTM_GETTOOLCOUNT, 0, 0) == 0) {
    // The tooltip watches the button's mouse messages itself.
    tool.uFlags = TTF_SUBCLASS;
    GetClientRect(button_, &tool.rect);
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(toolTip_, TTM_ACTIVATE, state == ToolTipState::Active, 0);
}

void CHoverButton::DrawItem(const DRAWITEMSTRUCT& item) const {
  // Pressed wins over hover; neither focus nor the disabled state changes the picture.
  int sourceX = 0;
  if (item.itemState & ODS_SELECTED)
    sourceX = frameWidth_;
  else if (hovered_)
    sourceX = 2 * frameWidth_;
  HDC memory = CreateCompatibleDC(item.hDC);
  const HGDIOBJ previous = SelectObject(memory, strip_);
  BitBlt(item.hDC, 0, 0, frameWidth_, frameHeight_, memory, sourceX, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

LRESULT CALLBACK CHoverButton::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  if (message == WM_NCDESTROY) {
    auto* button = reinterpret_cast<CHoverButton*>(self);
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    button->button_ = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return reinterpret_cast<CHoverButton*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT CHoverButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!trackingLeave_) {
        // A hover time of 1 ms shows the hover frame almost at once; trackingLeave_ keeps each
        // move from arming tracking again.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_HOVER, button_, 1};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      break;
    case WM_MOUSEHOVER:
      hovered_ = true;
      InvalidateRect(button_, nullptr, TRUE);
      return 0;
    case WM_MOUSELEAVE:
      // Cleared here, so the next move arms tracking again.
      trackingLeave_ = false;
      hovered_ = false;
      InvalidateRect(button_, nullptr, TRUE);
      return 0;
    case WM_SETCURSOR:
      // Without a hand cursor, the control's normal cursor stays.
      if (!handCursor_) break;
      SetCursor(handCursor_);
      return TRUE;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button reports a double click instead of its second press; every click of
      // a quick pair presses the button.
      return DefSubclassProc(button_, WM_LBUTTONDOWN, wParam, lParam);
    case WM_SIZE:
      // Keeps the control the size of one frame whenever something resizes it.
      if (stripLoaded_) KeepPictureSize();
      break;
  }
  return DefSubclassProc(button_, message, wParam, lParam);
}

}  // namespace plimo
