#!/usr/bin/env bash
# run-scanlist-bench.sh [rows] [i686|x86_64 ...]: frame times of the scan list
# and the detail dialog with that many rows (100,000 unless told), drawn by
# the UI host of the suite image under Wine and Xvfb.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

rows=${1:-100000}
shift || true
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(i686)
"$VELAMEN_ROOT/scripts/build.sh" "${arches[@]}"

trap stop_wine_and_display EXIT
ensure_display
ensure_wine_prefix
start_wineserver
for arch in "${arches[@]}"; do
  log "scan list and detail dialog benchmark, $arch, $rows rows"
  image=$(winepath -w "$VELAMEN_BUILD/$arch/image" 2>/dev/null)
  wine "$VELAMEN_BUILD/$arch/bench/scanlist_bench.exe" "$image" "$rows"
done
