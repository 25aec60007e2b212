#!/usr/bin/env bash
# Drives the main window with real X input: screenshots of every page's
# frame after clicking its tab, a drag by the caption that must move the
# window, and the close button that must end the program with 0.
# A tray the program started is ended afterwards through the test host.
#   real-input.sh <screenshot folder> <screenshot name prefix> <runner> <mainwindow_host exe> <program> [arguments...]
set -u
shots=$1 prefix=$2 runner=$3 host=$4
shift 4
end_tray() { "$runner" "$host" - endtray >/dev/null 2>&1; }
trap end_tray EXIT

"$runner" "$@" >/dev/null 2>&1 &
pid=$!
fail() {
  echo "$1"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 1
}

wid=$(timeout 30 xdotool search --sync --name '^QorVelamen$' | head -1)
[ -n "$wid" ] || fail "no main window appeared"
sleep 0.5
mkdir -p "$shots"

# Tab items: a column of 64x80 items from 48 units down.
pages=(PrivacyCheck CleanPrivacy DataProtection IntrusionProtection)
for index in 3 2 1 0; do
  xdotool mousemove --window "$wid" 32 $((48 + 80 * index + 40)) click 1
  sleep 0.4
  import -window root "$shots/${prefix}-${pages[$index]}.png"
done

geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
before=$(geometry)
after=$before
# The system's move loop starts on a press on the active window; give it
# its time, and more than one go.
for attempt in 1 2 3; do
  xdotool mousemove --window "$wid" 480 20
  xdotool windowactivate "$wid" 2>/dev/null || true
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- -10 -8; sleep 0.1; done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
  after=$(geometry)
  [ "$before" = "$after" ] || break
done
[ "$before" != "$after" ] || fail "dragging the caption did not move the window ($before)"

xdotool mousemove --window "$wid" 938 20
sleep 0.3
xdotool click 1
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the close button did not end the program"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || { echo "exit code $code, expected 0"; exit 1; }
echo "window moved from $before to $after; closed with 0"
