#!/usr/bin/env bash
# Drives a demo program (skinhost_demo, ui_demo...) with real X input on the
# test's own display: the demo names its target on its output as
# "click-at <x> <y> <window title>" (client coordinates of that window); the
# script takes screenshots, moves the pointer onto the target, clicks it and
# checks the demo's exit code.
#   real-input.sh <runner> <demo exe> <mode> <image folder> <screenshot folder> <expected exit code>
set -uo pipefail
runner=$1 exe=$2 mode=$3 image=$4 shots=$5 expected=$6
source "$(dirname "$0")/../support/settled-screenshot.sh"

# What the demo started ends with the test's session.
fail() { echo "$1"; exit 1; }
output=$(mktemp -u)
mkfifo "$output"
trap 'rm -f "$output"' EXIT
timeout 60 "$runner" "$exe" "$mode" "$image" >"$output" 2>/dev/null &
pid=$!
exec {demo}<"$output"

line=""
while IFS= read -r -t 30 -u "$demo" line; do
  line=${line%$'\r'}  # the demo writes Windows line ends
  [[ $line == "click-at "* ]] && break
  echo "$line"
done
[[ $line == "click-at "* ]] || fail "the demo never named its target"
read -r _ x y title <<<"$line"
wid=$(timeout 20 xdotool search --sync --name "^${title}\$" | head -1)
[ -n "$wid" ] || fail "no X window named \"$title\""

mkdir -p "$shots"
settled_screenshot "$shots/real-input-$mode.png"
xdotool mousemove --sync --window "$wid" "$x" "$y"
settled_screenshot "$shots/real-input-$mode-hover.png"
xdotool click 1

cat <&"$demo" | tr -d '\r'
wait "$pid"
code=$?
[ "$code" -eq "$expected" ] || fail "exit code $code, expected $expected"
