#!/usr/bin/env bash
# run-common-bench.sh [i686|x86_64 ...]: Base64 encode/decode, MD5 and
# SHA-256 throughput of the common library under Wine against the machine's
# own `base64`, `md5sum` and `sha256sum` on the same 64 MiB of random data.
# Builds first. Throughput is MiB of raw data per second, best of 5 runs;
# the native tools also read their input from the page cache, ours from
# memory.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$VELAMEN_ROOT/scripts/wine-env.sh"

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=("${VELAMEN_ARCHES[@]}")
"$VELAMEN_ROOT/scripts/build.sh" "${arches[@]}" >/dev/null

work=$(mktemp -d)
cleanup() { rm -rf "$work"; session_stop; }
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
session_start

data=$work/data.bin
head -c $((64 * 1024 * 1024)) /dev/urandom > "$data"
base64 "$data" > "$work/native.b64"

# Best wall time in seconds of 5 runs of a command, output discarded.
best_seconds() {
  local best="" run start end t
  for run in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}
mibs() { awk -v s="$1" 'BEGIN { printf "%.1f", 64 / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# One value of the benchmark's output: value <file> <name>.
value() { awk -v k="$2" '$1 == k { print $2 }' "$1" | tr -d '\r'; }

native_md5_text=$(md5sum "$data" | cut -d' ' -f1)
native_sha256_text=$(sha256sum "$data" | cut -d' ' -f1)

status=0
for arch in "${arches[@]}"; do
  # The machine is shared: time the native tools right beside each run of ours.
  native_encode=$(mibs "$(best_seconds base64 "$data")")
  native_decode=$(mibs "$(best_seconds base64 -d "$work/native.b64")")
  native_md5=$(mibs "$(best_seconds md5sum "$data")")
  native_sha256=$(mibs "$(best_seconds sha256sum "$data")")
  exe=$VELAMEN_BUILD/$arch/bench/common_bench.exe
  out=$work/ours-$arch.txt
  wine "$exe" "$(winepath -w "$data")" "$(winepath -w "$work/ours-$arch.b64")" > "$out" </dev/null

  # Same data, same answers: the digest and the text without line breaks.
  if [ "$(value "$out" md5-text)" != "$native_md5_text" ]; then
    echo "$arch: MD5 differs from md5sum" >&2; status=1
  fi
  if [ "$(value "$out" sha256-text)" != "$native_sha256_text" ]; then
    echo "$arch: SHA-256 differs from sha256sum" >&2; status=1
  fi
  if ! cmp -s <(tr -d '\r\n' < "$work/ours-$arch.b64") <(tr -d '\n' < "$work/native.b64"); then
    echo "$arch: Base64 text differs from base64" >&2; status=1
  fi

  echo "== $arch (MiB/s; ratio = ours / native)"
  printf '%-15s %10s %10s %8s\n' operation ours native ratio
  for op in base64-encode:$native_encode base64-decode:$native_decode md5:$native_md5 sha256:$native_sha256; do
    name=${op%%:*} native=${op#*:} ours=$(value "$out" "$name")
    printf '%-15s %10s %10s %8s\n' "$name" "$ours" "$native" "$(ratio "$ours" "$native")"
  done
done
exit $status
