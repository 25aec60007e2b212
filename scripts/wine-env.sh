# Sourced after common.sh: the project's prepared Wine prefix, and sessions.
#
# A session is what one run of the program, one desktop test or one test run
# owns alone: a copy of the prepared prefix with its own wineserver (window
# classes, named objects, broadcasts and the registry are per wineserver) and
# its own Xvfb display (focus and the pointer are per display). Nothing ever
# runs in the prepared prefix itself once it is made.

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

prefix_lock() { echo "$VELAMEN_CACHE/locks/prefix-$(printf '%s' "$VELAMEN_PREFIX" | md5sum | cut -c1-16).lock"; }

# Wine updates a prefix made by another Wine version in place on first use,
# and copies share the prefix's files: it is only used with the Wine that made it.
prefix_is_ready() { [ "$(cat "$VELAMEN_PREFIX/.velamen-ready" 2>/dev/null)" = "$(wine --version)" ]; }

# Makes the prefix (about 20 s) in a fresh folder and renames it into place:
# a folder these scripts did not make is never deleted. Call with the prefix
# lock held alone.
prepare_prefix() {
  local parent tmp old
  if [ -e "$VELAMEN_PREFIX" ] && [ ! -f "$VELAMEN_PREFIX/.velamen-ready" ]; then
    die "$VELAMEN_PREFIX exists but was not made by these scripts, so it is left alone: remove it yourself, or set VELAMEN_WINEPREFIX to a path that does not exist yet"
  fi
  parent=$(dirname "$VELAMEN_PREFIX")
  mkdir -p "$parent"
  # Left by an interrupted preparation; only ever made under this lock.
  rm -rf "$parent"/.velamen-prefix-new.* "$parent"/.velamen-prefix-old.*
  tmp=$(mktemp -d "$parent/.velamen-prefix-new.XXXXXX")
  log "preparing the Wine prefix in $VELAMEN_PREFIX (once per Wine version, about 20 s)"
  if ! (
    export WINEPREFIX=$tmp
    WINEARCH=win64 wineboot -i >/dev/null 2>&1 || exit 1
    # Windows 10 is what the program is built and tested for.
    wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1 || exit 1
    write_font_replacements "$tmp/velamen-fonts.reg"
    wine regedit /S "$(winepath -w "$tmp/velamen-fonts.reg" 2>/dev/null)" >/dev/null 2>&1 || exit 1
    wineserver -w
  ); then
    WINEPREFIX=$tmp wineserver -k >/dev/null 2>&1
    rm -rf "$tmp"
    die "Wine could not prepare a prefix (wineboot, the Windows version or the font replacements failed)"
  fi
  # The user's folders (Documents, Desktop...) link to the real home: made
  # plain folders, what a program writes there stays in its session.
  find "$tmp/drive_c/users" -type l -exec sh -c 'rm "$1" && mkdir "$1"' _ {} \;
  wine --version > "$tmp/.velamen-ready"
  if [ -e "$VELAMEN_PREFIX" ]; then
    old=$(mktemp -d "$parent/.velamen-prefix-old.XXXXXX")
    mv "$VELAMEN_PREFIX" "$old/" && rm -rf "$old"
  fi
  mv -T "$tmp" "$VELAMEN_PREFIX"
}

# Copies the prepared prefix to $1 in a fraction of a second: Wine and the
# programs rewrite only small files in place (the registry, win.ini...), and
# those get copies of their own; the libraries and programs (1.3 GB) are
# hard-linked, as nothing writes to them once the prefix is made. The copy
# never updates itself, which would rewrite them.
clone_prefix() {
  local to=$1
  cp -al "$VELAMEN_PREFIX" "$to" || return 1
  (cd "$VELAMEN_PREFIX" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' -o -iname '*.drv' \
    -o -iname '*.sys' -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' \
    -o -iname '*.ds' -o -iname '*.com' -o -iname '*.ax' -o -iname '*.mod' -o -iname '*.msstyles' \) -print0 |
    xargs -0 -r cp -p --parents --remove-destination -t "$to") || return 1
  echo disable > "$to/.update-timestamp"
}

# "pid start-time" of a process, which tells it from a later one of the same pid.
# (The name in /proc/<pid>/stat may hold spaces; the start time is the 20th
# field after it.)
process_stamp() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null)
  stat=${stat##*) }
  echo "$1 $(cut -d' ' -f20 <<<"$stat")"
}
# Writes a process's stamp at once (renamed into place), so that a reaper
# never reads half of it.
write_stamp() { process_stamp "$1" > "$2.new" && mv "$2.new" "$2"; }
# Whether the process a stamp file names still runs.
stamp_alive() {
  local pid start
  [ -f "$1" ] && read -r pid start < "$1" || return 1
  [ -n "$start" ] && [ "$(process_stamp "$pid")" = "$pid $start" ]
}

