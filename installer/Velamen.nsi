; The suite's installer and uninstaller, built from the suite image.
;
; makensis -DVERSION=1.0.0.1 -DPUBLISHER=... -DPRODUCT=... -DARCH=i686|x86_64
;          -DIMAGE_FILES=<image-files.sh output> -DOUT_FILE=<setup exe> Velamen.nsi
;
; Switches, as users of such installers expect: /S silent, /D=<folder> the
; install folder (last, unquoted). The uninstaller also takes /S, and
; /REMOVEUSERDATA to remove the user's own data in a silent run.

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; A damaged download must never install; /NCRC cannot skip the check.
CRCCheck force
AllowSkipFiles off

!if "${ARCH}" == "x86_64"
  Target amd64-unicode
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include WinCore.nsh
!include Sections.nsh
!include x64.nsh

!include "${IMAGE_FILES}"
!include "${__FILEDIR__}\SuiteNames.nsh"
!include "${__FILEDIR__}\Messages.nsh"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro VelamenMessages

; Whether this run made the install folder, and how many of the image's
; files it has put down: a failed run takes back exactly those.
Var MadeFolder
Var Placed

; Writes a file next to its final name first, then moves it into place. A
; file it replaces (an installed suite's) is kept as <name>.old until the
; whole image is down, so that a failed run can put it back. A file still in
; use is replaced when Windows restarts.
!macro VelamenPlaceFile FOLDER NAME SOURCE
  SetOutPath "$INSTDIR\${FOLDER}"
  File "/oname=${NAME}.new" "${SOURCE}"
  Push "$INSTDIR\${FOLDER}${NAME}"
  Call PlaceNewFile
!macroend

Function PlaceNewFile
  Exch $0
  IntOp $Placed $Placed + 1
  ${If} ${FileExists} "$0"
    Delete "$0.old"
    Rename "$0" "$0.old"
  ${EndIf}
  Delete "$0"
  ClearErrors
  Rename /REBOOTOK "$0.new" "$0"
  ${If} ${Errors}
    Pop $0
    DetailPrint "$(MsgCopyFailed)"
    Abort
  ${EndIf}
  Pop $0
FunctionEnd

!macro VelamenRemoveFile RELATIVE PLACE
  Delete /REBOOTOK "$INSTDIR\${RELATIVE}"
!macroend

!macro VelamenRemoveFolder RELATIVE
  RMDir /REBOOTOK "$INSTDIR\${RELATIVE}"
!macroend

!macro VelamenRemoveEmptyFolder RELATIVE
  RMDir "$INSTDIR\${RELATIVE}"
!macroend

!macro VelamenDropPrevious RELATIVE PLACE
  Delete /REBOOTOK "$INSTDIR\${RELATIVE}.old"
!macroend

; Takes back what a failed run did to one file: the one it replaced comes
; back, one it added goes; files it had not reached stay as they were.
!macro VelamenTakeBack RELATIVE PLACE
  ${If} ${PLACE} <= $Placed
    Delete "$INSTDIR\${RELATIVE}.new"
    Delete "$INSTDIR\${RELATIVE}"
    ${If} ${FileExists} "$INSTDIR\${RELATIVE}.old"
      Rename "$INSTDIR\${RELATIVE}.old" "$INSTDIR\${RELATIVE}"
    ${EndIf}
  ${EndIf}
!macroend

; Both the installer and the uninstaller: one of them at a time, elevated,
; and the registry view of the program the installer carries.
!macro VelamenStartChecks
  !if "${ARCH}" == "x86_64"
    SetRegView 64
  !else
    SetRegView 32
  !endif
  SetShellVarContext all
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p.r0 ?e'
  Pop $1
  ; The handle stays open until this process ends.
  ${If} $1 = ${ERROR_ALREADY_EXISTS}
    MessageBox MB_OK|MB_ICONSTOP "$(MsgAlreadyRunning)" /SD IDOK
    SetErrorLevel ${EXIT_ALREADY_RUNNING}
    Quit
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "$(MsgNeedsAdmin)" /SD IDOK
    SetErrorLevel ${EXIT_NOT_ELEVATED}
    Quit
  ${EndIf}
!macroend

; Runs the program for a maintenance run and waits for it, but not forever:
; a damaged suite file makes it ask the user first, which in a silent run
; nobody answers. Expects the command line in $0.
!macro VelamenMaintenanceRun UN
Function ${UN}MaintenanceRun
  System::Alloc ${STARTUPINFO_BYTES}
  Pop $1
  System::Call '*$1(i ${STARTUPINFO_BYTES})'
  System::Alloc ${PROCESS_INFORMATION_BYTES}
  Pop $2
  System::Call 'kernel32::CreateProcessW(p 0, w r0, p 0, p 0, i 0, i 0, p 0, p 0, p r1, p r2) i.r3'
  ${If} $3 <> 0
    System::Call '*$2(p .r4, p .r5)'
    System::Call 'kernel32::WaitForSingleObject(p r4, i ${MAINTENANCE_WAIT_MS}) i.r3'
    ${If} $3 <> 0
      DetailPrint "$(MsgMaintenanceLate)"
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r4)'
    System::Call 'kernel32::CloseHandle(p r5)'
  ${EndIf}
  System::Free $1
  System::Free $2
