#!/usr/bin/env bash
# Sets up, builds and runs the main program under Wine on the embedded SQLite databases.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh" w64
. "$here/session.sh"
cd "$BUILD_DIR/w64"
if [ -f bin/NaloTerb.exe ]; then
  # The program folder is the current folder: the build put its screens, settings and path files there.
  cd bin
  wine NaloTerb.exe "$@"
else
  echo "NaloTerb is not built yet: showing the common services instead."
  wine demo/CommonDemo.exe
fi
