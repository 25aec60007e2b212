#!/usr/bin/env bash
# run-filetrace-bench.sh [i686|x86_64 ...]: the file-trace scan of a generated
# browser-cache tree (200,000 files in 2,000 folders) against a bare
# FindFirstFileExW(FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH) walk of the same
# tree in the same run, under Wine. Builds first.
#
# The tree mixes what a cache holds: per folder of 100 files, 30 pictures,
# 5 videos by extension, 2 videos known only by their first bytes, and 63
# other files (scripts, style sheets, pages, names without an extension),
# 64 bytes or so each. Speed = bare-walk seconds / scan seconds (1.0 = as
# fast as the bare walk); the goal is 0.9 or more. The same ratio of this
# process's CPU time stays steady when others load the machine.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=("${VELAMEN_ARCHES[@]}")
"$VELAMEN_ROOT/scripts/build.sh" "${arches[@]}" >/dev/null

work=$(mktemp -d)
cleanup() { rm -rf "$work"; stop_wine_and_display; }
trap cleanup EXIT
ensure_wine_prefix
start_wineserver

log "generating the cache tree"
# One folder written by hand, then copied: two thousand copies take seconds
# where two hundred thousand shell writes take minutes.
template=$work/template
tree=$work/cache
mkdir -p "$template" "$tree/Content.IE5" "$work/empty"
text='cached text of a web page, sixty-four bytes or so, for the bench'
# The FLV header's zero bytes cannot live in a shell variable.
flv() { printf 'FLV\001\005\000\000\000\011'; }
others=(js css htm "")
for ((i = 0; i < 100; i++)); do
  if ((i < 30)); then
    case $((i % 3)) in 0) ext=.jpg ;; 1) ext=.png ;; *) ext=.gif ;; esac
    printf '%s' "$text" > "$template/img$i$ext"
  elif ((i < 35)); then
    if ((i % 2)); then ext=.mp4; else ext=.flv; fi
    flv > "$template/clip$i$ext"
  elif ((i < 37)); then
    { flv; printf '%s' "$text"; } > "$template/stream$i.bin"
  else
    ext=${others[$((i % 4))]}
    printf '%s' "$text" > "$template/item$i[1]${ext:+.$ext}"
  fi
done
for ((d = 0; d < 2000; d++)); do
  cp -r "$template" "$tree/Content.IE5/$(printf 'F%07d' "$d")"
done

value() { awk -v k="$2" '$1 == k { print $2 }' "$1" | tr -d '\r'; }
speed() { awk -v bare="$1" -v scan="$2" 'BEGIN { printf "%.2f", bare / scan }'; }

status=0
for arch in "${arches[@]}"; do
  out=$work/out-$arch.txt
  wine "$VELAMEN_BUILD/$arch/bench/filetrace_bench.exe" "$(winepath -w "$tree")" "$(winepath -w "$work/empty")" 9 \
    > "$out" </dev/null
  bare=$(value "$out" bare-walk)
  bareCpu=$(value "$out" bare-walk-cpu)
  echo "== $arch: $(value "$out" entries) entries; bare walk $bare s, $bareCpu s of CPU (best of all rounds)"
  # Best of 9 rounds, of 3 for the scans that read file heads.
  printf '%-10s %8s %8s %8s %8s %10s\n' scan seconds cpu rows speed cpu-speed
  for scan in pictures videos temporary; do
    seconds=$(value "$out" "$scan")
    cpu=$(value "$out" "$scan-cpu")
    printf '%-10s %8s %8s %8s %8s %10s\n' "$scan" "$seconds" "$cpu" "$(value "$out" "$scan-rows")" \
      "$(speed "$bare" "$seconds")" "$(speed "$bareCpu" "$cpu")"
  done
  echo "peak working set: $(value "$out" peak-working-set-mib) MiB"
  # The mix fixes what each scan must find.
  for expected in pictures-rows:60000 videos-rows:14000 temporary-rows:128001; do
    got=$(value "$out" "${expected%%:*}")
    [ "$got" = "${expected#*:}" ] || { echo "$arch: ${expected%%:*} $got, expected ${expected#*:}" >&2; status=1; }
  done
done
exit $status
