#include "app/windows/window_skin.hpp"

#include "app/resource_ids.hpp"

namespace plimo {
namespace {

HBITMAP LoadSkin(int id) {
  return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                         LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
}

}  // namespace

WindowSkin::~WindowSkin() {
  if (activeSkin_) DeleteObject(activeSkin_);
  if (inactiveSkin_) DeleteObject(inactiveSkin_);
}

bool WindowSkin::LoadActive() {
  activeSkin_ = LoadSkin(resource::kSkinActive);
  return activeSkin_ != nullptr;
}

bool WindowSkin::LoadInactive() {
  inactiveSkin_ = LoadSkin(resource::kSkinInactive);
  return inactiveSkin_ != nullptr;
}

void WindowSkin::Paint(HWND window, HDC dc) const {
  // Chosen on every paint, so a box of ours in front also turns the skin grey.
  const HBITMAP skin = GetForegroundWindow() == window ? activeSkin_ : inactiveSkin_;
  if (!skin) return;
  RECT place{};
  GetWindowRect(window, &place);
  HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(memory, skin);
  BitBlt(dc, 0, 0, place.right - place.left, place.bottom - place.top, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

HRGN CreateWindowShape() {
  // Each small rectangle lies inside the window and they do not overlap, so each exclusive-or
  // takes it out: the magenta pixels of the skin.
  constexpr RECT kCuts[] = {{0, 0, 2, 1},     {0, 1, 1, 2},     {0, 206, 1, 208},     {1, 207, 2, 208},
                            {350, 0, 352, 1}, {351, 1, 352, 2}, {350, 207, 352, 208}, {351, 206, 352, 207}};
  HRGN shape = CreateRectRgn(0, 0, kWindowWidth, kWindowHeight);
  for (const RECT& cut : kCuts) {
    HRGN corner = CreateRectRgn(cut.left, cut.top, cut.right, cut.bottom);
    CombineRgn(shape, shape, corner, RGN_XOR);
    DeleteObject(corner);
  }
  return shape;
}

}  // namespace plimo
