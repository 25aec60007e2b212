#!/usr/bin/env bash
# run.sh [--screenshot FILE]: sets up what is missing, builds the shipping
# (32-bit) target and starts Velamen from the suite image, in a session of
# its own (a copy of the prepared Wine prefix: what the program changes there
# is gone with the session). Uses the current display, or a private Xvfb when
# there is none. With --screenshot, writes a PNG of a private screen once the
# main window shows its first page, then ends the program; exits non-zero
# when no main window appeared.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"
refuse_sudo

screenshot=""
while [ $# -gt 0 ]; do
  case $1 in
    --screenshot) screenshot=${2:?--screenshot needs a file name}; shift 2 ;;
    *) die "unknown argument: $1 (usage: run.sh [--screenshot FILE])" ;;
  esac
done
[ -z "$screenshot" ] || screenshot=$(realpath -m "$screenshot")

"$VELAMEN_ROOT/scripts/build.sh" i686
build=$VELAMEN_BUILD/i686
take_lock "$(build_lock i686)" shared "$build"

trap session_stop EXIT
trap 'exit 143' TERM INT HUP
program=$build/image/sentinel/Zeradoredavezi.exe
if [ -z "$screenshot" ]; then
  session_start --caller-display
  set +e
  wine "$program"
  exit $?
fi

session_start
wine "$program" >/dev/null 2>&1 &
program_pid=$!
# Start-up is over when the main window shows its first page selected.
wine "$build/tests/skin_probe.exe" "$(winepath -w "$build/image")" PelqorPrivacyProtectedMain QorVelamen selected 0 \
  >/dev/null 2>&1 &
probe_pid=$!
set +e
wait -n -p ended "$program_pid" "$probe_pid"
status=$?
set -e
[ "$ended" = "$probe_pid" ] || die "the program ended before its main window showed; no screenshot taken"
[ "$status" -eq 0 ] || die "no main window appeared; no screenshot taken"
mkdir -p "$(dirname "$screenshot")"
source "$VELAMEN_ROOT/tests/support/settled-screenshot.sh"
settled_screenshot "$screenshot" || die "could not take the screenshot"
log "screenshot written to $screenshot"
