#!/usr/bin/env bash
# check-icons.sh <icons-dir>: the manifest icons.csv and the SVG sources agree:
# every key has its SVG, every SVG has its key, each SVG's canvas is the
# frame size times the frame count, and the frame order and slice margins fit.
set -uo pipefail
dir=$1
manifest=$dir/icons.csv
failures=0
fail() { echo "icons: $*" >&2; failures=$((failures + 1)); }

[ -f "$manifest" ] || { echo "icons: no manifest $manifest" >&2; exit 1; }
header=$(head -n 1 "$manifest")
[ "$header" = "key,width,height,frames,frame_order,slice_margins,purpose" ] ||
  fail "unexpected manifest header: $header"

declare -A listed
while IFS=, read -r key width height frames order margins purpose; do
  [ -n "${listed[$key]:-}" ] && fail "$key is listed twice"
  listed[$key]=1
  [[ $key =~ ^ID[IR]_[A-Z0-9_]+$ ]] || fail "bad key '$key'"
  [[ $width =~ ^[1-9][0-9]*$ && $height =~ ^[1-9][0-9]*$ && $frames =~ ^[1-9][0-9]*$ ]] ||
    { fail "$key: width, height and frames must be positive numbers"; continue; }
  [ -n "$purpose" ] || fail "$key has no purpose"
  IFS='|' read -r -a names <<<"$order"
  if [ "$frames" -eq 1 ]; then
    [ "$order" = single ] || fail "$key: a single frame is ordered 'single', not '$order'"
  elif [ "${#names[@]}" -ne "$frames" ]; then
    fail "$key: $frames frames but ${#names[@]} names in '$order'"
  fi
  if [ -n "$margins" ]; then
    read -r left top right bottom extra <<<"$margins"
    if [[ -n $extra || ! "$left $top $right $bottom" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]]; then
      fail "$key: slice margins '$margins' are not 'left top right bottom'"
    elif ((left + right >= width || top + bottom > height)); then
      fail "$key: slice margins '$margins' leave no middle in $width x $height"
    fi
  fi
  svg=$dir/$key.svg
  if [ ! -f "$svg" ]; then
    fail "$key is listed but $key.svg is missing"
    continue
  fi
  canvas=$(grep -o -m 1 '<svg [^>]*>' "$svg")
  svgWidth=$(sed -n 's/.* width="\([0-9]*\)".*/\1/p' <<<"$canvas")
  svgHeight=$(sed -n 's/.* height="\([0-9]*\)".*/\1/p' <<<"$canvas")
  [ "$svgWidth" = $((width * frames)) ] && [ "$svgHeight" = "$height" ] ||
    fail "$key.svg is ${svgWidth}x$svgHeight, the manifest says $frames x ${width}x$height"
done < <(tail -n +2 "$manifest")

for svg in "$dir"/*.svg; do
  key=$(basename "$svg" .svg)
  [ -n "${listed[$key]:-}" ] || fail "$key.svg is not in the manifest"
done

[ "$failures" -eq 0 ] || { echo "icons: $failures problem(s)" >&2; exit 1; }
echo "icons: ${#listed[@]} keys, manifest and sources agree"
