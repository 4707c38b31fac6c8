#!/usr/bin/env bash
# Sets up, builds and runs the main program under Wine on the embedded SQLite databases.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
cups_pid_file="$(mktemp)"
"$here/printer.sh" --started-file "$cups_pid_file" >/dev/null
if [ -s "$cups_pid_file" ]; then
  echo "run: the printing service (CUPS) was started for NaloTerb's printing and stays running after it;" \
       "stop it with: $([ "$(id -u)" -ne 0 ] && echo "sudo ")kill $(cat "$cups_pid_file")"
fi
rm -f "$cups_pid_file"
"$here/build.sh" run   # the program and what it loads; the test programs are the test command's
# The manuals, with screenshots of the windows (taken once; again only when the programs or the manuals change).
. "$here/env.sh"
"$here/build-manual.sh" "$BUILD_DIR/w64/bin" || echo "run: the manuals were made with pictures missing (see above)"
. "$here/session.sh"
cd "$BUILD_DIR/w64"
# The program folder is the current folder: the build put its screens, settings and path files there.
cd bin
wine NaloTerb.exe "$@"
