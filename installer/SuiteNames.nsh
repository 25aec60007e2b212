; The names the installer shares with the suite it installs: files in the
; image, the windows and mutexes of its running programs, and the registry
; keys it writes. They must match the program and the tray.

!define SUITE_FOLDER "QorSafe"
!define PROGRAM_FILE "sentinel\Zeradoredavezi.exe"
!define TRAY_FILE "sentinel\Reririd.exe"
!define UNINSTALLER_FILE "Uninstall.exe"
!define SHORTCUT_NAME "${PRODUCT}"
; Briefly made and removed again to learn whether the folder takes files.
!define WRITE_PROBE "~velamen-write-probe.tmp"

!define PROGRAM_WINDOW_CLASS "PelqorPrivacyProtectedMain"
!define PROGRAM_MUTEX "____PelqorKORVELIN_____"
!define TRAY_WINDOW_CLASS "PelqorSentinelClass"
!define TRAY_MUTEX "____PelqorReririd_____"
; One installer or uninstaller at a time.
!define SETUP_MUTEX "QorSafeSetupRunning"

; The registered suite path the trust decision reads.
!define APP_PATHS_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\QorSafe.exe"
!define UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The suite's settings, and the per-user data folder in the local
; application data (usage outbox, crash dumps).
!define SETTINGS_KEY "SOFTWARE\QorSafe"
!define USER_DATA_FOLDER "QorSafe"

; Waiting for the tray and the program, in steps of 100 ms. The program ends
; on the tray's exit announcement, or after its grace when the tray is slow
; to go; only then is its window closed.
!define STOP_WAIT_TICKS 150
!define PROGRAM_CLOSE_AFTER_TICKS 30

; How long a maintenance run of the program may take.
!define MAINTENANCE_WAIT_MS 60000
!if "${ARCH}" == "x86_64"
  !define STARTUPINFO_BYTES 104
  !define PROCESS_INFORMATION_BYTES 24
!else
  !define STARTUPINFO_BYTES 68
  !define PROCESS_INFORMATION_BYTES 16
!endif

; Exit codes of a run that refused to install.
!define EXIT_FOLDER_UNUSABLE 3
!define EXIT_COPY_FAILED 4
!define EXIT_ALREADY_RUNNING 5
!define EXIT_NOT_ELEVATED 740
