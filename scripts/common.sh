# Sourced by the other scripts: where things live and small shared helpers.
VELAMEN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELAMEN_CACHE=${VELAMEN_CACHE:-$VELAMEN_ROOT/.cache}
VELAMEN_BUILD=${VELAMEN_BUILD:-$VELAMEN_ROOT/build}
VELAMEN_ARCHES=(i686 x86_64)
export WINEPREFIX=${VELAMEN_WINEPREFIX:-$VELAMEN_CACHE/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

die() { echo "error: $*" >&2; exit 1; }
log() { echo "[velamen] $*"; }

# The dependency prefixes of one target, as a CMake list; written by setup-deps.sh.
deps_prefixes() { cat "$VELAMEN_CACHE/deps/$1/prefixes" 2>/dev/null; }
