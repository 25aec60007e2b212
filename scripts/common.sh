# Sourced by the other scripts: where things live and small shared helpers.
VELAMEN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELAMEN_CACHE=${VELAMEN_CACHE:-$VELAMEN_ROOT/.cache}
VELAMEN_BUILD=${VELAMEN_BUILD:-$VELAMEN_ROOT/build}
VELAMEN_ARCHES=(i686 x86_64)
# The prepared Wine prefix. Programs never run in it: each run and each
# desktop test gets a copy of its own (see wine-env.sh).
VELAMEN_PREFIX=${VELAMEN_WINEPREFIX:-$VELAMEN_CACHE/wineprefix}
# VELAMEN_WINEDEBUG gives Wine's own channels when a failure needs them
# (e.g. "-all,err+win,err+x11drv"); by default Wine says nothing.
export WINEDEBUG=${VELAMEN_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

# wine_loader <program>: the Wine loader to start a program with. `wine` is
# the 32-bit loader; handed a 64-bit program it starts start.exe, which
# starts the program again under the 64-bit loader through ShellExecuteEx:
# a process more per start, and one that now and then fails under load
# ("ShellExecuteEx failed: Internal error"). A 64-bit program (a PE whose
# machine is x86-64) goes to the 64-bit loader straight away, where there is
# one (a Wine whose `wine` runs both kinds has none).
wine_loader() {
  local offset machine loader
  if [ -f "$1" ] && offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null) && [ -n "$offset" ] &&
     machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null) && [ "${machine// /}" = 8664 ]; then
    for loader in "$(command -v wine64)" /usr/lib/wine/wine64; do
      [ -n "$loader" ] && [ -x "$loader" ] && { echo "$loader"; return; }
    done
  fi
  echo wine
}
# wine_start <program> [arguments...]: runs it under the loader it needs.
wine_start() { "$(wine_loader "$1")" "$@"; }

die() { echo "error: $*" >&2; exit 1; }
log() { echo "[velamen] $*"; }

# Everything but the system-package step writes build/, the cache and the
# Wine prefix, which must stay the user's own: under sudo they would become
# root's, and the next normal run would fail on them.
refuse_sudo() {
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    die "$(basename "$0") must not run under sudo: it would leave build/, $VELAMEN_CACHE and the Wine prefix owned by root. Run it as $SUDO_USER; it asks for sudo itself when system packages are missing."
  fi
}

# take_lock <file> <exclusive|shared> <what>: holds a lock on the file until
# this shell ends (or release_lock); says what it waits for when another run
# holds it.
declare -gA VELAMEN_LOCK_FDS=()
take_lock() {
  local file=$1 mode=$2 what=$3 fd flag=-x
  [ "$mode" = shared ] && flag=-s
  mkdir -p "$(dirname "$file")"
  fd=${VELAMEN_LOCK_FDS[$file]:-}
  if [ -z "$fd" ]; then
    exec {fd}>>"$file"
    VELAMEN_LOCK_FDS[$file]=$fd
  fi
  if ! flock -n "$flag" "$fd"; then
    log "waiting for another run to finish with $what"
    flock "$flag" "$fd"
  fi
}
release_lock() {
  local fd=${VELAMEN_LOCK_FDS[$1]:-}
  [ -n "$fd" ] || return 0
  exec {fd}>&-
  unset "VELAMEN_LOCK_FDS[$1]"
}

# The lock of one target's build folder: builds take it alone, runs of what
# was built share it.
build_lock() { echo "$VELAMEN_CACHE/locks/build-$(printf '%s' "$VELAMEN_BUILD/$1" | md5sum | cut -c1-16).lock"; }

# The dependency prefixes of one target, as a CMake list; written by setup-deps.sh.
deps_prefixes() { cat "$VELAMEN_CACHE/deps/$1/prefixes" 2>/dev/null; }
