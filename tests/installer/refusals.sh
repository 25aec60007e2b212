#!/usr/bin/env bash
# What the installer refuses, each time with a failing exit code and nothing
# of the suite left behind: a damaged installer file, a target folder that
# cannot be made or is read-only, a copy that fails halfway (what was copied
# is taken back), and a second installer while one runs.
source "$(dirname "$0")/installer-lib.sh" "$@"
scratch=$(mktemp -d)
readonly_folder=$scratch/read-only
cleanup() {
  chattr -i "$readonly_folder" 2>/dev/null
  chmod -R u+w "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# nothing_registered: no key and no shortcut of the installer's.
nothing_registered() {
  for view in 32 64; do
    ! key_exists "$app_paths_key" "$view" || fail "$1: App Paths was written"
    ! key_exists "$uninstall_key" "$view" || fail "$1: an Add/Remove Programs entry was written"
  done
  [ ! -e "$shortcut" ] || fail "$1: a shortcut was made"
}

# refused <what> <expected exit code|nonzero> <setup arguments...>
refused() {
  local what=$1 expected=$2 code
  shift 2
  wine "$@" </dev/null >/dev/null 2>&1
  code=$?
  if [ "$expected" = nonzero ]; then
    [ "$code" -ne 0 ] || fail "$what: the installer reported success"
  else
    [ "$code" -eq "$expected" ] || fail "$what: exit code $code, expected $expected"
  fi
  nothing_registered "$what"
}

# A damaged download: one byte changed in the middle of the packed image.
damaged=$scratch/damaged.exe
cp "$setup" "$damaged"
size=$(stat -c %s "$damaged")
byte=$(od -An -tu1 -j $((size / 2)) -N1 "$damaged" | tr -d ' ')
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of="$damaged" bs=1 seek=$((size / 2)) conv=notrunc status=none
refused "a damaged installer" nonzero "$damaged" /S
[ ! -e "$install_dir" ] || fail "a damaged installer put files down"

# Folders that take no files: one that cannot be made, one that is read-only
# (root is refused by the immutable flag, anyone else by the permissions).
refused "a folder that cannot be made" 3 "$setup" /S '/D=Z:\proc\QorSafe'
mkdir "$readonly_folder"
chmod a-w "$readonly_folder"
[ "$(id -u)" -ne 0 ] || chattr +i "$readonly_folder" || fail "cannot make a read-only folder as root"
refused "a read-only folder" 3 "$setup" /S "/D=$(winepath -w "$readonly_folder")"
[ -z "$(ls -A "$readonly_folder")" ] || fail "files were put into the read-only folder"

# A copy that fails halfway: a folder stands where the program is written,
# after CrashReport.dll. Everything copied before goes again, and what was
# there before is as it was, a file the copy had replaced included.
target=$scratch/target
mkdir -p "$target/sentinel/Zeradoredavezi.exe.new"
echo mine > "$target/mine.txt"
echo mine > "$target/CrashReport.dll"
refused "a copy failing halfway" 4 "$setup" /S "/D=$(winepath -w "$target")"
left=$(cd "$target" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./CrashReport.dll ./mine.txt ./sentinel ./sentinel/Zeradoredavezi.exe.new " ] ||
  fail "the failed copy was not taken back: $left"
[ "$(cat "$target/CrashReport.dll")" = mine ] || fail "the failed copy did not put back the file it replaced"

# One installer at a time: a second one is refused while the first shows.
wine "$setup" </dev/null >/dev/null 2>&1 &
probe page Velamen - 60 >/dev/null || fail "the first installer showed no page"
refused "a second installer" 5 "$setup" /S
[ ! -e "$install_dir" ] || fail "the second installer put files down"
echo "every refusal left nothing behind"
