#!/bin/bash
# RELVAN's start to its list on a 1,000-row count table, beside NaloTerb's start to its menu, each cold (the
# first start after the wineserver was stopped, the wineserver's own start included) and warm; DOVIMELK's
# start to its last command. With a test server (DB_TEST_PGPORT, which scripts/session.sh sets when PostgreSQL
# is installed) RELVAN again on a count table on the server, and its warm median against the embedded one's.
# Usage: bench/relvan_bench.sh [runs]   (from the repository root, after the w64 build)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/session.sh"
cd "$root/build/w64/bin"
runs=${1:-6}
server=${DB_TEST_PGPORT:+127.0.0.1,$DB_TEST_PGPORT}
for what in relvan naloterb dovimelk ${server:+relvan-server}; do
    wineserver -k 2>/dev/null || true
    sleep 1
    start=$(date +%s.%N)
    if [ "$what" = relvan-server ]; then
        out=$(wine relvan_bench.exe relvan "$runs" "$server")
    else
        out=$(wine relvan_bench.exe "$what" "$runs")
    fi
    echo "$out"
    ended=$(echo "$out" | sed -n 's/.*(ended at \([0-9.]*\)).*/\1/p')
    [ -n "$ended" ] && printf '%s cold (wineserver start included): %.3f s\n' "$what" "$(echo "$ended - $start" | bc)"
    median=$(echo "$out" | sed -n 's/.*warm starts:.* median \([0-9.]*\) s.*/\1/p')
    [ "$what" = relvan ] && embedded=$median
    [ "$what" = relvan-server ] && [ -n "$embedded" ] && [ -n "$median" ] &&
        printf 'RELVAN warm on the server over the embedded database: %.2f (goal: at most 1.3)\n' \
            "$(echo "$median / $embedded" | bc -l)"
done
