#!/usr/bin/env bash
# A rule file that the uninstall run cannot delete is deleted when Windows
# restarts. The restart (wineboot -r) runs on a clone of the project's Wine
# prefix with a wineserver of its own, so no other test sees it.
#   pending-delete.sh <folder of UninstallHeldFile.exe>
set -u
bin=$1
source "$(dirname "$0")/../../scripts/common.sh"
template=$WINEPREFIX

scratch=$(mktemp -d)
clone=$scratch/prefix
finish() {
  WINEPREFIX=$clone wineserver -k 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
cp -al "$template" "$clone"
# wineserver rewrites the registry files in place: the clone gets its own.
for reg in "$template"/*.reg; do cp --remove-destination "$reg" "$clone/"; done
export WINEPREFIX=$clone

suite=$scratch/suite
file=$suite/sentinel/CleanPrivacy.xml
if ! wine_start "$bin/UninstallHeldFile.exe" "Z:${suite//\//\\}"; then
  echo "the uninstall clean-up did not leave the held file in place"
  exit 1
fi
[ -f "$file" ] || { echo "the held file is gone before the restart"; exit 1; }
wineboot -r
wineserver -w
if [ -e "$file" ]; then
  echo "the file was not deleted at the restart"
  exit 1
fi
