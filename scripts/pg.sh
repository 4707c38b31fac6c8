#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the database tests, on a loopback port, its data in the build
# folder. PostgreSQL refuses root: initdb and pg_ctl run as the postgres user.
#   pg.sh start   prints "export DB_TEST_PGPORT=PORT" (nothing when PostgreSQL is not installed)
#   pg.sh stop
set -euo pipefail
. "$(dirname "$0")/env.sh"
PORT="${DB_TEST_PGPORT:-54329}"
DATA="$BUILD_DIR/pgdata"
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
    as_pg "'$bin/pg_ctl' -D '$DATA' status" >/dev/null 2>&1 ||
      as_pg "'$bin/pg_ctl' -D '$DATA' -l '$DATA/log' -w -o \"-p $PORT -k '$DATA' -c listen_addresses=127.0.0.1\" start" >/dev/null
    echo "export DB_TEST_PGPORT=$PORT"
    ;;
  stop)
    [ -f "$DATA/postmaster.pid" ] && as_pg "'$bin/pg_ctl' -D '$DATA' -m fast -w stop" >/dev/null || true
    ;;
  *) echo "usage: pg.sh start|stop" >&2; exit 2 ;;
esac
