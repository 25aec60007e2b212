#!/usr/bin/env bash
# build.sh [i686|x86_64 ...]: sets up what is missing and builds the targets
# (both when none is named) into build/<target>.
set -euo pipefail
source "$(dirname "$0")/common.sh"

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=("${VELAMEN_ARCHES[@]}")

"$VELAMEN_ROOT/scripts/setup-system.sh"
for arch in "${arches[@]}"; do
  "$VELAMEN_ROOT/scripts/setup-deps.sh" "$arch"
  dir=$VELAMEN_BUILD/$arch
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$VELAMEN_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$VELAMEN_ROOT/cmake/toolchain-$arch.cmake" \
      -DVELAMEN_DEPS_PREFIX="$(deps_prefixes "$arch")" >/dev/null ||
      die "configuring the $arch build failed"
  fi
  log "building $arch"
  cmake --build "$dir" -j "$(nproc)" || die "the $arch build failed"
done
