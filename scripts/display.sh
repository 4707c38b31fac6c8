#!/usr/bin/env bash
# start: prints "export DISPLAY=..." for an Xvfb (1280x1024x24) started here; stop: ends it.
set -euo pipefail
. "$(dirname "$0")/env.sh"
pidfile="$BUILD_DIR/xvfb.pid"
case "${1:-}" in
  start)
    mkdir -p "$BUILD_DIR"
    for n in $(seq 91 120); do
      [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      echo $! > "$pidfile"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      echo "export DISPLAY=:$n"; exit 0
    done
    echo "display: no free X display" >&2; exit 1 ;;
  stop)
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile" ;;
  *) echo "usage: display.sh start|stop" >&2; exit 2 ;;
esac
