#!/bin/bash
# The list's CSV import beside the sqlite3 command-line program's own import of the same file into the same
# (empty) table. Usage: bench/lst_import_bench.sh [rows]   (from the repository root, after the w64 build)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/session.sh"
cd "$root/build/w64/bin"
wine lst_import_bench.exe "${1:-100000}"
start=$(date +%s.%N)
sqlite3 bench_data/IMPORT_SQ.mdb ".mode csv" ".import bench_data/import.csv IMPORT"
end=$(date +%s.%N)
rows=$(sqlite3 bench_data/IMPORT_SQ.mdb "select count(*) from IMPORT")
echo "sqlite3 .import: $rows rows in $(echo "$end - $start" | bc) s"
