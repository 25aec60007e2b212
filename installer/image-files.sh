#!/usr/bin/env bash
# image-files.sh IMAGE_DIR OUT.nsh: writes the installer's view of the suite
# image: one line per file to place (in the image's layout), and the list of
# its files and folders for what the uninstaller, the end of an upgrade and
# the rollback of a failed install do with each. Generated after the image is
# complete, so the installer carries exactly what the image holds. OUT.nsh
# names the digest of the image's contents and is rewritten only when it
# changes, so that the installer is rebuilt only for a changed image.
set -euo pipefail
image=$1 out=$2
cd "$image"

windows_path() { printf '%s' "${1//\//\\}"; }

{
  echo "; Generated from $image by image-files.sh; do not edit."
  echo "; Image digest: $(find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)"
  echo '!macro VelamenPlaceImage'
  while IFS= read -r -d '' file; do
    # The folder with its trailing separator, empty at the image's root.
    folder=$(dirname "$file")/
    [ "$folder" = ./ ] && folder=""
    echo "  !insertmacro VelamenPlaceFile \"$(windows_path "$folder")\" \"$(basename "$file")\" \"$image/$file\""
  done < <(find . -type f -printf '%P\0' | LC_ALL=C sort -z)
  echo '!macroend'

  # VelamenForEachFile MACRO: inserts MACRO with each file's image-relative
  # path and its place in VelamenPlaceImage's order, from 1.
  echo '!macro VelamenForEachFile MACRO'
  place=0
  while IFS= read -r -d '' file; do
    place=$((place + 1))
    echo "  !insertmacro \${MACRO} \"$(windows_path "$file")\" $place"
  done < <(find . -type f -printf '%P\0' | LC_ALL=C sort -z)
  echo '!macroend'

  # The same for each folder, deepest first, so that each folder is empty
  # when its turn comes.
  echo '!macro VelamenForEachFolder MACRO'
  while IFS= read -r -d '' folder; do
    echo "  !insertmacro \${MACRO} \"$(windows_path "$folder")\""
  done < <(find . -mindepth 1 -type d -printf '%d %P\0' | LC_ALL=C sort -z -rn | sed -z 's/^[0-9]* //')
  echo '!macroend'
} > "$out.tmp"
if cmp -s "$out.tmp" "$out"; then
  rm "$out.tmp"
else
  mv "$out.tmp" "$out"
fi
