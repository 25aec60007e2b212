#!/usr/bin/env bash
# test.sh [i686|x86_64] [ctest arguments...]: sets up what is missing, builds
# and runs the tests under Wine. With no argument it builds both targets and
# runs every test, as CI does; a target and a filter give a quick run, e.g.
#   scripts/test.sh i686 -R mainwindow
# Tests that need no desktop of their own share one session of this run;
# every desktop test gets a session of its own (scripts/desktop-run.sh), so
# they run side by side.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"
refuse_sudo

arches=("${VELAMEN_ARCHES[@]}")
case "${1:-}" in
  i686|x86_64) arches=("$1"); shift ;;
esac

"$VELAMEN_ROOT/scripts/build.sh" "${arches[@]}" || exit 1
# No build may change the binaries while they are tested.
for arch in "${arches[@]}"; do take_lock "$(build_lock "$arch")" shared "$VELAMEN_BUILD/$arch"; done

trap session_stop EXIT
trap 'exit 143' TERM INT HUP
session_start

# Desktop tests spend most of their time waiting for Wine to start their
# processes: twice as many as there are cores keep the cores busy.
jobs=$(($(nproc) * 2))
status=0
for arch in "${arches[@]}"; do
  log "testing $arch"
  ctest --test-dir "$VELAMEN_BUILD/$arch" -j "$jobs" --output-on-failure "$@" || status=1
done
exit $status
