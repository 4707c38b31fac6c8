# Sourced by the benchmark scripts: their Wine session, their medians and their failures in one place.
# Inside a running session (the caller's display and a wineserver up for the prefix) the script uses it and
# leaves it running; outside one it starts its own through scripts/session.sh, ended when the script ends.
# Every stop says why on stderr.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}
# The wineserver of a prefix is up when its socket is there: server-DEV-INODE/socket of the prefix, in
# /tmp/.wine-UID or, as Debian's Wine keeps it, in a /tmp/wine-XXXXXX folder.
bench_wine_up() {
  local ids socket
  ids=$(stat -c '%d %i' "$1" 2>/dev/null) || return 1
  set -- $ids
  for socket in /tmp/.wine-"$(id -u)"/server-"$(printf '%x-%x' "$1" "$2")"/socket \
    /tmp/wine-*/server-"$(printf '%x-%x' "$1" "$2")"/socket; do
    [ -S "$socket" ] && [ -O "$socket" ] && return 0
  done
  return 1
}
bench_session() {
  . "$bench_root/scripts/env.sh"
  [ -x "$bench_root/build/w64/bin/NaloTerb.exe" ] || bench_fail "no w64 build in $bench_root/build/w64 (scripts/build.sh w64)"
  if [ -n "${DISPLAY:-}" ] && bench_wine_up "$WINEPREFIX"; then
    echo "in the running session (display $DISPLAY, its wineserver)"
  elif bench_wine_up "$WINEPREFIX"; then
    bench_fail "a wineserver runs for $WINEPREFIX but no DISPLAY is set: run this from that session's shell"
  else
    # session.sh stops the script on its first failure; say so rather than ending without a word.
    trap 'bench_fail "the Wine session could not be started (scripts/session.sh)"' ERR
    set -E
    . "$bench_root/scripts/session.sh"
    trap - ERR
    echo "in a session of its own (display $DISPLAY)"
  fi
}
# The machine's load over the last minute and its cores.
bench_load() { echo "machine load $1: $(cut -d' ' -f1 /proc/loadavg) (1-minute average, $(nproc) cores)"; }
# "median M s (min A, max B, N rounds)" of the numbers given; fewer than five is a failure.
bench_median() {
  [ $# -ge 5 ] || { echo "FAILED: $# rounds, fewer than 5"; return 1; }
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %.3f s (min %.3f, max %.3f, %d rounds)\n", m, v[1], v[NR], NR }'
}
# The median alone of the numbers given.
bench_median_value() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
