#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix, locale and ODBC settings.
# The program's output goes through a file: a Wine service that the program starts (the desktop process)
# would otherwise inherit the caller's pipe and keep ctest waiting after the program has ended.
. "$(dirname "$0")/env.sh"
. "$(dirname "$0")/services.sh"
# A windowed test (TEST_DISPLAY=1, set by ctest) runs on a display slot of the session (scripts/session.sh)
# that no other test holds, waiting for one when all are taken; without a session's slots, windowed tests
# take turns on the one display.
slot_fd=""
if [ "${TEST_DISPLAY:-}" = small ]; then
  # A screen of 1024 x 768, one test at a time. The screen's size belongs to a whole Wine session, so the
  # program runs on an Xvfb of that size with a prefix and a wineserver of its own, all ended afterwards; the
  # prefix is linked, not copied (Wine writes changed files anew).
  exec {slot_fd}>"$BUILD_DIR/small-screen.lock"
  flock "$slot_fd"
  small="$BUILD_DIR/wineprefix-small"
  rm -rf "$small"
  cp -al "$WINEPREFIX" "$small"
  for reg in "$WINEPREFIX"/*.reg; do cp --remove-destination "$reg" "$small/"; done
  eval "$(SCREEN_SIZE=1024x768 "$ROOT/scripts/display.sh" start small)"
  export WINEPREFIX="$small" DISPLAY
  small_end() {
    wineserver -k 2>/dev/null || true
    "$ROOT/scripts/display.sh" stop small
    rm -rf "$small"
  }
  trap small_end EXIT
  wineserver -p {slot_fd}>&-
  service_started wineserver "$(wineserver_folder "$WINEPREFIX")"
  wine cmd /c exit </dev/null >/dev/null 2>&1 {slot_fd}>&- || true
elif [ -n "${TEST_DISPLAY:-}" ]; then
  if [ -d "${DISPLAY_SLOTS_DIR:-}" ]; then
    while [ -z "$slot_fd" ]; do
      for slot_env in "$DISPLAY_SLOTS_DIR"/*.env; do
        if [ ! -e "$slot_env" ]; then
          echo "wine-run.sh: no test display is left in $DISPLAY_SLOTS_DIR (its session has ended); run the tests again" >&2
          exit 1
        fi
        exec {slot_fd}>"${slot_env%.env}.lock"
        if flock -n "$slot_fd"; then
          . "$slot_env"
          break
        fi
        exec {slot_fd}>&-
        slot_fd=""
      done
      [ -n "$slot_fd" ] || sleep 0.2
    done
  else
    exec {slot_fd}>"$BUILD_DIR/display.lock"
    flock "$slot_fd"
  fi
fi
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
# The slot's lock stays with this script: a Wine service started by the program must not hold it.
if [ -n "$slot_fd" ]; then
  wine "$@" {slot_fd}>&- >"$out" 2>&1
else
  wine "$@" >"$out" 2>&1
fi
rc=$?
# The programs write Shift-JIS; ctest's output and logs show it in the terminal's encoding.
iconv -c -f CP932 -t "$TERMINAL_CHARSET" "$out"
rm -f "$out"
exit $rc
