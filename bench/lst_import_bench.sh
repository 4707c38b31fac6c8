#!/bin/bash
# The list's CSV import beside the sqlite3 command-line program's own import of the same file into the same
# (empty) table, each run `runs` times (a shared machine's load varies from run to run); the best times and
# their ratio last. Usage: bench/lst_import_bench.sh [rows] [runs]   (from the repository root, after the w64 build)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/session.sh"
cd "$root/build/w64/bin"
rows=${1:-100000}
runs=${2:-1}
best_list=
best_sqlite=
for ((run = 1; run <= runs; run++)); do
    line=$(wine lst_import_bench.exe "$rows" | grep '^list import:')
    echo "$line"
    list=$(echo "$line" | sed -n 's/.* in \([0-9.]*\) s.*/\1/p')
    times=$( { TIMEFORMAT='%R %U %S'; time sqlite3 bench_data/IMPORT_SQ.mdb ".mode csv" \
        ".import bench_data/import.csv IMPORT"; } 2>&1)
    sqlite=${times%% *}
    count=$(sqlite3 bench_data/IMPORT_SQ.mdb "select count(*) from IMPORT")
    printf 'sqlite3 .import: %s rows in %.2f s, processor %.2f s\n' "$count" "$sqlite" \
        "$(echo "$times" | awk '{print $2 + $3}')"
    if [ -z "$best_list" ] || [ "$(echo "$list < $best_list" | bc)" = 1 ]; then best_list=$list; fi
    if [ -z "$best_sqlite" ] || [ "$(echo "$sqlite < $best_sqlite" | bc)" = 1 ]; then best_sqlite=$sqlite; fi
done
printf 'best of %d: list %.2f s, sqlite3 %.2f s, ratio %.2f\n' "$runs" "$best_list" "$best_sqlite" \
    "$(echo "$best_list / $best_sqlite" | bc -l)"
