; The installer of the Windows programs. scripts/windows.sh makes it with
; makensis from the package folder:
;   makensis -DVERSION=... -DSOURCE=<package folder> -DOUTFILE=... Kelvora.nsi
; The programs go to Program Files; settings and data folders are never
; written here and never removed (they lie in %ProgramData%\Kelvora, or
; beside the program where a Kelvora.ini was put there by hand).
; A 64-bit installer: it runs where the 64-bit programs run, and writes the
; 64-bit registry and Program Files without redirection.
Target amd64-unicode
!include "${UNINSTALL_LIST}"

Name "Kelvora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kelvora"
InstallDirRegKey HKLM "Software\Kelvora" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1038 "ProductName" "Kelvora"
VIAddVersionKey /LANG=1038 "FileDescription" "Kelvora telepítő"
VIAddVersionKey /LANG=1038 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "CompanyName" "Varnelt"
VIAddVersionKey /LANG=1038 "LegalCopyright" "Varnelt"

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvora"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Hungarian.nlf"

Section "Kelvora"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "Software\Kelvora" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "Kelvora"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "Varnelt"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Kelvora.exe"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  CreateDirectory "$SMPROGRAMS\Kelvora"
  CreateShortCut "$SMPROGRAMS\Kelvora\Kelvora.lnk" "$INSTDIR\Kelvora.exe"
  CreateShortCut "$SMPROGRAMS\Kelvora\Kelvora adatbázis karbantartás.lnk" "$INSTDIR\Kelvora_Upd.exe"
  CreateShortCut "$SMPROGRAMS\Kelvora\Kelvora eltávolítása.lnk" "$INSTDIR\Uninstall.exe"
  CreateShortCut "$DESKTOP\Kelvora.lnk" "$INSTDIR\Kelvora.exe"
  CreateShortCut "$DESKTOP\Kelvora adatbázis karbantartás.lnk" "$INSTDIR\Kelvora_Upd.exe"
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only what the installer put there: a Kelvora.ini and data folders a
  ; user placed beside the program stay, and so the folder with them.
  !insertmacro KELVORA_UNINSTALL_FILES
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kelvora\Kelvora.lnk"
  Delete "$SMPROGRAMS\Kelvora\Kelvora adatbázis karbantartás.lnk"
  Delete "$SMPROGRAMS\Kelvora\Kelvora eltávolítása.lnk"
  RMDir "$SMPROGRAMS\Kelvora"
  Delete "$DESKTOP\Kelvora.lnk"
  Delete "$DESKTOP\Kelvora adatbázis karbantartás.lnk"
  DeleteRegKey HKLM "${UNINST_KEY}"
  DeleteRegKey HKLM "Software\Kelvora"
SectionEnd
