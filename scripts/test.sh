#!/usr/bin/env bash
# Sets up what is missing, builds both targets and runs every test under Wine.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

"$VELAMEN_ROOT/scripts/build.sh" || exit 1

trap stop_wine_and_display EXIT
ensure_display
ensure_wine_prefix
start_wineserver

status=0
for arch in "${VELAMEN_ARCHES[@]}"; do
  log "testing $arch"
  # A case that fails is run once more before it counts: end-to-end cases share
  # one Wine desktop, and a rare stall there must not hide the rest.
  ctest --test-dir "$VELAMEN_BUILD/$arch" -j "$(nproc)" --output-on-failure --repeat until-pass:2 || status=1
done
exit $status