FunctionEnd
!macroend
!insertmacro VelamenMaintenanceRun ""
!insertmacro VelamenMaintenanceRun "un."

; Ends the program and the tray the way the tray's own Exit does: closing
; the tray window announces its exit, on which the program ends too. A
; program left without its tray is closed through its window. Both are then
; waited for through their single-instance mutexes, which go with them.
!macro VelamenStopSuite UN
Function ${UN}StopSuite
  StrCpy $5 0
  FindWindow $0 "${TRAY_WINDOW_CLASS}"
  ${If} $0 <> 0
    DetailPrint "$(MsgStoppingSuite)"
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    StrCpy $5 ${PROGRAM_CLOSE_AFTER_TICKS}
  ${EndIf}
  StrCpy $2 0
  ${Do}
    FindWindow $0 "${TRAY_WINDOW_CLASS}"
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${TRAY_MUTEX}") p.r1'
    ${If} $1 P<> 0
      System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
    FindWindow $3 "${PROGRAM_WINDOW_CLASS}"
    ${If} $3 <> 0
    ${AndIf} $0 = 0
      ; No tray to follow, or the grace the program gives a vanishing tray
      ; is over: close it.
      ${If} $2 >= $5
        SendMessage $3 ${WM_CLOSE} 0 0 /TIMEOUT=5000
      ${EndIf}
    ${EndIf}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${PROGRAM_MUTEX}") p.r4'
    ${If} $4 P<> 0
      System::Call 'kernel32::CloseHandle(p r4)'
    ${EndIf}
    ${If} $1 P= 0
    ${AndIf} $4 P= 0
      ${Break}
    ${EndIf}
    ${If} $2 >= ${STOP_WAIT_TICKS}
      ; Whatever still runs keeps its files until the restart.
      DetailPrint "$(MsgStillRunning)"
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro VelamenStopSuite ""
!insertmacro VelamenStopSuite "un."

Function .onInit
  !insertmacro VelamenStartChecks
  ; An installed suite is upgraded in place unless /D names another folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${If} $INSTDIR == ""
    !if "${ARCH}" == "x86_64"
      StrCpy $INSTDIR "$PROGRAMFILES64\${SUITE_FOLDER}"
    !else
      StrCpy $INSTDIR "$PROGRAMFILES32\${SUITE_FOLDER}"
    !endif
  ${EndIf}
FunctionEnd

