#!/usr/bin/env bash
# run-xml-bench.sh [i686|x86_64 ...]: builds the targets (both when none is
# named) and runs the XML reader benchmark of each under Wine.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=("${VELAMEN_ARCHES[@]}")
"$VELAMEN_ROOT/scripts/build.sh" "${arches[@]}"

trap session_stop EXIT
trap 'exit 143' TERM INT HUP
session_start
for arch in "${arches[@]}"; do
  log "XML reader benchmark, $arch"
  wine "$VELAMEN_BUILD/$arch/bench/xml_bench.exe"
done
