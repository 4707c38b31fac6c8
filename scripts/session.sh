# Sourced: gives the caller an X display and a running wineserver, and ends both on exit.
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"
"$ROOT/scripts/wine-prefix.sh"
if [ -z "${DISPLAY:-}" ]; then
  eval "$("$ROOT/scripts/display.sh" start)"
  SESSION_OWNS_DISPLAY=1
fi
export DISPLAY
wineserver -p   # stays up for the whole run: a Wine process then starts in about 0.1 s
# Wine's background services start with the first program and keep its output open; start them here,
# so that ctest does not wait on a pipe that a service still holds.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# The database tests' throw-away server; nothing when PostgreSQL is not installed.
eval "$("$ROOT/scripts/pg.sh" start)" || true
session_end() {
  # A server another session started stays up for it.
  [ -n "${PG_STARTED_HERE:-}" ] && { "$ROOT/scripts/pg.sh" stop || true; }
  wineserver -k 2>/dev/null || true
  [ -n "${SESSION_OWNS_DISPLAY:-}" ] && "$ROOT/scripts/display.sh" stop
  return 0
}
trap session_end EXIT
