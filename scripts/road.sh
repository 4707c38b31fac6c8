#!/usr/bin/env bash
# The whole road, headless, in a fresh folder made by mktemp -d: an Xvfb display, one wineserver, CUPS with
# the PDF printer and a PostgreSQL cluster of its own, all started by the project's scripts and here, and all
# stopped at the end. The road runs once on the embedded database (kind 1, the file databases NaloTerb takes
# as definition files) and once on PostgreSQL (kind 2);
# the PostgreSQL set-up is the README's section "Keeping the data on a PostgreSQL server", its blocks run as
# they stand with only the server's name and port and the folders put in for the road's own.
# Prints both summaries and the engines side by side; exits non-zero when a road failed or missed a goal.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/env.sh"
# What only the server's administrator may do (its cluster, the README's server blocks, the scheduler it
# started) runs as root through sudo when the road is run by a user.
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
as_postgres() {
  if [ -z "$SUDO" ]; then su postgres -s /bin/sh -c "$*"; else sudo -u postgres sh -c "$*"; fi
}

"$here/setup.sh"
"$here/build.sh" w64
# The handwritten digits that the fill step writes into the sheets.
"$here/fetch-mnist.sh" >/dev/null || { echo "road: the handwritten digits could not be fetched (scripts/fetch-mnist.sh)" >&2; exit 1; }

WORK="$(mktemp -d)"
chmod 755 "$WORK" # the cluster's user reaches its folder inside
echo "road: working folder $WORK"

# What the road starts is written down as it starts (scripts/services.sh) and checked at the end.
. "$here/services.sh"
services_begin
cups_pid_file="$WORK/cupsd.pid"
display_here=""
pg_data=""
pg_bin=""
pg_started=""
stop_all() {
  local rc=$?
  set +e
  # The cluster's data folder is the server user's alone (mode 700): stopped as that user, never looked into.
  [ -n "$pg_started" ] && as_postgres "'$pg_bin/pg_ctl' -D '$pg_data' -m fast -w stop" >/dev/null 2>&1 && pg_started=""
  # Once no server runs on it, the cluster's folder is given back to the caller, so that the artefacts folder
  # can be removed without sudo.
  [ -d "$WORK/pg" ] && [ -z "$pg_started" ] && $SUDO chown -R "$(id -u):$(id -g)" "$WORK/pg"
  wineserver -k 2>/dev/null
  [ -n "$display_here" ] && "$here/display.sh" stop
  [ -s "$cups_pid_file" ] && "$here/printer.sh" --stop
  services_check road || rc=1
  echo "road: the artefacts stay in $WORK"
  exit $rc
}
trap stop_all EXIT

# CUPS with the PDF printer; the scheduler is stopped at the end when this run started it.
PDF_FOLDER="$("$here/printer.sh" --started-file "$cups_pid_file")"
[ -s "$cups_pid_file" ] && service_started cups -

# One display and one wineserver for both runs.
if [ -z "${DISPLAY:-}" ]; then
  eval "$("$here/display.sh" start)"
  display_here=1
fi
export DISPLAY
"$here/wine-prefix.sh"
wineserver -p
service_started wineserver "$(wineserver_folder "$WINEPREFIX")"
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

