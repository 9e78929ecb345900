; PlimoBackupSetup.exe: a per-user installer, so a blogger without administrator rights can install
; and remove the programs. CMake passes VERSION, FILE_VERSION, OUTPUT, ICON and, for each program it
; ships, a define named after the program that holds the path of its stripped copy: plimo_backup,
; and plimo_backup_gui when the window is built.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh

; The window's own icon, on the installer and the uninstaller alike.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!define TITLE "Plimo 블로그 백업 프로그램"
!define PUBLISHER "Quelm"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\PlimoBackup"
!define WINDOW_PROGRAM "$INSTDIR\plimo-backup-gui.exe"

Name "${TITLE}"
; The line under every page names the program, not the tool that made the installer.
BrandingText "${TITLE} ${VERSION}"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Plimo Backup"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" InstallLocation

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1042 ProductName "${TITLE}"
VIAddVersionKey /LANG=1042 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1042 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1042 FileDescription "${TITLE} 설치"
VIAddVersionKey /LANG=1042 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1042 LegalCopyright "© 2026 ${PUBLISHER}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef plimo_backup_gui
  !define MUI_FINISHPAGE_RUN "${WINDOW_PROGRAM}"
!endif
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

Section
  SetOutPath "$INSTDIR"
  File "${plimo_backup}"
  !ifdef plimo_backup_gui
    File "${plimo_backup_gui}"
    CreateShortCut "$SMPROGRAMS\${TITLE}.lnk" "${WINDOW_PROGRAM}"
    CreateShortCut "$DESKTOP\${TITLE}.lnk" "${WINDOW_PROGRAM}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon "${WINDOW_PROGRAM}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "${TITLE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

; Only what the installer put there goes: a folder the user chose may hold files of their own, and
; RMDir leaves it when it is not empty.
Section Uninstall
  Delete "$INSTDIR\plimo-backup.exe"
  !ifdef plimo_backup_gui
    Delete "${WINDOW_PROGRAM}"
    Delete "$SMPROGRAMS\${TITLE}.lnk"
    Delete "$DESKTOP\${TITLE}.lnk"
  !endif
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
