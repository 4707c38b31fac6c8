#!/usr/bin/env bash
# start [NAME]: prints "export DISPLAY=..." for an Xvfb (1280x1024x24, or SCREEN_SIZE) started here; stop [NAME]:
# ends it.
# NAME tells apart the displays of one build folder (the test command's display slots).
# Xvfb chooses a free display itself (-displayfd), so two sessions on one machine never share one, and
# the display is reported only once the server started here answers on it.
set -euo pipefail
. "$(dirname "$0")/env.sh"
. "$(dirname "$0")/services.sh"
pidfile="$BUILD_DIR/xvfb${2:+-$2}.pid"
case "${1:-}" in
  start)
    mkdir -p "$BUILD_DIR"
    numfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [ -s "$numfile" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    n="$(head -n1 "$numfile" | tr -dc 0-9)"
    rm -f "$numfile"
    if [ -z "$n" ] || ! kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      echo "display: Xvfb could not start" >&2; exit 1
    fi
    echo "$pid" > "$pidfile"
    service_started xvfb "$pid"
    # The server that answers must be ours: its display must be held by the process started above.
    if ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 || ! kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true; rm -f "$pidfile"
      echo "display: the Xvfb started on :$n does not answer" >&2; exit 1
    fi
    echo "export DISPLAY=:$n" ;;
  stop)
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile" ;;
  *) echo "usage: display.sh start|stop [NAME]" >&2; exit 2 ;;
esac
