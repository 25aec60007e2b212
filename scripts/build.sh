#!/usr/bin/env bash
# build.sh [i686|x86_64 ...]: sets up what is missing and builds the targets
# (both when none is named) into build/<target>. A target is configured
# afresh when its dependency prefixes changed (setup-deps.sh built a new
# Debian version of one), so that the build never links the old one.
set -euo pipefail
source "$(dirname "$0")/common.sh"
refuse_sudo

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=("${VELAMEN_ARCHES[@]}")
for arch in "${arches[@]}"; do
  case $arch in i686|x86_64) ;; *) die "unknown target '$arch' (i686 or x86_64)" ;; esac
done

# The prefixes as CMake is given them: real paths, so that the same folder
# reached through another path is not taken for a change.
canonical_prefixes() {
  local prefix resolved=()
  IFS=';' read -r -a list <<<"$(deps_prefixes "$1")"
  for prefix in "${list[@]}"; do resolved+=("$(realpath -m "$prefix")"); done
  (IFS=';'; echo "${resolved[*]}")
}

"$VELAMEN_ROOT/scripts/setup-system.sh"
for arch in "${arches[@]}"; do
  "$VELAMEN_ROOT/scripts/setup-deps.sh" "$arch"
  dir=$VELAMEN_BUILD/$arch
  take_lock "$(build_lock "$arch")" exclusive "$dir"
  prefixes=$(canonical_prefixes "$arch")
  configured=$(sed -n 's/^VELAMEN_DEPS_PREFIX:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  if [ ! -f "$dir/build.ninja" ] || [ "$prefixes" != "$configured" ]; then
    fresh=()
    if [ -f "$dir/CMakeCache.txt" ]; then
      log "the $arch dependencies changed: configuring $dir afresh"
      fresh=(--fresh)
    fi
    mkdir -p "$dir"
    if ! cmake "${fresh[@]}" -S "$VELAMEN_ROOT" -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$VELAMEN_ROOT/cmake/toolchain-$arch.cmake" \
        -DVELAMEN_DEPS_PREFIX="$prefixes" >"$dir/configure.log" 2>&1; then
      tail -n 30 "$dir/configure.log" >&2
      die "configuring the $arch build failed (full log: $dir/configure.log)"
    fi
  fi
  log "building $arch"
  cmake --build "$dir" -j "$(nproc)" || die "the $arch build failed"
  release_lock "$(build_lock "$arch")"
done
