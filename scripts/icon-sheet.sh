#!/usr/bin/env bash
# icon-sheet.sh [images-dir] [output.png]: a contact sheet of the skin's icons
# as the build rendered them, at 1x and 2x, on white and on the tab strip's
# grey-green, for checking the set by eye. Defaults to the i686 build's theme.
set -euo pipefail
source "$(dirname "$0")/common.sh"

images=${1:-$VELAMEN_BUILD/i686/image/Config/newui/themes/default/images}
out=${2:-$VELAMEN_BUILD/icon-sheet.png}
[ -d "$images" ] || die "no rendered icons in $images (build the skin first)"
command -v montage >/dev/null || die "montage (imagemagick) is missing"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each image sits centred in a fixed cell under its key, so icons of one size
# line up and can be compared; frame strips wider than a cell get a row of
# wide cells of their own.
panel() { # panel <pngs-dir> <background> <caption> <scale> <output>
  local dir=$1 bg=$2 caption=$3 scale=$4 cell=$((140 * $4)) wide=$((300 * $4))
  rm -rf "$work/cells" && mkdir -p "$work/cells/narrow" "$work/cells/wide"
  local png key width kind size
  for png in "$dir"/*.png; do
    key=$(basename "$png" .png)
    width=$(identify -format '%w' "$png")
    if [ "$width" -le "$cell" ]; then kind=narrow size=${cell}x$((88 * scale))
    else kind=wide size=${wide}x$((88 * scale)); fi
    convert "$png" -background "$bg" -gravity center -extent "$size" \
      -gravity south -splice 0x$((14 * scale)) -font DejaVu-Sans -pointsize $((9 * scale)) -fill '#333333' \
      -annotate +0+1 "${key#ID?_}" "$work/cells/$kind/$key.png"
  done
  montage "$work/cells/narrow"/*.png -background "$bg" -geometry +4+4 -tile 8x "$work/narrow.png"
  montage "$work/cells/wide"/*.png -background "$bg" -geometry +4+4 -tile 3x "$work/wide.png"
  convert "$work/narrow.png" "$work/wide.png" -background "$bg" -append \
    -gravity north -splice 0x24 -font DejaVu-Sans -pointsize 14 -fill '#333333' \
    -annotate +0+4 "$caption" "$5"
}

strip_colour='#EEF3F0'
panel "$images" white "1x on white" 1 "$work/1.png"
panel "$images" "$strip_colour" "1x on the tab strip" 1 "$work/2.png"
panel "$images/2x" white "2x on white" 2 "$work/3.png"
panel "$images/2x" "$strip_colour" "2x on the tab strip" 2 "$work/4.png"
convert "$work/1.png" "$work/2.png" -append "$work/small.png"
convert "$work/3.png" "$work/4.png" -append "$work/large.png"
convert "$work/small.png" "$work/large.png" -background white -gravity north +append "$out"
log "contact sheet: $out"
