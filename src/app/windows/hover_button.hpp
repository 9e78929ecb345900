// An owner-drawn push button that shows one of three pictures of one strip (normal, pressed, under
// the mouse), the hand cursor and a tooltip, and always keeps the size of one picture.
#pragma once

#include <windows.h>

#include <string>

namespace plimo {

class CHoverButton {
 public:
  CHoverButton() = default;
  ~CHoverButton();
  CHoverButton(const CHoverButton&) = delete;
  CHoverButton& operator=(const CHoverButton&) = delete;

  // Takes over an owner-drawn button of a dialog.
  void Attach(HWND button);
  HWND Window() const { return button_; }

  // Takes the strip with this bitmap number and sizes the button to one picture; false when there
  // is no such bitmap, and the button then keeps what it had.
  bool LoadStrip(int bitmapId);

  enum class ToolTipState { Active, Inactive };
  // An empty text leaves the tooltip as it was.
  void SetToolTipText(const std::wstring& text, ToolTipState state);

  // WM_DRAWITEM of the dialog for this button.
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR subclassId, DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateToolTip();
  void KeepPictureSize();

  HWND button_ = nullptr;
  HBITMAP strip_ = nullptr;
  bool stripLoaded_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool hovered_ = false;
  bool trackingLeave_ = false;
  HCURSOR handCursor_ = LoadCursorW(nullptr, IDC_HAND);
  HWND toolTip_ = nullptr;
};

}  // namespace plimo
