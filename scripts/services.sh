# Sourced: the list of the services that a command starts, and the check at its end of which of them still run.
# The scripts that start a service (display.sh, pg.sh, session.sh, wine-run.sh, road.sh) write it down in the file
# SERVICES_LIST names, when a command set one: a line "KIND<tab>WHAT", KIND one of
#   xvfb PID | pg DATA-FOLDER | wineserver SERVER-FOLDER-NAME | cups -
# (the printing service is written down by the command that started it: a test may stop it and start it anew).

# Starts the list of the calling command (exported, so that the scripts and tests it runs add to it).
services_begin() {
  SERVICES_LIST="$(mktemp "${TMPDIR:-/tmp}/services.XXXXXX")"
  export SERVICES_LIST
}

# Writes down a service just started: KIND WHAT.
service_started() {
  [ -n "${SERVICES_LIST:-}" ] && printf '%s\t%s\n' "$1" "$2" >>"$SERVICES_LIST"
  return 0
}

# The name of Wine's server folder of a prefix, where its wineserver works: server-DEVICE-INODE (hex), in a
# temporary folder of the user's.
wineserver_folder() { # prefix
  local device inode
  device="$(stat -c %D "$1" 2>/dev/null)" && inode="$(stat -c %i "$1" 2>/dev/null)" || return 1
  printf 'server-%s-%x' "$device" "$inode"
}

# True while the service runs.
service_running() { # kind what
  local pid folder processes
  case "$1" in
    xvfb) ps -p "$2" >/dev/null 2>&1 ;;
    cups) pgrep -x cupsd >/dev/null 2>&1 ;;
    pg) # the server's own command line names its data folder (taken whole: a search would find itself)
      processes="$(ps -eo args= 2>/dev/null)"
      [[ "$processes" == *"-D $2 "* ]] ;;
    wineserver)
      for pid in $(pgrep -u "$(id -u)" wineserver 2>/dev/null); do
        folder="$(readlink "/proc/$pid/cwd" 2>/dev/null)"
        [ "${folder##*/}" = "$2" ] && return 0
      done
      return 1 ;;
    *) return 1 ;;
  esac
}

service_name() { # kind what
  case "$1" in
    xvfb) echo "the X display (Xvfb, process $2)" ;;
    cups) echo "the printing service (the CUPS scheduler, process $(pgrep -x -o cupsd 2>/dev/null || echo '?'))" ;;
    pg) echo "the PostgreSQL cluster in $2" ;;
    wineserver) echo "a wineserver (its folder $2)" ;;
  esac
}

# At the end of a command: lists what it started and still runs (a service just stopped gets 5 s to end). The
# kinds named after the command's name are left running on purpose and said so. False when anything else runs.
services_check() { # command [kind left running...]
  local command=$1 kind what left wanted others=0 kept=0 _
  shift
  [ -f "${SERVICES_LIST:-}" ] || return 0
  while IFS=$'\t' read -r kind what; do
    wanted=""
    for left in "$@"; do [ "$kind" = "$left" ] && wanted=1; done
    if [ -z "$wanted" ]; then
      for _ in $(seq 50); do
        service_running "$kind" "$what" || break
        sleep 0.1
      done
    fi
    service_running "$kind" "$what" || continue
    if [ -n "$wanted" ]; then
      echo "$command: left running for you: $(service_name "$kind" "$what")"
      kept=1
    else
      echo "$command: STILL RUNNING, though this command started it: $(service_name "$kind" "$what")" >&2
      others=1
    fi
  done < <(sort -u "$SERVICES_LIST")
  if [ "$others" = 0 ] && [ "$kept" = 1 ]; then
    echo "$command: nothing else that it started is running"
  elif [ "$others" = 0 ]; then
    echo "$command: everything it started is stopped"
  fi
  rm -f "$SERVICES_LIST"
  return "$others"
}
