; The Windows installer: quorvane.scr for the user or for every user of the machine,
; optionally the current screen saver, and an uninstaller in Add/Remove Programs.
;   makensis -DVERSION=2.1 -DSCR=path\quorvane.scr -DOUTFILE=quorvane-setup.exe quorvane.nsi
; /S installs silently and makes Quorvane the current screen saver; /AllUsers or
; /CurrentUser choose for whom, /D=FOLDER (last) where. The uninstaller takes /S too.

; A 64-bit installer for a 64-bit program: it needs no 32-bit support to run.
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION not given"
!endif
!ifndef SCR
  !error "SCR not given"
!endif
!ifndef OUTFILE
  !define OUTFILE "quorvane-setup.exe"
!endif

!define PRODUCT "Quorvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
; Where the program keeps its settings: the company key, then the program file's name.
!define SETTINGS_PARENT "Software\Tessary Screen Savers."
!define SETTINGS_KEY "${SETTINGS_PARENT}\quorvane"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include WinMessages.nsh
!include FileFunc.nsh

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; No copyright line of our own to give.
!pragma warning disable 9100
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} screen saver setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"

Function .onInit
  SetRegView 64
  ; The install mode sets its own folder over the one /D= gave.
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $R9 != ""
    StrCpy $INSTDIR $R9
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The highest folder on the way to $INSTDIR that does not exist yet, in $0 ("" when
; $INSTDIR exists): the uninstaller takes away as far as that, where left empty.
Function FirstMissingFolder
  StrCpy $0 ""
  StrCpy $1 "$INSTDIR"
  ${Do}
    ${If} ${FileExists} "$1\*.*"
      ${Break}
    ${EndIf}
    StrCpy $0 $1
    ${GetParent} $1 $2
    ${If} $2 == ""
    ${OrIf} $2 == $1
      ${Break}
    ${EndIf}
    StrCpy $1 $2
  ${Loop}
FunctionEnd

Section "${PRODUCT} screen saver" SecProgram
  SectionIn RO
  Call FirstMissingFolder
  SetOutPath "$INSTDIR"
  File "/oname=quorvane.scr" "${SCR}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; SHCTX is the current user's or the machine's hive, as the install mode chose.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} screen saver"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvane.scr"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  ${If} $0 != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "CreatedFolder" "$0"
  ${EndIf}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make it the current screen saver" SecCurrent
  ; The short form: the screen-saver host has always wanted a path without blanks.
  GetFullPathName /SHORT $0 "$INSTDIR\quorvane.scr"
  ${If} $0 == ""
    StrCpy $0 "$INSTDIR\quorvane.scr"
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:${DESKTOP_KEY}" /TIMEOUT=2000
SectionEnd

Section "Uninstall"
  ; Only a choice that names this program is taken back; another saver stays chosen.
  GetFullPathName /SHORT $1 "$INSTDIR\quorvane.scr"
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != ""
    ${If} $0 == "$INSTDIR\quorvane.scr"
    ${OrIf} $0 == $1
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:${DESKTOP_KEY}" /TIMEOUT=2000
    ${EndIf}
  ${EndIf}

  Delete "$INSTDIR\quorvane.scr"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folders the installer made above $INSTDIR go too, each only if empty.
  ReadRegStr $2 SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
  StrCpy $1 "$INSTDIR"
  ${If} $2 != ""
  ${AndIf} $1 != $2
    ${Do}
      ${GetParent} $1 $1
      ${If} $1 == ""
        ${Break}
      ${EndIf}
      RMDir $1
      ${If} $1 == $2
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ; The settings are the user's: asked for, and kept by a silent uninstall.
  MessageBox MB_YESNO|MB_ICONQUESTION \
    "Remove your ${PRODUCT} settings too?" /SD IDNO IDNO keepSettings
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"
  keepSettings:
SectionEnd
