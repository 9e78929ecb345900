// The main window's skin: the coloured and the grey bitmap, the window's shape with its corners cut,
// and the painting that chooses between them.
#pragma once

#include <windows.h>

namespace plimo {

inline constexpr int kWindowWidth = 352;
inline constexpr int kWindowHeight = 208;
// Clicks above this row drag the window.
inline constexpr int kDragBandHeight = 29;

class WindowSkin {
 public:
  WindowSkin() = default;
  ~WindowSkin();
  WindowSkin(const WindowSkin&) = delete;
  WindowSkin& operator=(const WindowSkin&) = delete;

  // Each is false when its bitmap cannot be loaded.
  bool LoadActive();
  bool LoadInactive();

  // Paints the coloured skin when window is the foreground window, the grey one otherwise; leaves
  // the background to the system when that skin is missing.
  void Paint(HWND window, HDC dc) const;

 private:
  HBITMAP activeSkin_ = nullptr;
  HBITMAP inactiveSkin_ = nullptr;
};

// The window's shape: 352 x 208 with three pixels cut at each corner.
HRGN CreateWindowShape();

}  // namespace plimo
