#!/bin/bash
# The list's CSV import beside the floor: the sqlite3 command-line program's own import of the same rows into
# the same (empty) table, the two taking turns ROUNDS times (at least five). The file is written by
# lst_import_bench.exe in Shift-JIS, as a user's file is; the floor imports it converted to UTF-8 (the text the
# database keeps; converted before the clock starts). After each round both tables are compared by value (every
# row of each in the other, as many rows as the file): a difference prints FAILED in place of the figures.
# Medians with min, max and the machine's load. Runs inside a running session or outside one alike; every stop
# says why. Usage: bench/lst_import_bench.sh [rows] [rounds]   (from anywhere, after the w64 build)
set -uo pipefail
. "$(dirname "$0")/bench_session.sh"
rows=${1:-100000}
rounds=${2:-5}
[ "$rows" -ge 1 ] 2>/dev/null || bench_fail "rows must be a number, not '$rows'"
[ "$rounds" -ge 5 ] 2>/dev/null || bench_fail "rounds must be a number of at least 5, not '$rounds'"
command -v sqlite3 >/dev/null || bench_fail "the sqlite3 program is not installed (apt-get install sqlite3)"
command -v iconv >/dev/null || bench_fail "iconv is not installed"
bench_session
trap 'type session_end >/dev/null 2>&1 && session_end' EXIT
cd "$bench_root/build/w64/bin" || bench_fail "no program folder build/w64/bin"
bench_load "at the start"
list=()
floor=()
failure=
for ((round = 1; round <= rounds; round++)); do
  out=$(wine lst_import_bench.exe "$rows" 2>&1) || failure="the list's import: $(echo "$out" | tail -1)"
  [ -n "$failure" ] && break
  seconds=$(echo "$out" | sed -n 's/^list import: .* in \([0-9.]*\) s.*/\1/p')
  [ -n "$seconds" ] || { failure="no time from lst_import_bench.exe: $out"; break; }
  list+=("$seconds")
  iconv -f CP932 -t UTF-8 bench_data/import.csv > bench_data/import_utf8.csv || { failure="the file could not be converted"; break; }
  start=$(date +%s.%N)
  sqlite3 bench_data/IMPORT_SQ.mdb ".mode csv" ".import bench_data/import_utf8.csv IMPORT" ||
    { failure="sqlite3's import failed"; break; }
  floor+=("$(echo "$(date +%s.%N) - $start" | bc)")
  # Both tables alike, value by value, and as many rows as the file.
  differ=$(sqlite3 bench_data/IMPORT.mdb "attach 'bench_data/IMPORT_SQ.mdb' as f;
    select (select count(*) from IMPORT), (select count(*) from f.IMPORT),
      (select count(*) from (select * from IMPORT except select * from f.IMPORT)),
      (select count(*) from (select * from f.IMPORT except select * from IMPORT));") || differ="unreadable"
  [ "$differ" = "$rows|$rows|0|0" ] ||
    { failure="the imported rows differ from sqlite3's (rows, floor's rows, only in the list's, only in the floor's: $differ)"; break; }
done
if [ -n "$failure" ]; then
  echo "list import of $rows rows: FAILED: $failure"
  exit 1
fi
echo "list import of $rows rows: $(bench_median "${list[@]}")"
echo "sqlite3 .import of the same rows (the floor): $(bench_median "${floor[@]}")"
printf 'ratio of medians: %.2f\n' "$(echo "$(bench_median_value "${list[@]}") / $(bench_median_value "${floor[@]}")" | bc -l)"
bench_load "at the end"
