# Sourced: gives the caller an X display and a running wineserver, and ends both on exit.
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"
. "$ROOT/scripts/services.sh"
"$ROOT/scripts/wine-prefix.sh"
# NaloTerb refuses a program folder whose path holds a blank: in a build folder with one, the programs and
# tests see the build folder through the drive P: that scripts/run.sh gives the installation (Wine names a
# folder by the drive that holds it), so that they run there as in a user's installation.
session_build="$(cd -P "$BUILD_DIR/w64" 2>/dev/null && pwd || true)"
[[ "$session_build" == *" "* ]] && ln -sfn "$session_build" "$WINEPREFIX/dosdevices/p:"
if [ -z "${DISPLAY:-}" ]; then
  eval "$("$ROOT/scripts/display.sh" start)"
  SESSION_OWNS_DISPLAY=1
fi
export DISPLAY
# Display slots: a windowed test takes one slot for its run (scripts/wine-run.sh), as activation and focus
# belong to a whole display and Wine desktop. Slot 0 is this session's display and prefix; DISPLAY_SLOTS=N
# (the test command sets it by the cores) adds N-1 more, each its own Xvfb, its own copy of the prefix and
# its own wineserver, so that windowed tests run side by side.
export DISPLAY_SLOTS_DIR="$BUILD_DIR/display-slots"
session_slots=${DISPLAY_SLOTS:-1}
rm -rf "$DISPLAY_SLOTS_DIR" && mkdir -p "$DISPLAY_SLOTS_DIR"
for ((slot = 1; slot < session_slots; slot++)); do
  rm -rf "$BUILD_DIR/wineprefix-slot$slot"
  cp -a "$WINEPREFIX" "$BUILD_DIR/wineprefix-slot$slot"
done
# Starts a slot's wineserver, which stays up for the whole run (a Wine process then starts in about 0.1 s),
# and Wine's background services, which start with the first program and keep its output open: started
# here, ctest does not wait on a pipe that a service still holds.
session_start_wine() {
  wineserver -p
  service_started wineserver "$(wineserver_folder "$WINEPREFIX")"
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  printf 'export DISPLAY=%q WINEPREFIX=%q\n' "$DISPLAY" "$WINEPREFIX" > "$DISPLAY_SLOTS_DIR/$1.env"
}
session_start_wine 0
for ((slot = 1; slot < session_slots; slot++)); do
  (
    eval "$("$ROOT/scripts/display.sh" start "slot$slot")"
    export WINEPREFIX="$BUILD_DIR/wineprefix-slot$slot"
    session_start_wine "$slot"
  )
done
# The database tests' throw-away server; nothing when PostgreSQL is not installed or SESSION_TEST_SERVER=0 (the
# programs' own runs).
if [ "${SESSION_TEST_SERVER:-1}" = 1 ]; then
  eval "$("$ROOT/scripts/pg.sh" start)" || true
fi
session_end() {
  # A server another session started stays up for it.
  [ -n "${PG_STARTED_HERE:-}" ] && { "$ROOT/scripts/pg.sh" stop || true; }
  wineserver -k 2>/dev/null || true
  local slot
  for ((slot = 1; slot < session_slots; slot++)); do
    WINEPREFIX="$BUILD_DIR/wineprefix-slot$slot" wineserver -k 2>/dev/null || true
    "$ROOT/scripts/display.sh" stop "slot$slot"
    rm -rf "$BUILD_DIR/wineprefix-slot$slot"
  done
  rm -rf "$DISPLAY_SLOTS_DIR"
  [ -n "${SESSION_OWNS_DISPLAY:-}" ] && "$ROOT/scripts/display.sh" stop
  return 0
}
trap session_end EXIT
