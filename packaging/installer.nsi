; The Windows installer, made by scripts/package.sh with makensis:
;   makensis -DVERSION=1.2.1 -DVERSION_FULL=1.2.1.0 -DSTAGE=<folder with the files>
;            -DICON=<lexiweave.ico> -DHEADER_PICTURE=<installer-header.bmp>
;            -DSIDE_PICTURE=<installer-side.bmp> -DOUTFILE=<setup.exe> installer.nsi
; A per-user install: no administrator rights, the programs in %LOCALAPPDATA%\Programs, the
; uninstall entry under HKCU. The uninstaller keeps the user's saved lists in
; %APPDATA%\Lexiweave unless its "Saved lists and settings" box is ticked (or /REMOVEDATA is
; given with /S).

Unicode true
Target amd64-unicode

!macro Require _define
  !ifndef ${_define}
    !error "${_define} is not defined: run scripts/package.sh"
  !endif
!macroend
!insertmacro Require VERSION
!insertmacro Require VERSION_FULL
!insertmacro Require STAGE
!insertmacro Require ICON
!insertmacro Require HEADER_PICTURE
!insertmacro Require SIDE_PICTURE
!insertmacro Require OUTFILE

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define APP_NAME "Lexiweave"
!define PUBLISHER "Lexiweave"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_NAME}"

Name "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion ${VERSION_FULL}
VIFileVersion ${VERSION_FULL}
VIAddVersionKey ProductName "${APP_NAME}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey FileDescription "${APP_NAME} ${VERSION} setup"
VIAddVersionKey LegalCopyright "Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The program's own pictures (res/draw_pictures.py), where the pages would show NSIS's: the
; mark and the name at the right of every page's heading, and beside the finish page's text.
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_PICTURE}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_ABORTWARNING
; The MIT licence asks nothing of someone who only uses the program: the page informs.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "${APP_NAME} is free software under the MIT licence above. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\lexiweave.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${APP_NAME}"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Everything the installer writes into $INSTDIR, so the uninstaller removes exactly that and
; never a file the user put there.
!macro InstalledFiles _action
  !insertmacro ${_action} "lexiweave.exe"
  !insertmacro ${_action} "lexiweave-cli.exe"
  !insertmacro ${_action} "README.txt"
  !insertmacro ${_action} "LICENSE.txt"
  !insertmacro ${_action} "THIRD-PARTY-NOTICES.txt"
!macroend
!macro InstallFile _name
  File "${STAGE}\${_name}"
!macroend
!macro RemoveFile _name
  Delete "$INSTDIR\${_name}"
!macroend

; A running Lexiweave keeps its .exe open: replacing or deleting it would fail halfway and
; leave a broken copy. Asks the user to close it first; silent runs give up with status 2.
; The title is the main window's caption in res/lexiweave.rc.
!macro DefineStopIfRunning _prefix
  Function ${_prefix}StopIfRunning
    retry:
      FindWindow $0 "#32770" "Free Lexiweave and Wrapper"
      ${If} $0 <> 0
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
          "${APP_NAME} is running. Close it, then click Retry." /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
      ${EndIf}
  FunctionEnd
!macroend
!insertmacro DefineStopIfRunning ""
!insertmacro DefineStopIfRunning "un."

Function .onInit
  SetShellVarContext current
  Call StopIfRunning
FunctionEnd

Section "${APP_NAME}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro InstalledFiles InstallFile
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\lexiweave.exe" "" \
                 "$INSTDIR\lexiweave.exe" 0 SW_SHOWNORMAL "" "Build keyword lists"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lexiweave.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.${APP_NAME}" SecUninstall
  SectionIn RO
  !insertmacro InstalledFiles RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: anything the user saved there stays.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Saved lists and settings" SecData
  RMDir /r "$APPDATA\${APP_NAME}"
SectionEnd

Function un.onInit
  SetShellVarContext current
  Call un.StopIfRunning
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDATA" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecData}
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUninstall} "The programs, the Start-menu shortcut and the entry in the list of installed programs."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecData} "Also delete what ${APP_NAME} saved in $APPDATA\${APP_NAME}. Leave it unticked to keep it for a later install."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
