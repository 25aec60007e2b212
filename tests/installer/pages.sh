#!/usr/bin/env bash
# The installer and the uninstaller page by page as a person sees them, with
# a screenshot of each page: an install with the defaults (the finish page
# starts the program), then an uninstall with the removal of the user's data
# chosen (/REMOVEUSERDATA ticks its box), which takes the running program,
# the suite's settings and the user's data with it.
source "$(dirname "$0")/installer-lib.sh" "$@"
mkdir -p "$shots"

# walk <title prefix> <screenshot name>: screenshots every page and presses
# its default button (Next, Install, Uninstall, Finish) until the dialog ends.
walk() {
  local title=$1 name=$2 page=- n=0 status
  while :; do
    page=$(probe page "$title" "$page" 60)
    status=$?
    [ "$status" -ne 2 ] || break
    [ "$status" -eq 0 ] || fail "$name: no page came up after '$page'"
    n=$((n + 1))
    read -r l t r b <<<"$(probe rect "$title")"
    settled_screenshot "$shots/$name-$n.png" -crop "$((r - l))x$((b - t))+$l+$t"
    probe click "$title" 1 || fail "page '$page' has no default button"
    [ "$n" -lt 8 ] || fail "$name: more pages than expected"
  done
  [ "$n" -eq 4 ] || fail "$name: $n pages came up, expected 4"
}

wine "$setup" </dev/null >/dev/null 2>&1 &
installer=$!
walk "Velamen" installer-page
wait "$installer" || fail "the installer ended with $?"
check_installed_image
[ "$(probe window PelqorPrivacyProtectedMain - 30)" = "$program_win" ] || fail "the finish page did not start the program"

mkdir -p "$user_data" && echo gone > "$user_data/remove.txt"
wine "$install_win\\Uninstall.exe" /REMOVEUSERDATA </dev/null >/dev/null 2>&1 &
walk "Velamen" uninstaller-page
wait_uninstalled
check_removed
[ ! -e "$user_data" ] || fail "the user's data is left though its removal was chosen"
! key_exists "$settings_key" || fail "the suite's settings are left though their removal was chosen"
echo "every page of the installer and uninstaller went by"
