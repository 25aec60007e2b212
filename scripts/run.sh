#!/usr/bin/env bash
# run.sh [--screenshot FILE]: sets up what is missing, builds the shipping
# (32-bit) target and starts Velamen from the suite image. Uses the current
# display, or a private Xvfb when there is none. With --screenshot, writes a
# PNG of the screen once the program has started, then ends it and exits.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

screenshot=""
while [ $# -gt 0 ]; do
  case $1 in
    --screenshot) screenshot=${2:?--screenshot needs a file name}; shift 2 ;;
    *) die "unknown argument: $1 (usage: run.sh [--screenshot FILE])" ;;
  esac
done
[ -z "$screenshot" ] || screenshot=$(realpath -m "$screenshot")

"$VELAMEN_ROOT/scripts/build.sh" i686

trap stop_wine_and_display EXIT
ensure_display
ensure_wine_prefix
start_wineserver

program=$VELAMEN_BUILD/i686/image/sentinel/Zeradoredavezi.exe
if [ -z "$screenshot" ]; then
  wine "$program"
  exit $?
fi

wine "$program" >/dev/null 2>&1 &
pid=$!
# Start-up is over when the main window shows or the program has ended.
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool search --onlyvisible --name 'QorVelamen' >/dev/null 2>&1 && { sleep 1; break; }
  sleep 0.1
done
mkdir -p "$(dirname "$screenshot")"
import -display "$DISPLAY" -window root "$screenshot" || die "could not take the screenshot"
log "screenshot written to $screenshot"
