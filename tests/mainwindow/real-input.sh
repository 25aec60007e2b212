#!/usr/bin/env bash
# Drives the main window with real X input on the test's own display: a
# click on every tab item must select it (with a screenshot of each page's
# frame), a drag by the caption must move the window as far as the pointer
# went, and the close button must end the program with 0. Where to press is
# asked of the program itself (skin_probe), never assumed.
#   real-input.sh <screenshot folder> <screenshot name prefix> <runner> <skin_probe exe>
#                 <image folder, Windows path> <program> [arguments...]
set -uo pipefail
shots=$1 prefix=$2 runner=$3 probe_exe=$4 image=$5
shift 5
source "$(dirname "$0")/../support/settled-screenshot.sh"

# What the program started ends with the test's session.
fail() { echo "$1"; exit 1; }
probe() { "$runner" "$probe_exe" "$image" PelqorPrivacyProtectedMain QorVelamen "$@" | tr -d '\r'; }

timeout 60 "$runner" "$@" >/dev/null 2>&1 &
pid=$!
mkdir -p "$shots"

pages=(PrivacyCheck CleanPrivacy DataProtection IntrusionProtection)
for index in 3 2 1 0; do
  rect=$(probe tab "$index") || fail "no tab item $index showed (skin_probe exit $?)"
  read -r l t r b <<<"$rect"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  probe selected "$index" >/dev/null || fail "clicking tab item $index did not select it (skin_probe exit $?)"
  settled_screenshot "$shots/${prefix}-${pages[$index]}.png"
done

# The caption bar runs left of the minimise button.
rect=$(probe window) || fail "no main window (skin_probe exit $?)"
read -r left top _ _ <<<"$rect"
rect=$(probe rect 0x552) || fail "no minimise button showed (skin_probe exit $?)"
read -r l t _ b <<<"$rect"
x=$((l - 200)) y=$(((t + b) / 2))
xdotool mousemove "$x" "$y" mousedown 1
if ! probe moving >/dev/null; then
  xdotool mouseup 1
  fail "pressing the caption at $x,$y started no move loop"
fi
xdotool mousemove $((x - 60)) $((y - 48)) mouseup 1
rect=$(probe still) || fail "the move loop did not end when the button came up (skin_probe exit $?)"
read -r movedLeft movedTop _ _ <<<"$rect"
[ "$movedLeft,$movedTop" = "$((left - 60)),$((top - 48))" ] ||
  fail "dragging the caption by -60,-48 moved the window from $left,$top to $movedLeft,$movedTop"

rect=$(probe rect 0x550) || fail "no close button showed (skin_probe exit $?)"
read -r l t r b <<<"$rect"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
wait "$pid"
code=$?
[ "$code" -ne 124 ] || fail "the close button did not end the program"
[ "$code" -eq 0 ] || fail "exit code $code, expected 0"
echo "window moved from $left,$top to $movedLeft,$movedTop; closed with 0"
