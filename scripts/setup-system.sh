#!/usr/bin/env bash
# Installs what the build and the Wine test platform need machine-wide. Each
# step looks first and does nothing when its part is already there, so the
# script can run any time; it says what each step does. Only the steps that
# change the system run as root: through sudo when not started as root.
set -euo pipefail

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64
  wine wine64 wine32:i386 xvfb xauth x11-utils xdotool imagemagick
  fonts-wqy-microhei fonts-noto-cjk nsis
  libz-mingw-w64-dev googletest cmake ninja-build dpkg-dev librsvg2-bin python3
)

say() { echo "[setup] $*"; }
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: installing system packages needs root, and sudo is not installed: run 'su -c $0' once, then the other scripts as yourself" >&2
    exit 1
  fi
}

lists_stale=0

# wine32 is an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  say "adding the i386 architecture (for wine32)"
  as_root dpkg --add-architecture i386
  lists_stale=1
fi

# Debian's source packages feed the dependency builds: every deb entry gets a
# deb-src twin.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    say "adding deb-src entries beside the deb ones (/etc/apt/sources.list.d/velamen-deb-src.sources)"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      as_root tee /etc/apt/sources.list.d/velamen-deb-src.sources >/dev/null
  else
    say "adding deb-src entries beside the deb ones (/etc/apt/sources.list.d/velamen-deb-src.list)"
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      as_root tee /etc/apt/sources.list.d/velamen-deb-src.list >/dev/null
  fi
  lists_stale=1
fi

declare -A installed=()
while read -r status name arch; do
  [ "$status" = ii ] && installed[$name]=1 installed[$name:$arch]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Architecture}\n' "${packages[@]}" 2>/dev/null)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

# The package lists must know the new architecture, the source packages and
# whatever is missing.
if [ "$lists_stale" -eq 1 ] || [ ${#missing[@]} -gt 0 ] || ! compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null; then
  say "updating the package lists"
  as_root apt-get update
fi

if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]} (about a minute on a fresh machine)"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
