#!/usr/bin/env bash
# The real program from a copy of the suite image whose theme description is
# gone: it must show the error box, and exit -1 once the box's button is
# clicked with real X input on the test's own display. Where the button is
# is asked of the box (skin_probe).
#   missing-theme.sh <runner> <skin_probe exe> <image folder> <image folder, Windows path>
#                    <screenshot folder>
set -uo pipefail
runner=$1 probe_exe=$2 image=$3 image_win=$4 shots=$5
source "$(dirname "$0")/../support/settled-screenshot.sh"

# The program starts the suite's tray from the copy; both end with the
# test's session.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$1"; exit 1; }
probe() { "$runner" "$probe_exe" "$image_win" PelqorHIPSClass QorVelamen "$@" | tr -d '\r'; }

cp -a "$image" "$scratch/suite"
rm "$scratch/suite/Config/newui/themes/default/theme_ZorudadAzurorozu.xml"

timeout 60 "$runner" "$scratch/suite/sentinel/Zeradoredavezi.exe" >/dev/null 2>&1 &
pid=$!
# The box's only button.
button=$(probe rect 1005) || fail "no error box with its button appeared"
box=$(probe window) || fail "the error box went away"
read -r l t r b <<<"$box"
mkdir -p "$shots"
settled_screenshot "$shots/ui-missing-theme.png" -crop "$((r - l))x$((b - t))+$l+$t"
read -r l t r b <<<"$button"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1

wait "$pid"
code=$?
[ "$code" -ne 124 ] || fail "the program did not end after the box"
# -1 reaches the shell as its low byte.
[ "$code" -eq 255 ] || fail "exit code $code, expected 255 (-1)"
