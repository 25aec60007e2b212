#!/usr/bin/env bash
# Runs a Windows program under the project's Wine prefix: CTest's emulator
# for the cross-built tests. The caller provides DISPLAY when windows are needed.
source "$(dirname "$0")/common.sh"
exec wine "$@"
