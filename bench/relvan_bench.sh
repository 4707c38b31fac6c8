#!/bin/bash
# RELVAN's start to its list on a 1,000-row count table, beside NaloTerb's start to its menu and DOVIMELK's to
# its last command, cold and warm. Cold: the program's first start in a fresh Wine session (a copy of the prefix
# with a wineserver of its own, its services up before the start), timed by relvan_bench.exe from the process's
# creation, so that Wine's session start, the benchmark's own start and its table's building do not count (the
# host's file cache stays warm); ROUNDS such sessions, one after another. Warm: the later starts of each
# session's run. With a test server (DB_TEST_PGPORT, which scripts/session.sh sets when PostgreSQL is
# installed) RELVAN again on a count table on the server, and its warm median against the embedded one's.
# Runs inside a running session (its display and wineserver, left as they are) or outside one (a session of
# its own). Every figure the median of ROUNDS (at least five) with min, max and the load; FAILED when a start
# did not reach its window or RELVAN's list is not on the count table; every stop says why.
# Usage: bench/relvan_bench.sh [rounds]   (from anywhere, after the w64 build)
set -uo pipefail
. "$(dirname "$0")/bench_session.sh"
rounds=${1:-5}
[ "$rounds" -ge 5 ] 2>/dev/null || bench_fail "rounds must be a number of at least 5, not '$rounds'"
bench_session
cd "$bench_root/build/w64/bin" || bench_fail "no program folder build/w64/bin"
server=${DB_TEST_PGPORT:+127.0.0.1,$DB_TEST_PGPORT}
[ -n "$server" ] || echo "no test server (DB_TEST_PGPORT): RELVAN on the server left out"
scratch=$(mktemp -d) || bench_fail "no scratch folder"
cold_prefix="$scratch/prefix"
cleanup() {
  WINEPREFIX="$cold_prefix" wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap 'cleanup; type session_end >/dev/null 2>&1 && session_end' EXIT
cp -a "$WINEPREFIX" "$cold_prefix" || bench_fail "the Wine prefix could not be copied for the cold starts"
bench_load "at the start"
status=0
for what in relvan naloterb dovimelk ${server:+relvan-server}; do
  args=("$what")
  extra=()
  [ "$what" = relvan-server ] && args=(relvan) && extra=("$server")
  cold=()
  warm_line=
  for ((round = 1; round <= rounds; round++)); do
    # A fresh session for the cold start: its wineserver and services started before the timed start.
    WINEPREFIX="$cold_prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$cold_prefix" wineserver -w 2>/dev/null || true
    WINEPREFIX="$cold_prefix" wineserver -p || bench_fail "the cold session's wineserver did not start"
    WINEPREFIX="$cold_prefix" wine cmd /c exit </dev/null >/dev/null 2>&1
    # Each session's run: its first start cold, then (in the last round) the warm ones.
    runs=1
    [ "$round" = "$rounds" ] && runs=$((rounds + 1))
    out=$(WINEPREFIX="$cold_prefix" wine relvan_bench.exe "${args[@]}" "$runs" "${extra[@]}" 2>&1)
    code=$?
    first=$(echo "$out" | sed -n 's/.* first start: \([0-9.]*\) s.*/\1/p')
    if [ $code -ne 0 ] || [ -z "$first" ]; then
      echo "$what cold start: FAILED: $(echo "$out" | grep -v '^$' | tail -1)"
      status=1
      continue 2
    fi
    cold+=("$first")
    [ "$round" = "$rounds" ] && warm_line=$(echo "$out" | grep 'warm starts:')
  done
  WINEPREFIX="$cold_prefix" wineserver -k 2>/dev/null || true
  echo "$what cold start (first in a fresh Wine session): $(bench_median "${cold[@]}")"
  echo "$warm_line"
  case "$warm_line" in *FAILED*) status=1 ;; esac
  median=$(echo "$warm_line" | sed -n 's/.*warm starts: median \([0-9.]*\) s.*/\1/p')
  [ "$what" = relvan ] && embedded=$median
  if [ "$what" = relvan-server ] && [ -n "${embedded:-}" ] && [ -n "$median" ]; then
    printf 'RELVAN warm on the server over the embedded database, ratio of medians: %.2f (goal: at most 1.3)\n' \
      "$(echo "$median / $embedded" | bc -l)"
  fi
done
bench_load "at the end"
exit $status