# The folder of a prefix's wineserver socket, which outlives the server: named
# after the prefix's device and inode, below the folder Debian's Wine names in
# the prefix (or Wine's own default).
server_folder() {
  local prefix=$1 parent=/tmp/.wine-$(id -u)
  [ -f "$prefix/wineserver" ] && parent=${TMPDIR:-/tmp}/$(cat "$prefix/wineserver")
  printf '%s/server-%x-%x\n' "$parent" $(stat -c '%d %i' "$prefix")
}

# Ends what a session started and removes its folders.
end_session() {
  local dir=$1 pid _
  if [ -d "$dir/prefix" ]; then
    # Fails when the server is gone already: a stale session's usually is.
    WINEPREFIX=$dir/prefix wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$dir/prefix wineserver -w >/dev/null 2>&1 || true
    rm -rf "$(server_folder "$dir/prefix")"
  fi
  if stamp_alive "$dir/xvfb"; then
    read -r pid _ < "$dir/xvfb"
    kill "$pid" 2>/dev/null || true
    # Our own child is waited for; a stale session's is not ours to wait for.
    wait "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  fi
  rm -rf "$dir"
}

# Sessions whose owner died without ending them (killed, or the machine
# stopped); one whose owner has not written its stamp yet is young and kept.
reap_stale_sessions() {
  local dir
  for dir in "$VELAMEN_CACHE"/sessions/*/; do
    dir=${dir%/}
    [ -d "$dir" ] || continue
    if [ -f "$dir/owner" ]; then
      stamp_alive "$dir/owner" && continue
    elif [ -z "$(find "$dir" -maxdepth 0 -mmin +60)" ]; then
      continue
    fi
    end_session "$dir"
  done
}

# Starts Xvfb on a display it picks itself (-displayfd: no two servers can
# pick the same one) and waits until it accepts clients.
start_session_display() {
  local fifo=$VELAMEN_SESSION/displayfd number pid
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pid=$!
  write_stamp "$pid" "$VELAMEN_SESSION/xvfb"
  read -r -t 30 number < "$fifo" || return 1
  export DISPLAY=:$number
}

# session_start [--caller-display]: makes a session for this shell and
# exports it (VELAMEN_SESSION, WINEPREFIX, DISPLAY); session_stop ends it.
# --caller-display keeps the caller's display when it answers.
session_start() {
  local lock
  lock=$(prefix_lock)
  take_lock "$lock" shared "the Wine prefix"
  if ! prefix_is_ready; then
    take_lock "$lock" exclusive "the Wine prefix"
    prefix_is_ready || prepare_prefix
    take_lock "$lock" shared "the Wine prefix"
  fi
  reap_stale_sessions
  mkdir -p "$VELAMEN_CACHE/sessions"
  VELAMEN_SESSION=$(mktemp -d "$VELAMEN_CACHE/sessions/XXXXXX")
  own_session=$VELAMEN_SESSION
  write_stamp $$ "$VELAMEN_SESSION/owner"
  export VELAMEN_SESSION
  clone_prefix "$VELAMEN_SESSION/prefix" || die "could not copy the Wine prefix into $VELAMEN_SESSION"
  release_lock "$lock"
  export WINEPREFIX=$VELAMEN_SESSION/prefix
  if [ "${1:-}" != --caller-display ] || [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    start_session_display || die "Xvfb did not start"
  fi
  # The wineserver stays until the session ends, so that every program of
  # the session starts warm; Wine's own services start now with their output
  # discarded: started by a test, they would inherit its output and hold the
  # reader (CTest, a script's $(...)) open until the session ends.
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
  start_desktop_keeper || die "the session's desktop keeper did not start"
}

# Wine closes a desktop, and its explorer.exe quits, one second after the
# last program on it has ended. A program that starts in that second may
# attach to the desktop that is going away and fail to create any window
# (message-only ones included), and every later start pays for a new
# explorer.exe. So a command interpreter reading a pipe that nobody writes
# to again stays on the desktop until the session ends. It is ready once it
# ran the first command it was sent: it attached to the desktop before that.
start_desktop_keeper() {
  local pipe=$VELAMEN_SESSION/keeper ready=$VELAMEN_SESSION/keeper-ready tries=0 fd status=0
  mkfifo "$pipe" || return 1
  # Held open here until the keeper has read its command: opening a pipe
  # for reading and writing never waits, and what was written is not lost
  # before the keeper has opened its own end.
  exec {fd}<>"$pipe"
  # Holding both ends itself, it never reads the end of its input.
  wine cmd /k <>"$pipe" >/dev/null 2>&1 &
  printf 'type nul > "Z:%s"\r\n' "${ready//\//\\}" >&"$fd"
  until [ -e "$ready" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then status=1; break; fi
    sleep 0.05
  done
  exec {fd}>&-
  return "$status"
}

# Only the session this shell made: one it inherited (a desktop test's
# runner inside a test run) belongs to another.
own_session=""
session_stop() {
  [ -n "$own_session" ] || return 0
  end_session "$own_session"
  own_session=""
}