# The road's own cluster: local logins of the administrator only, until the README's blocks add theirs.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
[ -x "$pg_bin/pg_ctl" ] || { echo "road: PostgreSQL is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
mkdir -p "$WORK/pg"
$SUDO chown postgres "$WORK/pg"
pg_data="$WORK/pg/data"
as_postgres "'$pg_bin/initdb' -D '$pg_data' -E UTF8 --locale=C -U postgres" >/dev/null
echo "local all postgres trust" | as_postgres "cat > '$pg_data/pg_hba.conf'"
PG_PORT=""
for port in $(seq 54400 54499); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
  PG_PORT=$port
  break
done
[ -n "$PG_PORT" ] || { echo "road: no free port for the cluster" >&2; exit 1; }
pg_options="-p $PG_PORT -k $WORK/pg -c listen_addresses=127.0.0.1"
pg_started=1
service_started pg "$pg_data"
as_postgres "'$pg_bin/pg_ctl' -D '$pg_data' -l '$WORK/pg/log' -w -o '$pg_options' start" >/dev/null

# The README's section: its shell blocks and its settings lines, with the road's name, port and folders.
section="$(awk '/^## Keeping the data on a PostgreSQL server/{on=1; next} /^## /{on=0} on' "$ROOT/README.md")"
[ -n "$section" ] || { echo "road: the README has no section on the PostgreSQL server" >&2; exit 1; }
substitute() {
  sed -e "s|/etc/postgresql/15/main|$pg_data|g" -e "s|/root/naloterb-ca|$WORK/ca|g" \
      -e "s|~/.postgresql|$WORK/desk|g" -e "s|dbserver,5432|localhost,$PG_PORT|g" -e "s|dbserver|localhost|g"
}
blocks() { # the fenced blocks of one kind, each ended by a line "@@END@@"
  printf '%s\n' "$section" | awk -v kind="$1" '/^```/{ if (on) { print "@@END@@"; on=0; next } if ($0 == "```" kind) { on=1; next } } on'
}
# Restarting the service is restarting the road's cluster; the administrator's tools reach it by its socket.
systemctl() { su postgres -s /bin/sh -c "'$pg_bin/pg_ctl' -D '$pg_data' -l '$WORK/pg/log' -w -o '$pg_options' restart" >/dev/null; }
export -f systemctl
export pg_bin pg_data pg_options WORK
# Each block runs as the server's administrator (root), with the function and settings above.
as_root_block() {
  if [ -z "$SUDO" ]; then bash -euo pipefail -c "$1"; else
    sudo env pg_bin="$pg_bin" pg_data="$pg_data" pg_options="$pg_options" WORK="$WORK" PGHOST="$PGHOST" \
      PGPORT="$PGPORT" HOME="$HOME" bash -euo pipefail -c "$(declare -f systemctl); $1"
  fi
}
export PGHOST="$WORK/pg" PGPORT="$PG_PORT"
mkdir -p "$WORK/ca" # the server's and the desk's commands run where their files lie
n=0
block=""
while IFS= read -r line; do
  if [ "$line" = "@@END@@" ]; then
    n=$((n + 1))
    echo "road: the README's block $n"
    (cd "$WORK/ca" && as_root_block "$(printf '%s\n' "$block" | substitute)") ||
      { echo "road: the README's block $n failed" >&2; exit 1; }
    block=""
  else
    block+="$line"$'\n'
  fi
done < <(blocks sh)
[ "$n" -ge 4 ] || { echo "road: the README's section has $n shell blocks, not 4" >&2; exit 1; }
# The desk's files, made by the administrator's blocks, belong to the user who runs the programs.
[ -z "$SUDO" ] || sudo chown -R "$(id -u):$(id -g)" "$WORK/ca" "$WORK/desk"
blocks ini | grep -v '^@@END@@$' | substitute > "$WORK/OCR.INI"
grep -q '^SQL=MSSQL' "$WORK/OCR.INI" || { echo "road: the README's settings lines are missing" >&2; exit 1; }
blocks dat | grep -v '^@@END@@$' | substitute > "$WORK/server.dat"
grep -q '^2,' "$WORK/server.dat" || { echo "road: the README's server.dat line is missing" >&2; exit 1; }
unset PGHOST PGPORT
# The desk's files lie in the road's folder, not in the user's home: the driver is told where.
export PGSSLCERT="$WORK/desk/postgresql.crt" PGSSLKEY="$WORK/desk/postgresql.key" PGSSLROOTCERT="$WORK/desk/root.crt"

# The road, once per engine, in the test's own folder. The programs write Shift-JIS: what is shown here is
# converted to the terminal's encoding.
to_terminal() { iconv -c -f CP932 -t "$TERMINAL_CHARSET"; }
status=0
cd "$BUILD_DIR/w64/tests/road"
for kind in 1 2; do
  echo "road: database kind $kind"
  started=$SECONDS
  ROAD_WORK="$WORK" ROAD_PDF="$PDF_FOLDER" ROAD_OCR_INI="$WORK/OCR.INI" ROAD_SERVER_DAT="$WORK/server.dat" DB_TEST_PGPORT="$PG_PORT" \
    wine "$BUILD_DIR/w64/bin/road_test.exe" --gtest_filter="*Kind$kind" > "$WORK/road_kind$kind.log" 2>&1 ||
    status=1
  echo "road: kind $kind took $((SECONDS - started)) s in all, Wine's start included"
  if [ -f "$WORK/road_kind$kind/artefacts/summary.txt" ]; then
    grep -av '^ROAD-FIGURE' "$WORK/road_kind$kind/artefacts/summary.txt" | to_terminal
  else
    tail -n 20 "$WORK/road_kind$kind.log" | to_terminal
  fi
done

# The road walked by hand on the same server: NaloTerb started as a process on a fresh installation whose
# settings are the README's lines, driven by clicks and keys alone, its rows checked on the server through a
# connection of the test's own (the walk on the embedded database is in the test command).
echo "road: the walk by hand on PostgreSQL"
started=$SECONDS
if ROAD_WORK="$WORK" ROAD_OCR_INI="$WORK/OCR.INI" ROAD_SERVER_DAT="$WORK/server.dat" DB_TEST_PGPORT="$PG_PORT" \
  wine "$BUILD_DIR/w64/tests/road/road_walk_test.exe" --gtest_filter="*FromTheStartMenu*Kind2" > "$WORK/road_walk.log" 2>&1 &&
  grep -aq '^\[  PASSED  \] 1 test' "$WORK/road_walk.log"; then
  echo "road: the walk passed in $((SECONDS - started)) s; screenshots in $WORK/road_walk_server/artefacts"
else
  status=1
  echo "road: FAILED: the walk by hand on PostgreSQL; its last lines:"
  grep -a 'Failure\|Expected\|Which is\|failed\|SKIPPED' "$WORK/road_walk.log" | tail -n 8 | to_terminal || true
fi
grep -a '^walk reading:' "$WORK/road_walk.log" | to_terminal || true

# The engines side by side, steps in road order: PostgreSQL within 2 times the embedded database on each
# step, the whole road under 5 minutes per engine. A failed step says FAILED; a step one engine did not run
# has no ratio.
cat "$WORK"/road_kind*/artefacts/summary.txt 2>/dev/null | grep -a '^ROAD-FIGURE' | awk '
  { split($2, k, "="); split($3, s, "="); split($4, t, "="); split($5, o, "=")
    if (!((s[2]) in seen)) { seen[s[2]] = 1; order[++n] = s[2] }
    sec[k[2], s[2]] = t[2]; ok[k[2], s[2]] = o[2] }
  END {
    printf "%-10s %12s %12s %8s\n", "step", "embedded s", "PostgreSQL s", "ratio"
    for (i = 1; i <= n; i++) {
      step = order[i]; e = sec[1, step]; p = sec[2, step]; note = ""
      if (ok[1, step] == "0") note = note "  FAILED on the embedded database"
      if (ok[2, step] == "0") note = note "  FAILED on PostgreSQL"
      if (e == "") { e = "not run" }
      if (p == "") { p = "not run" }
      ratio = "-"
      if (e + 0 > 0 && p != "not run" && e != "not run") {
        ratio = sprintf("%.2f", p / e)
        if (step != "whole" && p / e > 2) note = note "  over 2 times"
      }
      if (step == "whole" && ((e != "not run" && e > 300) || (p != "not run" && p > 300))) note = note "  over 5 minutes"
      printf "%-10s %12s %12s %8s%s\n", step, e, p, ratio, note
    }
  }' || true

# A failed road ends with its reason, last, where it cannot be missed.
if [ "$status" != 0 ]; then
  for kind in 1 2; do
    summary="$WORK/road_kind$kind/artefacts/summary.txt"
    failed="$(grep -a ' FAILED ' "$summary" 2>/dev/null | head -n 1 | to_terminal || true)"
    if [ -n "$failed" ]; then
      echo "road: FAILED on database kind $kind:$failed"
    elif ! grep -aq 'ok=1' "$summary" 2>/dev/null || grep -aq '\[  FAILED  \]' "$WORK/road_kind$kind.log" 2>/dev/null; then
      echo "road: FAILED on database kind $kind; its last lines:"
      grep -a 'Failure\|Expected\|Which is\|failed' "$WORK/road_kind$kind.log" | tail -n 8 | to_terminal
    fi
  done
fi
exit $status
