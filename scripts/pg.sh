#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the database tests, on a loopback port. PostgreSQL refuses root:
# initdb and pg_ctl run as the postgres user, so the data lies under /tmp (one folder per build folder),
# where that user can reach it wherever the clone is.
#   pg.sh start   prints "export DB_TEST_PGPORT=PORT" (nothing when PostgreSQL is not installed), and
#                 "PG_STARTED_HERE=1" when this call started the server (a second session leaves it running)
#   pg.sh stop
set -euo pipefail
. "$(dirname "$0")/env.sh"
. "$(dirname "$0")/services.sh"
DATA="/tmp/naloterb-pg-$(printf '%s' "$BUILD_DIR" | md5sum | cut -c1-12)"
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
[ -n "$bin" ] && [ -x "$bin/pg_ctl" ] || exit 0
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$*"; else sh -c "$*"; fi
}
case "${1:-}" in
  start)
    mkdir -p "$DATA"
    [ "$(id -u)" -eq 0 ] && chown postgres "$DATA"
    if [ ! -f "$DATA/PG_VERSION" ]; then
      as_pg "'$bin/initdb' -D '$DATA' -E UTF8 --locale=C -A trust -U postgres" >/dev/null
    fi
    if as_pg "'$bin/pg_ctl' -D '$DATA' status" >/dev/null 2>&1 && [ -f "$DATA/port" ]; then
      echo "export DB_TEST_PGPORT=$(cat "$DATA/port")"
      exit 0
    fi
    # Other build folders may run their own cluster: take the first loopback port nobody listens on.
    for port in $(seq 54329 54399); do
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
      if as_pg "'$bin/pg_ctl' -D '$DATA' -l '$DATA/log' -w -o \"-p $port -k '$DATA' -c listen_addresses=127.0.0.1\" start" >/dev/null 2>&1; then
        echo "$port" > "$DATA/port"
        service_started pg "$DATA"
        echo "export DB_TEST_PGPORT=$port"
        echo "PG_STARTED_HERE=1"
        exit 0
      fi
    done
    echo "pg.sh: no free port for the test server" >&2
    ;;
  stop)
    [ -f "$DATA/postmaster.pid" ] && as_pg "'$bin/pg_ctl' -D '$DATA' -m fast -w stop" >/dev/null || true
    ;;
  *) echo "usage: pg.sh start|stop" >&2; exit 2 ;;
esac
