#!/usr/bin/env bash
# Sets up, builds and runs the main program under Wine on the embedded SQLite databases.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/printer.sh" >/dev/null
"$here/build.sh" run   # the program and what it loads; the test programs are the test command's
. "$here/session.sh"
cd "$BUILD_DIR/w64"
# The program folder is the current folder: the build put its screens, settings and path files there.
cd bin
wine NaloTerb.exe "$@"
