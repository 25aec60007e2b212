#!/usr/bin/env bash
# Drives skinhost_demo with real X input: waits for the window it names,
# takes screenshots, moves the pointer onto the element and clicks it, then
# checks the program's exit code.
#   real-input.sh <runner> <demo exe> <mode> <image folder> <screenshot folder> <expected exit code>
set -u
runner=$1 exe=$2 mode=$3 image=$4 shots=$5 expected=$6

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$runner" "$exe" "$mode" "$image" >"$out" 2>/dev/null &
pid=$!

line=""
for _ in $(seq 1 300); do
  line=$(grep -m1 '^click-at ' "$out") && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$line" ]; then
  echo "the demo never named its target"; cat "$out"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 1
fi
line=${line%$'\r'}  # the demo writes Windows line ends
read -r _ x y title <<<"$line"
wid=$(timeout 20 xdotool search --sync --name "^${title}\$" | head -1)
if [ -z "$wid" ]; then
  echo "no X window named \"$title\""; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 1
fi

mkdir -p "$shots"
import -window root "$shots/real-input-$mode.png"
xdotool mousemove --window "$wid" "$x" "$y"
sleep 0.4
import -window root "$shots/real-input-$mode-hover.png"
xdotool click 1

wait "$pid"
code=$?
cat "$out"
if [ "$code" -ne "$expected" ]; then
  echo "exit code $code, expected $expected"
  exit 1
fi
