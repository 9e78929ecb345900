/*
 * Opens the built GUI program as a data-only image and reads its resources back through the
 * system's own loaders. It reads strings, bitmaps as 32-bit pixels, icons at a given size, and
 * dialog templates made into hidden dialogs. The module is loaded in the constructor and freed in
 * the destructor. A missing resource gives an empty string, an empty picture, false or a null
 * window.
 */
#include "program_resources.hpp"

#include <cstring>
#include <vector>

namespace plimo::test {
namespace {

// The dialog procedure handles no message, so the dialogs get only default processing.
INT_PTR CALLBACK InertDialog(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

}  // namespace

ProgramResources::ProgramResources() {
  // Loaded as a datafile and image resource, none of the program's code runs.
  module_ = LoadLibraryExW(WinePath(PLIMO_GUI_PROGRAM).c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

ProgramResources::~ProgramResources() {
  if (module_) FreeLibrary(module_);
}

std::wstring ProgramResources::String(int id) const {
  wchar_t text[512] = {};
  // A missing id gives length 0 and an empty string. A longer string is cut to fit the 512-element
  // buffer, terminator included.
  const int length = LoadStringW(module_, static_cast<UINT>(id), text, 512);
  return std::wstring(text, static_cast<size_t>(length));
}

Picture ProgramResources::Bitmap(int id, int* bitsPerPixel) const {
  const auto bitmap = static_cast<HBITMAP>(
      LoadImageW(module_, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
  if (!bitmap) return {};
  DIBSECTION section{};
  GetObjectW(bitmap, sizeof section, &section);
  if (bitsPerPixel) *bitsPerPixel = section.dsBm.bmBitsPixel;
  Picture picture{section.dsBm.bmWidth, section.dsBm.bmHeight, {}};
  picture.pixels.resize(static_cast<size_t>(picture.width * picture.height));
  BITMAPINFO info{};
  // The negative height asks for top-down rows, so row y starts at y * width. Requesting 32 bits
  // gives one uint32_t per pixel whatever depth the bitmap was stored in.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &info,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  // The top byte carries no color, so it is cleared to let pixels compare as 0xRRGGBB values.
  for (uint32_t& pixel : picture.pixels) pixel &= 0xffffff;
  return picture;
}

bool ProgramResources::HasIcon(int id, int size) const {
  HICON icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
  if (!icon) return false;
  DestroyIcon(icon);
  return true;
}

HWND ProgramResources::CreateDialogOf(int id) const {
  const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
  if (!found) return nullptr;
  const auto* stored = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  // The extended template's style follows its version, signature, help id and extended style; the
  // test's copy is hidden, so nothing of it shows on the screen.
  std::vector<BYTE> copy(stored, stored + SizeofResource(module_, found));
  DWORD style;
  // Offset 12 is 2 + 2 + 4 + 4 bytes: version, signature, help id and extended style.
  memcpy(&style, copy.data() + 12, sizeof style);
  style &= ~static_cast<DWORD>(WS_VISIBLE);
  memcpy(copy.data() + 12, &style, sizeof style);
  // The edited copy is passed, since the locked resource must not be written.
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()),
                                    nullptr, InertDialog, 0);
}

}  // namespace plimo::test