; The folder must exist or be makeable, and take files, before anything is
; stopped or copied.
Function PrepareFolder
  StrCpy $Placed 0
  StrCpy $MadeFolder 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    ClearErrors
    CreateDirectory "$INSTDIR"
    ${If} ${Errors}
    ${OrIfNot} ${FileExists} "$INSTDIR\*.*"
      MessageBox MB_OK|MB_ICONSTOP "$(MsgFolderUnusable)" /SD IDOK
      SetErrorLevel ${EXIT_FOLDER_UNUSABLE}
      Abort
    ${EndIf}
    StrCpy $MadeFolder 1
  ${EndIf}
  ClearErrors
  FileOpen $0 "$INSTDIR\${WRITE_PROBE}" w
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(MsgFolderUnusable)" /SD IDOK
    SetErrorLevel ${EXIT_FOLDER_UNUSABLE}
    Abort
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\${WRITE_PROBE}"
FunctionEnd

Section "-Suite" SecSuite
  Call PrepareFolder
  Call StopSuite
  SetErrorLevel ${EXIT_COPY_FAILED}
  !insertmacro VelamenPlaceImage
  WriteUninstaller "$INSTDIR\${UNINSTALLER_FILE}"
  SetErrorLevel 0
  !insertmacro VelamenForEachFile VelamenDropPrevious

  ; Rule 2 of the trust decision: the suite's files lie below this path.
  WriteRegStr HKLM "${APP_PATHS_KEY}" "Path" "$INSTDIR"

  SectionGetSize ${SecSuite} $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_FILE}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_FILE}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  CreateShortcut "$SMPROGRAMS\${SHORTCUT_NAME}.lnk" "$INSTDIR\${PROGRAM_FILE}" "" "$INSTDIR\${PROGRAM_FILE}" 0

  ; The tray first: the add-internal-rules run registers the file-privacy
  ; plug-in with it.
  DetailPrint "$(MsgStartingTray)"
  Exec '"$INSTDIR\${TRAY_FILE}"'
  StrCpy $1 0
  ${Do}
    FindWindow $0 "${TRAY_WINDOW_CLASS}"
    ${If} $0 <> 0
    ${OrIf} $1 >= ${STOP_WAIT_TICKS}
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
  DetailPrint "$(MsgAddingRules)"
  StrCpy $0 '"$INSTDIR\${PROGRAM_FILE}" /AddInternalRule'
  Call MaintenanceRun
SectionEnd

; A failed run puts back the files it replaced and takes away those it
; added; the registry and the shortcut are written only once every file is
; down, so there is nothing else to undo.
Function .onInstFailed
  DetailPrint "$(MsgRollingBack)"
  !insertmacro VelamenForEachFile VelamenTakeBack
  !insertmacro VelamenForEachFolder VelamenRemoveEmptyFolder
  ${If} $MadeFolder == 1
    RMDir "$INSTDIR"
  ${EndIf}
FunctionEnd

Section "-un.Suite"
  Call un.StopSuite
  DetailPrint "$(MsgMaintenanceRun)"
  StrCpy $0 '"$INSTDIR\${PROGRAM_FILE}" /Uninstall'
  Call un.MaintenanceRun
  !insertmacro VelamenForEachFile VelamenRemoveFile
  !insertmacro VelamenForEachFolder VelamenRemoveFolder
  Delete "$INSTDIR\${UNINSTALLER_FILE}"
  RMDir /REBOOTOK "$INSTDIR"
  Delete "$SMPROGRAMS\${SHORTCUT_NAME}.lnk"
  DeleteRegKey HKLM "${APP_PATHS_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; The user's own data: usage reports and crash dumps in the local
; application data, and the suite's settings (protection switches, file
; protection rules).
Section /o "un.$(UserDataSection)" SecUserData
  SetShellVarContext current
  RMDir /r /REBOOTOK "$LOCALAPPDATA\${USER_DATA_FOLDER}"
  SetShellVarContext all
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  ; Some settings live in the native view even for the 32-bit program.
  !if "${ARCH}" != "x86_64"
    ${If} ${RunningX64}
      SetRegView 64
      DeleteRegKey HKLM "${SETTINGS_KEY}"
      SetRegView 32
    ${EndIf}
  !endif
SectionEnd

Function un.onInit
  !insertmacro VelamenStartChecks
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEUSERDATA" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUserData}
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUserData} "$(UserDataDescription)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
