#!/usr/bin/env bash
# wine-run.sh <program> [arguments...]: runs a Windows program under Wine in
# the current session (the test command makes one for the tests that need no
# desktop of their own; desktop-run.sh makes one per desktop test). Started
# outside any session, the program gets one of its own.
source "$(dirname "$0")/common.sh"
if [ -n "${VELAMEN_SESSION:-}" ] && [ -d "$VELAMEN_SESSION/prefix" ]; then
  exec "$(wine_loader "$1")" "$@"
fi
exec "$VELAMEN_ROOT/scripts/desktop-run.sh" "$@"
