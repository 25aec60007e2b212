# Sourced by the scripts that click with real input.
#
# settled_screenshot <file> [import options...]: a PNG of the screen once it
# stopped changing (the paint after a click done, a hover's fade over): two
# captures in a row alike. The pictures are for people; no verdict hangs on
# them, so a screen that never settles (a blinking caret) is kept as it was.
settled_screenshot() {
  local file=$1 work attempt
  shift
  work=$(mktemp -d)
  import -window root "$@" "ppm:$work/previous.ppm"
  for attempt in $(seq 1 40); do
    import -window root "$@" "ppm:$work/current.ppm"
    cmp -s "$work/previous.ppm" "$work/current.ppm" && break
    mv "$work/current.ppm" "$work/previous.ppm"
  done
  [ -f "$work/current.ppm" ] || mv "$work/previous.ppm" "$work/current.ppm"
  convert "$work/current.ppm" "$file"
  rm -rf "$work"
}
