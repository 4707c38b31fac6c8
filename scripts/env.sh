# Sourced by the other scripts: where things live and how Wine is run. Nothing outside the build folder
# (the Wine prefix, the ODBC driver list, the X display's files) is touched.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
# The caller's terminal encoding, taken before the locale below replaces it: the programs write Shift-JIS,
# and what the scripts show of it is converted to this (UTF-8 where the terminal names none that holds
# Japanese).
if [ -z "${TERMINAL_CHARSET:-}" ]; then
  TERMINAL_CHARSET="$(locale charmap 2>/dev/null || true)"
  case "$TERMINAL_CHARSET" in UTF-8 | EUC-JP | SHIFT_JIS | CP932 | SJIS) ;; *) TERMINAL_CHARSET=UTF-8 ;; esac
  export TERMINAL_CHARSET
fi
# Code page 932 for the ANSI functions comes from the Japanese locale.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# The project's own ODBC driver list (unixODBC reads $ODBCSYSINI/odbcinst.ini).
export ODBCSYSINI="$BUILD_DIR/odbc"
export ODBCINI="$BUILD_DIR/odbc/odbc.ini"
