#!/bin/bash
# RELVAN's start to its list on a 1,000-row count table, beside NaloTerb's start to its menu, each cold (the
# first start after the wineserver was stopped, the wineserver's own start included) and warm; DOVIMELK's
# start to its last command. Usage: bench/relvan_bench.sh [runs]   (from the repository root, after the w64
# build)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/session.sh"
cd "$root/build/w64/bin"
runs=${1:-6}
for what in relvan naloterb dovimelk; do
    wineserver -k 2>/dev/null || true
    sleep 1
    start=$(date +%s.%N)
    out=$(wine relvan_bench.exe "$what" "$runs")
    echo "$out"
    ended=$(echo "$out" | sed -n 's/.*(ended at \([0-9.]*\)).*/\1/p')
    [ -n "$ended" ] && printf '%s cold (wineserver start included): %.3f s\n' "$what" "$(echo "$ended - $start" | bc)"
done
