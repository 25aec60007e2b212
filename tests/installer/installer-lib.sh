# Sourced by the installer tests: their arguments, where the suite lands in
# the test's Wine prefix, and small checks.
#   <script> <runner> <installer_probe exe> <setup exe> <image folder> <version> <screenshot folder>
set -uo pipefail
runner=$1 probe_exe=$2 setup=$3 image=$4 version=$5 shots=$6
source "$(dirname "${BASH_SOURCE[0]}")/../support/settled-screenshot.sh"

fail() { echo "FAIL: $*"; exit 1; }
probe() { "$runner" "$probe_exe" "$@" | tr -d '\r'; }
windows() { wine cmd /c echo "$1" </dev/null 2>/dev/null | tr -d '\r'; }

install_win='C:\Program Files (x86)\QorSafe'
install_dir=$WINEPREFIX/drive_c/Program\ Files\ \(x86\)/QorSafe
program_win="$install_win\\sentinel\\Zeradoredavezi.exe"
tray_win="$install_win\\sentinel\\Reririd.exe"
uninstaller="$install_dir/Uninstall.exe"
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Velamen.lnk
user_data=$(winepath -u "$(windows '%LOCALAPPDATA%')\\QorSafe" 2>/dev/null)
app_paths_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\QorSafe.exe'
uninstall_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Velamen'
settings_key='HKLM\SOFTWARE\QorSafe'
plugin_key='HKLM\SOFTWARE\QorSafe\nmx\FilePrivacy'
setup_mutex=QorSafeSetupRunning

# reg_value <key> <value> [32|64]: the value's data, as reg.exe shows it;
# fails when the key or value is missing.
reg_value() {
  local out
  out=$(wine reg query "$1" /v "$2" "/reg:${3:-32}" </dev/null 2>/dev/null | tr -d '\r') || return 1
  sed -n "s/^ *$2 \+REG_[A-Z_]\+ \+//p" <<<"$out" | grep . || return 1
}
key_exists() { wine reg query "$1" "/reg:${2:-32}" </dev/null >/dev/null 2>&1; }

# The installed files are the image's, each one, and nothing else of ours
# but the uninstaller.
check_installed_image() {
  local file
  while IFS= read -r -d '' file; do
    cmp -s "$image/$file" "$install_dir/$file" || fail "$file is not the image's"
  done < <(cd "$image" && find . -type f -print0)
  local extra
  extra=$(comm -13 <(cd "$image" && find . -type f | sort) <(cd "$install_dir" && find . -type f | sort) |
    grep -vx './Uninstall.exe')
  [ -z "$extra" ] || fail "files beside the image's: $extra"
}

# The uninstaller hands over to a copy of itself and returns at once: done
# when it has removed itself and its copy has ended.
wait_uninstalled() {
  local i
  for i in $(seq 1 600); do
    [ -e "$uninstaller" ] || break
    sleep 0.1
  done
  [ ! -e "$uninstaller" ] || fail "the uninstaller did not remove itself"
  probe mutex-gone "$setup_mutex" 30 || fail "the uninstaller did not end"
}

# What an uninstall leaves of ours: nothing but the user's data.
check_removed() {
  [ ! -e "$install_dir" ] || fail "the install folder is left: $(cd "$install_dir" && find . | head)"
  [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
  for view in 32 64; do
    ! key_exists "$app_paths_key" "$view" || fail "the App Paths key is left ($view-bit view)"
    ! key_exists "$uninstall_key" "$view" || fail "the Add/Remove Programs entry is left ($view-bit view)"
  done
  probe no-window PelqorSentinelClass - || fail "the tray still runs"
  probe no-window PelqorPrivacyProtectedMain - || fail "the program still runs"
}
