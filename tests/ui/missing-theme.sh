#!/usr/bin/env bash
# The real program from a copy of the suite image whose theme description is
# gone: it must show the error box, and exit -1 once the box is answered
# (clicked with real X input).
#   missing-theme.sh <runner> <image folder> <screenshot folder>
set -u
runner=$1 image=$2 shots=$3

scratch=$(mktemp -d)
tag=$(basename "$scratch")
# The program starts the suite's tray from the copy: end every process that
# runs from this copy (only this test's own), then remove the copy.
end_copy_processes() {
  local entry cmd
  for entry in /proc/[0-9]*; do
    cmd=$(tr '\0' ' ' <"$entry/cmdline" 2>/dev/null) || continue
    [[ $cmd == *"$tag"* ]] && kill "${entry#/proc/}" 2>/dev/null
  done
  sleep 0.5
  rm -rf "$scratch"
}
trap end_copy_processes EXIT
cp -a "$image" "$scratch/suite"
rm "$scratch/suite/Config/newui/themes/default/theme_ZorudadAzurorozu.xml"

"$runner" "$scratch/suite/sentinel/Zeradoredavezi.exe" >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --name '^QorVelamen$' | head -1)
if [ -z "$wid" ]; then
  echo "no error box appeared"; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 1
fi
sleep 0.8
mkdir -p "$shots"
import -window "$wid" "$shots/ui-missing-theme.png"
# The box's only button: 80 x 30 units at the bottom right of a 460 x 200 box.
xdotool mousemove --window "$wid" 400 165
sleep 0.3
xdotool click 1

for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after the box"; kill "$pid"; wait "$pid" 2>/dev/null
  exit 1
fi
wait "$pid"
code=$?
# -1 reaches the shell as its low byte.
if [ "$code" -ne 255 ]; then
  echo "exit code $code, expected 255 (-1)"
  exit 1
fi
