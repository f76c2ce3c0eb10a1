; The Windows installer of Vorlix. packaging/make-dist.sh runs makensis with
;   VERSION  the release version
;   STAGE    the program folder as it is to be installed
;   LISTS    where it wrote install-files.nsh and uninstall-files.nsh (every staged file)
;   OUTFILE  the setup program to write
;   ICON     the program's icon
; /S installs without questions and /D= chooses the folder, as administrators expect.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Vorlix"
!define PUBLISHER "Tarnwell"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define FONTS_KEY "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vorlix.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "$\"$INSTDIR\Samples\arabic.qfm$\""

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The editor speaks English and French; setup follows the system's language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

; A sample font: into the system's Fonts folder, listed where Windows looks for fonts at
; start, and added to this session so that a program started right after setup draws with it.
!macro InstallFont FILE FACE
  SetOverwrite try
  File "/oname=$FONTS\${FILE}" "${STAGE}\Fonts\${FILE}"
  SetOverwrite on
  WriteRegStr HKLM "${FONTS_KEY}" "${FACE} (TrueType)" "${FILE}"
  System::Call "gdi32::AddFontResource(t '$FONTS\${FILE}') i .s"
  Pop $0
!macroend

!macro RemoveFont FILE FACE
  System::Call "gdi32::RemoveFontResource(t '$FONTS\${FILE}') i .s"
  Pop $0
  DeleteRegValue HKLM "${FONTS_KEY}" "${FACE} (TrueType)"
  Delete /REBOOTOK "$FONTS\${FILE}"
!macroend

; The .qfm file type that Vorlix registers when it starts: removed only while it still
; points at this installation, so that another copy's association survives.
!macro RemoveAssociation ROOT CLASSES
  ReadRegStr $0 ${ROOT} "${CLASSES}\${PRODUCT}\shell\Open\command" ""
  StrLen $1 "$INSTDIR\Vorlix.exe"
  StrCpy $2 $0 $1
  ${If} $2 == "$INSTDIR\Vorlix.exe"
    DeleteRegKey ${ROOT} "${CLASSES}\${PRODUCT}"
    ReadRegStr $0 ${ROOT} "${CLASSES}\.qfm" ""
    ${If} $0 == "${PRODUCT}"
      DeleteRegKey ${ROOT} "${CLASSES}\.qfm"
    ${EndIf}
  ${EndIf}
!macroend

Section "Vorlix"
  SetShellVarContext all
  !include "${LISTS}\install-files.nsh"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  !insertmacro InstallFont "TessraNaskh8.ttf" "Tessra Naskh 8"
  !insertmacro InstallFont "TessraNaskh1256.ttf" "Tessra Naskh 1256"
  SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=5000

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Vorlix.lnk" "$INSTDIR\Vorlix.exe"
  CreateShortcut "${MENU_FOLDER}\Vorlix manual.lnk" "$INSTDIR\Manual\index.html"
  CreateShortcut "${MENU_FOLDER}\Arabic sample.lnk" "$INSTDIR\Vorlix.exe" \
    "$\"$INSTDIR\Samples\arabic.qfm$\"" "$INSTDIR\Vorlix.exe" 0
  CreateShortcut "${MENU_FOLDER}\Uninstall Vorlix.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vorlix.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${LISTS}\uninstall-files.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  !insertmacro RemoveFont "TessraNaskh8.ttf" "Tessra Naskh 8"
  !insertmacro RemoveFont "TessraNaskh1256.ttf" "Tessra Naskh 1256"
  SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=5000

  Delete "${MENU_FOLDER}\Vorlix.lnk"
  Delete "${MENU_FOLDER}\Vorlix manual.lnk"
  Delete "${MENU_FOLDER}\Arabic sample.lnk"
  Delete "${MENU_FOLDER}\Uninstall Vorlix.lnk"
  RMDir "${MENU_FOLDER}"

  !insertmacro RemoveAssociation HKLM "Software\Classes"
  !insertmacro RemoveAssociation HKCU "Software\Classes"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
