#!/usr/bin/env bash
# A suite's life through its installer: a silent install (files, registry,
# shortcut, the tray and the add-internal-rules run); the installed program
# starts from there and trusts its own files, but refuses a tampered one; a
# silent upgrade while the program runs ends it cleanly and mends the
# tampered file; a silent uninstall leaves nothing of ours but the user's
# data, after the program's own uninstall run. Files held open by another
# program are replaced, and removed, at the restart (wineboot -r).
source "$(dirname "$0")/installer-lib.sh" "$@"

wine "$setup" /S </dev/null || fail "the silent install failed with $?"
check_installed_image
[ "$(reg_value "$app_paths_key" Path)" = "$install_win" ] || fail "App Paths does not name the install folder"
for pair in "DisplayName=Velamen" "DisplayVersion=$version" "Publisher=Velamen" \
  "InstallLocation=$install_win" "DisplayIcon=$install_win\\sentinel\\Zeradoredavezi.exe,0" \
  "UninstallString=\"$install_win\\Uninstall.exe\"" "QuietUninstallString=\"$install_win\\Uninstall.exe\" /S"; do
  name=${pair%%=*} expected=${pair#*=}
  actual=$(reg_value "$uninstall_key" "$name")
  [ "$actual" = "$expected" ] || fail "Add/Remove Programs $name is '$actual', expected '$expected'"
done
size=$(reg_value "$uninstall_key" EstimatedSize)
image_kb=$(du -sk --apparent-size "$image" | cut -f1)
[ $((size)) -ge $((image_kb / 2)) ] || fail "EstimatedSize $size KB for an image of $image_kb KB"
[ "$(probe shortcut "$(winepath -w "$shortcut")")" = "$program_win" ] || fail "the shortcut does not start the program"
[ "$(probe window PelqorSentinelClass - 20)" = "$tray_win" ] || fail "the installed tray is not running"
# The add-internal-rules run registered the file-privacy plug-in with the tray.
[ "$(reg_value "$plugin_key" StartType)" = 0x1 ] || fail "no add-internal-rules run registered the plug-in"

mkdir -p "$user_data" && echo kept > "$user_data/keep.txt"

# From its installed place the program trusts every suite file it loads:
# no damaged-file prompt, its window comes up.
wine "$program_win" </dev/null >/dev/null 2>&1 &
program=$!
[ "$(probe window PelqorPrivacyProtectedMain - 30)" = "$program_win" ] ||
  fail "the installed program showed no main window"
probe no-window - QorSafeGuard || fail "the installed program raised the damaged-file prompt"

# hold_file <file, Windows path>: another program keeps the file open
# (sharing neither writes nor deletion) until release_file.
hold_file() {
  : >"$hold_out"
  "$runner" "$probe_exe" hold "$1" VelamenTestRelease >"$hold_out" 2>/dev/null &
  holder=$!
  for i in $(seq 1 300); do grep -q held "$hold_out" && break; sleep 0.1; done
  grep -q held "$hold_out" || fail "could not hold $1 open"
}
release_file() {
  probe signal VelamenTestRelease || fail "the holder went away early"
  wait "$holder"
}
pending_at_restart() {
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    </dev/null 2>/dev/null | grep -qi "$1"
}

# Upgrade over the running suite, with one binary damaged meanwhile and one
# file held open by another program: that one is replaced at the restart.
held='Sweeper\ScourerRules.ini'
held_unix=${held//\\//}
printf 'tampered' >> "$install_dir/CrashReport.dll"
printf 'tampered' >> "$install_dir/$held_unix"
hold_out=$(mktemp)
trap 'rm -f "$hold_out"' EXIT
hold_file "$install_win\\$held"
wine "$setup" /S </dev/null || fail "the silent upgrade failed with $?"
wait "$program"
code=$?
[ "$code" -eq 0 ] || fail "the running program ended with $code, not through the tray's exit"
[ "$(probe window PelqorSentinelClass - 20)" = "$tray_win" ] || fail "the tray was not started again"
[ -f "$user_data/keep.txt" ] || fail "the upgrade lost the user's data"
release_file
! cmp -s "$image/$held_unix" "$install_dir/$held_unix" || fail "the held file was replaced while in use"
pending_at_restart ScourerRules.ini || fail "the held file was not scheduled for the restart"
wineboot -r </dev/null >/dev/null 2>&1
check_installed_image

# A tampered suite binary is refused: the prompt, and no window.
printf 'tampered' >> "$install_dir/CrashReport.dll"
wine "$program_win" </dev/null >/dev/null 2>&1 &
program=$!
probe window '#32770' QorSafeGuard 30 >/dev/null || fail "a tampered binary raised no damaged-file prompt"
probe no-window PelqorPrivacyProtectedMain - || fail "the program opened with a tampered binary"
mkdir -p "$shots"
settled_screenshot "$shots/installer-tampered-binary.png"
probe click QorSafeGuard 7 || fail "the prompt has no No button"
wait "$program"
cp "$image/CrashReport.dll" "$install_dir/CrashReport.dll"

# A file in use when the suite is uninstalled goes at the restart, and its
# folders with it.
hold_file "$install_win\\$held"
wine "$install_win\\Uninstall.exe" /S </dev/null || fail "the silent uninstall failed with $?"
wait_uninstalled
release_file
[ -f "$install_dir/$held_unix" ] || fail "the held file went while in use"
pending_at_restart ScourerRules.ini || fail "the held file was not scheduled for deletion at the restart"
wineboot -r </dev/null >/dev/null 2>&1
check_removed
[ "$(reg_value "$plugin_key" StartType)" = 0x0 ] || fail "the program's uninstall run did not unregister the plug-in"
[ -f "$user_data/keep.txt" ] || fail "the uninstall removed the user's data unasked"
echo "installed, upgraded over the running program and uninstalled"
