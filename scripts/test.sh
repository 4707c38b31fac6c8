#!/usr/bin/env bash
# The one command that sets up a fresh machine, builds both widths and runs every test under Wine.
# Extra arguments go to ctest (e.g. -R common).
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/printer.sh" >/dev/null
"$here/format-check.sh"
"$here/build.sh" all
. "$here/session.sh"
cd "$BUILD_DIR/w64"
ctest --output-on-failure -j 2 "$@"
