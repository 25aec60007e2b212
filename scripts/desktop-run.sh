#!/usr/bin/env bash
# desktop-run.sh [--seconds N] <program> [arguments...]: runs one test on a
# desktop of its own: a copy of the prepared Wine prefix with its own
# own Xvfb display, so that windows, broadcasts, named objects, focus and the
# pointer belong to this test alone. A Windows program (.exe) runs under
# Wine; anything else (a test script) runs as it is, inside the session.
# The session is torn down whatever happens; with --seconds the test is
# stopped after that long (CTest allows more), so that the teardown still
# runs when it hangs.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

seconds=0
if [ "${1:-}" = --seconds ]; then
  seconds=${2:?--seconds needs a number}
  shift 2
fi
[ $# -gt 0 ] || die "usage: desktop-run.sh [--seconds N] <program> [arguments...]"
# Listing a test executable's cases needs no desktop.
case " $* " in
  *" --gtest_list_tests "*)
    if [ -n "${VELAMEN_SESSION:-}" ] && [ -d "$VELAMEN_SESSION/prefix" ]; then exec "$(wine_loader "$1")" "$@"; fi ;;
esac

child=""
trap session_stop EXIT
# Waiting in the background keeps a signal from waiting for the test.
trap '[ -z "$child" ] || kill "$child" 2>/dev/null; exit 143' TERM INT HUP
session_start

command=("$@")
[[ $1 == *.exe ]] && command=("$(wine_loader "$1")" "$@")
timeout --kill-after=5 "$seconds" "${command[@]}" &
child=$!
wait "$child"
status=$?
[ "$seconds" -gt 0 ] && [ "$status" -eq 124 ] && echo "desktop-run: $(basename "$1") did not end within $seconds s" >&2
exit "$status"
