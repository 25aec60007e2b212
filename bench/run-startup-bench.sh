#!/usr/bin/env bash
# run-startup-bench.sh [runs]: the program's start against a bare Win32
# window, side by side in one run under Wine and Xvfb (32-bit). Times each
# from process start to the X server mapping its window, alternating the
# two, and prints every run, both medians (21 runs unless told), their ratio
# (goal: at most 1.5) and the program's working set once its window has
# been idle for a few seconds (goal: at most 40 MB). The load of a shared
# machine drifts between runs and moves both times alike, so the median of
# each round's own ratio is printed too.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

runs=${1:-21}
"$VELAMEN_ROOT/scripts/build.sh" i686
build=$VELAMEN_BUILD/i686
program=$build/image/sentinel/Zeradoredavezi.exe
bare=$build/bench/bare_window.exe
take_lock "$(build_lock i686)" shared "$build"

trap 'kill "${MAPS_PID:-}" 2>/dev/null; session_stop' EXIT
trap 'exit 143' TERM INT HUP
session_start
image_win=$(winepath -w "$build/image")

# Every window the X server maps, as xev reports it: waiting on that event
# costs nothing, where polling for the window would take CPU from the very
# start it measures.
coproc MAPS { stdbuf -oL xev -root -event substructure; }

# Starts a program and sets $ms to the milliseconds until its top-level
# window of the title is mapped; leaves the process running, its id in
# $started.
time_window() {
  local title=$1 start shown line window
  shift
  start=${EPOCHREALTIME/[.,]/}
  wine "$@" >/dev/null 2>&1 &
  started=$!
  while read -r line <&"${MAPS[0]}"; do
    [[ $line == MapNotify* ]] || continue
    # The time of the map itself: asking for the window's title starts a
    # process, which takes longest while the program is busiest.
    shown=${EPOCHREALTIME/[.,]/}
    read -r line <&"${MAPS[0]}"
    window=${line#*, window }
    window=${window%%,*}
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$title" ] && break
  done
  ms=$(((shown - start) / 1000))
}

close_program() {
  read -r l t r b <<<"$(wine "$build/tests/skin_probe.exe" "$image_win" PelqorPrivacyProtectedMain QorVelamen rect 0x550 |
    tr -d '\r')"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  wait "$started" || true
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# Run 0 warms Wine's caches and starts the suite's tray, which stays for the
# other runs so that every counted run starts the same way; it is not counted.
program_times=()
bare_times=()
for run in $(seq 0 "$runs"); do
  time_window VelamenBareWindow "$bare"
  kill "$started"; wait "$started" 2>/dev/null || true
  [ "$run" -eq 0 ] || bare_times+=("$ms")
  time_window QorVelamen "$program"
  if [ "$run" -eq "$runs" ]; then
    sleep 3
    read -r working peak <<<"$(wine "$build/bench/window_memory.exe" QorVelamen | tr -d '\r')"
  fi
  close_program
  [ "$run" -eq 0 ] || program_times+=("$ms")
  [ "$run" -eq 0 ] || log "run $run: program ${ms} ms, bare window ${bare_times[-1]} ms"
done
program_median=$(median "${program_times[@]}")
bare_median=$(median "${bare_times[@]}")
round_ratios=()
for i in "${!program_times[@]}"; do
  round_ratios+=("$(awk "BEGIN {printf \"%.3f\", ${program_times[$i]} / ${bare_times[$i]}}")")
done
log "start to window on screen, median of ${#program_times[@]}: program ${program_median} ms, bare window ${bare_median} ms"
log "ratio $(awk "BEGIN {printf \"%.2f\", $program_median / $bare_median}"), median of the rounds' ratios $(awk "BEGIN {printf \"%.2f\", $(median "${round_ratios[@]}")}") (goal 1.5 or less)"
log "program working set when idle: $((working / 1024)) MB, peak $((peak / 1024)) MB (goal 40 MB or less)"
