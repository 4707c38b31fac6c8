#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix, locale and ODBC settings.
# The program's output goes through a file: a Wine service that the program starts (the desktop process)
# would otherwise inherit the caller's pipe and keep ctest waiting after the program has ended.
. "$(dirname "$0")/env.sh"
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$@" >"$out" 2>&1
rc=$?
# The programs write Shift-JIS; ctest's output and logs show it in the terminal's encoding.
iconv -c -f CP932 -t "$TERMINAL_CHARSET" "$out"
rm -f "$out"
exit $rc
