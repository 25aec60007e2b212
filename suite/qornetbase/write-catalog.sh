#!/usr/bin/env bash
# write-catalog.sh IMAGE_DIR: lists the SHA-256 digest of every binary of the
# suite image in IMAGE_DIR/SuiteCatalog.sha256, the catalog QorNetBase.dll
# judges suite files by. Run after every image binary is linked.
set -euo pipefail
cd "$1"
find . -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.nmx' -o -iname '*.sys' \) -printf '%P\0' |
  LC_ALL=C sort -z | xargs -0 -r sha256sum > SuiteCatalog.sha256.tmp
mv SuiteCatalog.sha256.tmp SuiteCatalog.sha256
