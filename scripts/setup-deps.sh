#!/usr/bin/env bash
# Cross-builds the third-party libraries for one target (i686 or x86_64) from
# Debian's source packages. Each library goes into its own prefix named after
# its source version: when Debian offers a new version, its source is fetched
# and built beside the old prefix, and build.sh configures against it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
refuse_sudo

arch=${1:?usage: setup-deps.sh i686|x86_64}
triplet=$arch-w64-mingw32
toolchain=$VELAMEN_ROOT/cmake/toolchain-$arch.cmake
src_root=$VELAMEN_CACHE/src
mkdir -p "$src_root" "$VELAMEN_CACHE/deps/$arch"
# The real path: the prefixes file names the same folders whichever path led here.
deps_root=$(cd "$VELAMEN_CACHE/deps/$arch" && pwd -P)
jobs=$(nproc)
# One run at a time fetches sources and builds into the prefixes.
take_lock "$VELAMEN_CACHE/deps/setup.lock" exclusive "the dependency builds"

# The source version in a .dsc name (package_version.dsc).
dsc_version() { basename "$1" .dsc | cut -d_ -f2; }

# The version apt would fetch now; empty when it cannot tell (no deb-src
# entries, no package lists). Asking apt takes seconds, and its answer only
# changes with the package lists: it is kept beside the source with the
# lists' time.
available_version() {
  local pkg=$1 offered=$src_root/$1.offered lists stamp version="" dsc
  lists=$(stat -c %Y /var/lib/apt/lists/*_Sources* 2>/dev/null | sort -n | tail -n 1)
  if [ -n "$lists" ] && [ -f "$offered" ] && read -r stamp version < "$offered" && [ "$stamp" = "$lists" ]; then
    echo "$version"
    return
  fi
  dsc=$(apt-get source --print-uris -qq "$pkg" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [ -z "$dsc" ] || version=$(dsc_version "$dsc")
  [ -z "$lists" ] || [ -z "$version" ] || echo "$lists $version" > "$offered"
  echo "$version"
}

# Fetches a Debian source package when it is not cached or apt offers another
# version; sets dir (the unpacked source) and ver (its version).
fetch_source() {
  local pkg=$1 dsc cached="" wanted
  dsc=$(ls "$src_root/$pkg"/*.dsc 2>/dev/null | head -n 1 || true)
  [ -z "$dsc" ] || cached=$(dsc_version "$dsc")
  wanted=$(available_version "$pkg")
  if [ -z "$wanted" ] && [ -z "$cached" ]; then
    die "dependency $pkg: apt offers no source package (are deb-src entries enabled? scripts/setup-system.sh adds them)"
  fi
  if [ -n "$wanted" ] && [ "$wanted" != "$cached" ]; then
    log "fetching the source of $pkg $wanted${cached:+ (had $cached)}"
    rm -rf "$src_root/$pkg.tmp" && mkdir -p "$src_root/$pkg.tmp"
    if (cd "$src_root/$pkg.tmp" && apt-get source -qq "$pkg" >/dev/null 2>&1); then
      rm -rf "$src_root/$pkg"
      mv "$src_root/$pkg.tmp" "$src_root/$pkg"
      dsc=$(ls "$src_root/$pkg"/*.dsc | head -n 1)
    else
      rm -rf "$src_root/$pkg.tmp"
      [ -n "$cached" ] || die "dependency $pkg: 'apt-get source $pkg' failed"
      log "could not fetch $pkg $wanted ('apt-get source $pkg' failed): building the cached $cached"
    fi
  fi
  dir=$(find "$src_root/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  ver=$(dsc_version "$dsc")
}

# Runs a build step for one dependency; on failure names it and stops.
build_dep() {
  local name=$1 prefix=$2; shift 2
  [ -f "$prefix/.built" ] && return 0
  log "building $name for $arch"
  rm -rf "$prefix" "$prefix.build"
  mkdir -p "$prefix.build"
  if ! ( "$@" ) >"$prefix.build.log" 2>&1; then
    tail -n 30 "$prefix.build.log" >&2
    die "dependency $name failed to build for $arch (full log: $prefix.build.log)"
  fi
  rm -rf "$prefix.build" "$prefix.build.log"
  touch "$prefix/.built"
}

cmake_dep() {
  local src=$1 prefix=$2; shift 2
  cmake -S "$src" -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" &&
  cmake --build "$prefix.build" -j "$jobs" &&
  cmake --install "$prefix.build"
}

minizip_dep() {
  local src=$1 prefix=$2 f
  mkdir -p "$prefix/lib" "$prefix/include/minizip"
  for f in ioapi unzip zip iowin32; do
    $triplet-gcc-posix -O2 -DNOCRYPT -c "$src/$f.c" -o "$prefix.build/$f.o" || return 1
  done
  $triplet-ar rcs "$prefix/lib/libminizip.a" "$prefix.build"/*.o &&
  cp "$src"/{ioapi,unzip,zip,iowin32}.h "$prefix/include/minizip/"
}

prefixes=()

fetch_source libjsoncpp
p=$deps_root/jsoncpp-$ver; prefixes+=("$p")
build_dep jsoncpp "$p" cmake_dep "$dir" "$p" -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF \
  -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF -DJSONCPP_WITH_EXAMPLE=OFF \
  -DJSONCPP_WITH_PKGCONFIG_SUPPORT=OFF

fetch_source minizip
p=$deps_root/minizip-$ver; prefixes+=("$p")
build_dep minizip "$p" minizip_dep "$dir" "$p"

fetch_source curl
p=$deps_root/curl-$ver; prefixes+=("$p")
build_dep curl "$p" cmake_dep "$dir" "$p" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
  -DBUILD_LIBCURL_DOCS=OFF -DHTTP_ONLY=ON -DCURL_ENABLE_SSL=OFF -DCURL_USE_SCHANNEL=OFF \
  -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
  -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF \
  -DCURL_USE_GSSAPI=OFF -DCURL_DISABLE_LDAP=ON -DENABLE_UNIX_SOCKETS=OFF \
  -DCURL_CA_PATH=none -DCURL_CA_BUNDLE=none

gtest_ver=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null) ||
  die "dependency googletest: the googletest package is not installed"
p=$deps_root/googletest-$gtest_ver; prefixes+=("$p")
build_dep googletest "$p" cmake_dep /usr/src/googletest "$p" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

(IFS=';'; echo "${prefixes[*]}") > "$deps_root/prefixes.tmp"
mv "$deps_root/prefixes.tmp" "$deps_root/prefixes"
