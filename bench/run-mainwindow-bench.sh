#!/usr/bin/env bash
# run-mainwindow-bench.sh [runs]: time from starting the program in the suite
# image (32-bit) to its main window showing on the screen, under Wine and
# Xvfb; prints every run and the median (10 runs unless told).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

runs=${1:-10}
"$VELAMEN_ROOT/scripts/build.sh" i686
build=$VELAMEN_BUILD/i686
program=$build/image/sentinel/Zeradoredavezi.exe
take_lock "$(build_lock i686)" shared "$build"

trap session_stop EXIT
trap 'exit 143' TERM INT HUP
session_start
image_win=$(winepath -w "$build/image")
close_button() {
  wine "$build/tests/skin_probe.exe" "$image_win" PelqorPrivacyProtectedMain QorVelamen rect 0x550 | tr -d '\r'
}
# The tray the first run starts stays for the others: every run then starts
# the same way.
times=()
for run in $(seq 0 "$runs"); do
  start=$(date +%s%N)
  wine "$program" >/dev/null 2>&1 &
  pid=$!
  wid=""
  until [ -n "$wid" ]; do
    wid=$(xdotool search --onlyvisible --name '^QorVelamen$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] || sleep 0.01
  done
  shown=$(date +%s%N)
  read -r l t r b <<<"$(close_button)"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  wait "$pid" || true
  ms=$(((shown - start) / 1000000))
  # Run 0 warms Wine's caches and starts the tray; it is not counted.
  if [ "$run" -gt 0 ]; then
    times+=("$ms")
    log "run $run: ${ms} ms"
  fi
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
log "start to main window on screen: median ${median} ms of ${#times[@]} runs"
