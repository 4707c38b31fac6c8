# Sourced by the other scripts: where things live and how Wine is run. Nothing outside the build folder
# (the Wine prefix, the ODBC driver list, the X display's files) is touched.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
# Code page 932 for the ANSI functions comes from the Japanese locale.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# The project's own ODBC driver list (unixODBC reads $ODBCSYSINI/odbcinst.ini).
export ODBCSYSINI="$BUILD_DIR/odbc"
export ODBCINI="$BUILD_DIR/odbc/odbc.ini"
