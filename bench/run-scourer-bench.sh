#!/usr/bin/env bash
# run-scourer-bench.sh [i686|x86_64] [files]: the trace engine's scan and
# clean of a generated browser profile set (100,000 cache files by default)
# against the Debian cleaner "bleachbit" previewing and cleaning the same
# tree natively, in the same run. The engine runs under Wine, whose file
# work costs about 24x native (see the bare-walk line), so both ratios are
# printed as they are.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

arch=${1:-i686}
files=${2:-100000}
"$VELAMEN_ROOT/scripts/build.sh" "$arch"
command -v bleachbit >/dev/null || { apt-get install -y bleachbit >/dev/null || die "cannot install bleachbit"; }

trap 'stop_wine_and_display; rm -rf "$native" "$home"' EXIT
ensure_wine_prefix
start_wineserver

native=$(mktemp -d /tmp/velamen-bench-native.XXXXXX)
home=$(mktemp -d /tmp/velamen-bench-home.XXXXXX)
windows_tree="$WINEPREFIX/drive_c/users/$(whoami)/Temp/velamen-scourer-bench"
rm -rf "$windows_tree"

log "generating two trees of $files cache files"
python3 "$VELAMEN_ROOT/bench/make-profile-tree.py" "$windows_tree" "$files" > "$native.listed"
python3 "$VELAMEN_ROOT/bench/make-profile-tree.py" "$native" "$files" > /dev/null
# Both sides start with the trees written out, not with the kernel still
# flushing 200,000 new files under one of them.
sync

# The comparison cleaner reads personal definitions from its config folder.
mkdir -p "$home/.config/bleachbit/cleaners"
sed "s|@ROOT@|$native|g" "$VELAMEN_ROOT/bench/scourer-bench-cleaner.xml" > "$home/.config/bleachbit/cleaners/velamen_bench.xml"
run_bleachbit() { HOME=$home XDG_CONFIG_HOME=$home/.config bleachbit "$@" velamen_bench.browsers; }
seconds() { local start end; start=$(date +%s.%N); "$@" > "$home/out.txt" 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

log "bleachbit preview and clean (native)"
preview=$(seconds run_bleachbit --preview)
previewed=$(grep -c "^Delete" "$home/out.txt" || true)
clean=$(seconds run_bleachbit --clean)
left_native=$(find "$native" -type f | wc -l)
sync

log "engine scan and clean (Wine, $arch)"
rules=$(winepath -w "$VELAMEN_BUILD/$arch/image/Sweeper/ScourerRules.ini")
tree=$(winepath -w "$windows_tree")
wine_start "$VELAMEN_BUILD/$arch/bench/scourer_bench.exe" "$tree" "$rules" | tee "$home/engine.txt"
read -r _ engine_scan engine_clean engine_found engine_deleted < <(grep '^ENGINE' "$home/engine.txt")
rm -rf "$windows_tree"

echo "bleachbit preview: $previewed files in ${preview} s; clean in ${clean} s; $left_native files left (the kept user data)"
echo "expected traces: $(wc -l < "$native.listed"); engine found $engine_found, deleted $engine_deleted"
printf 'scan ratio (engine under Wine / bleachbit preview native): %.2f\n' "$(echo "$engine_scan / $preview" | bc -l)"
printf 'clean ratio (engine under Wine / bleachbit clean native): %.2f\n' "$(echo "$engine_clean / $clean" | bc -l)"
rm -f "$native.listed"
