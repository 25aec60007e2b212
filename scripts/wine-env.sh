# Sourced after common.sh: the project's own Wine prefix and a display for it.

# A Chinese-capable face for every font name the skin asks for; without it
# CJK text draws as boxes.
write_font_replacements() {
  local face="WenQuanYi Micro Hei" name
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for name in SimSun 宋体 NSimSun 新宋体 SimHei 黑体 "Microsoft YaHei" 微软雅黑 "Microsoft YaHei UI" "Segoe UI" Tahoma; do
      printf '"%s"="%s"\r\n' "$name" "$face"
    done
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$1"
}

# Creates the prefix once (about 20 s); later runs find it ready.
ensure_wine_prefix() {
  [ -f "$WINEPREFIX/.velamen-ready" ] && return 0
  log "creating the Wine prefix in $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  WINEARCH=win64 wineboot -i >/dev/null 2>&1 || die "wineboot could not create $WINEPREFIX"
  # Windows 10 is what the program is built and tested for.
  wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1 ||
    die "could not set the Wine prefix to Windows 10"
  local reg="$WINEPREFIX/velamen-fonts.reg"
  write_font_replacements "$reg"
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1 ||
    die "could not import the font replacements into the Wine prefix"
  wineserver -w
  touch "$WINEPREFIX/.velamen-ready"
}

VELAMEN_XVFB_PID=""

# Starts Xvfb on a free display when none is set or the one set does not
# answer, so that windows can exist.
ensure_display() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && return 0
  local n
  for n in $(seq 90 150); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  VELAMEN_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$VELAMEN_XVFB_PID" 2>/dev/null || die "Xvfb could not start on :$n"
    sleep 0.1
  done
  export DISPLAY=":$n"
}

# Keeps one wineserver alive across the many short test processes, and starts
# Wine's own services now with their output discarded: started later by a
# test, they would inherit its output pipe and hold the reader open.
start_wineserver() {
  wineserver -p >/dev/null 2>&1 || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

stop_wine_and_display() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$VELAMEN_XVFB_PID" ]; then
    kill "$VELAMEN_XVFB_PID" 2>/dev/null || true
    wait "$VELAMEN_XVFB_PID" 2>/dev/null || true
    VELAMEN_XVFB_PID=""
  fi
}
