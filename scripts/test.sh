#!/usr/bin/env bash
# test.sh [i686|x86_64] [ctest arguments...]: sets up what is missing, builds
# and runs the tests under Wine. With no argument it builds both targets and
# runs every test, as CI does; a target and a filter give a quick run, e.g.
#   scripts/test.sh i686 -R mainwindow
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

arches=("${VELAMEN_ARCHES[@]}")
case "${1:-}" in
  i686|x86_64) arches=("$1"); shift ;;
esac

"$VELAMEN_ROOT/scripts/build.sh" "${arches[@]}" || exit 1

trap stop_wine_and_display EXIT
ensure_display
ensure_wine_prefix
start_wineserver

status=0
for arch in "${arches[@]}"; do
  log "testing $arch"
  # A case that fails is run once more before it counts: end-to-end cases share
  # one Wine desktop, and a rare stall there must not hide the rest.
  ctest --test-dir "$VELAMEN_BUILD/$arch" -j "$(nproc)" --output-on-failure --repeat until-pass:2 "$@" || status=1
done
exit $status
