// plimo-backup-gui.exe: the window of the Plimo blog backup on Windows. The program is its one
// dialog and ends when the dialog does.
// The common controls' and OLE's headers stand on the types that windows.h declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
// clang-format on

#include <cstdlib>

#include "app/windows/backup_dlg.hpp"

namespace plimo {

class CBackupApp {
 public:
  int InitInstance() {
    InitCommonControls();
    // The folder browser's resizable style stands on COM.
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    {
      CBackupDlg dialog;
      dialog.DoModal();
      // A start-up check still waiting for its host must not hold the closed program; ending the
      // process ends the check with it.
      if (dialog.UpdateCheckRunning()) std::_Exit(0);
    }
    if (ole) OleUninitialize();
    return 0;
  }
};

}  // namespace plimo

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return plimo::CBackupApp().InitInstance();
}
