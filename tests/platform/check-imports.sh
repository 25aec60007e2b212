#!/usr/bin/env bash
# check-imports.sh OBJDUMP ALLOWED_LIST DIR...: fails when any .exe, .dll or
# .nmx below the folders imports a DLL that is not on the allowed list.
set -u
objdump=$1 allowed=$2; shift 2
status=0 count=0
while IFS= read -r -d '' binary; do
  count=$((count + 1))
  while read -r dll; do
    if ! grep -qixF "$dll" "$allowed" && [[ ! ${dll,,} =~ ^api-ms-win- ]]; then
      echo "FAIL: $binary imports $dll"
      status=1
    fi
  done < <("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$@" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.nmx' \) -print0)
[ "$count" -gt 0 ] || { echo "FAIL: no binaries found in $*"; exit 1; }
echo "checked $count binaries"
exit $status
