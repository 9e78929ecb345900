// The resources of plimo-backup-gui.exe as the system reads them back from the built file.
#pragma once

#include <windows.h>

#include <string>

#include "running_window.hpp"

namespace plimo::test {

class ProgramResources {
 public:
  ProgramResources();
  ~ProgramResources();
  ProgramResources(const ProgramResources&) = delete;
  ProgramResources& operator=(const ProgramResources&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  std::wstring String(int id) const;
  // The bitmap's pixels; its bits per pixel as stored go to bitsPerPixel. Empty when missing.
  Picture Bitmap(int id, int* bitsPerPixel = nullptr) const;
  bool HasIcon(int id, int size) const;
  // The dialog template made into a hidden dialog of the test's own.
  HWND CreateDialogOf(int id) const;

 private:
  HMODULE module_ = nullptr;
};

}  // namespace plimo::test
