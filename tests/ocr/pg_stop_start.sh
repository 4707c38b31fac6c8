#!/usr/bin/env bash
# A PostgreSQL cluster of one test of its own, which the test stops and starts again while a run uses it.
#   pg_stop_start.sh start DIR   made when missing and started on a free loopback port, written to DIR/port
#   pg_stop_start.sh stop DIR    stopped at once (the connections cut), as a server that goes away
#   pg_stop_start.sh drop DIR    stopped and removed
set -eu
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
as_pg() { if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$*"; else sh -c "$*"; fi; }
case "$1" in
  start)
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      mkdir -p "$dir/data"
      [ "$(id -u)" -eq 0 ] && chown postgres "$dir" "$dir/data"
      as_pg "'$bin/initdb' -D '$dir/data' -E UTF8 --locale=C -A trust -U postgres" >/dev/null
    fi
    # Its socket in /tmp (a deep build folder is longer than a socket path may be). The port of the last start
    # (the test reconnects to it); at the first start the first loopback port
    # the server can bind: one nobody listens on may still be a connection's own local port.
    run() { as_pg "'$bin/pg_ctl' -D '$dir/data' -l '$dir/log' -w -o \"-p $1 -k /tmp -c listen_addresses=127.0.0.1\" start" >/dev/null 2>&1; }
    if [ -s "$dir/port" ]; then
      run "$(cat "$dir/port")"
    else
      for port in $(seq 54400 54499); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
        if run "$port"; then
          echo "$port" > "$dir/port"
          exit 0
        fi
      done
      echo "pg_stop_start.sh: no free port" >&2
      exit 1
    fi
    ;;
  stop) as_pg "'$bin/pg_ctl' -D '$dir/data' -m immediate -w stop" >/dev/null ;;
  drop)
    [ -f "$dir/data/postmaster.pid" ] && as_pg "'$bin/pg_ctl' -D '$dir/data' -m immediate -w stop" >/dev/null || true
    rm -rf "$dir"
    ;;
esac
