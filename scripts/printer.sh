#!/usr/bin/env bash
# Real printing: starts the CUPS scheduler when it is not running and, when the machine has no printer,
# adds the PDF printer (cups-pdf) and makes it the default. Prints the folder the PDF printer writes to.
# Only CUPS's own lpadmin writes under /etc. Safe to run again.
#   printer.sh [--started-file FILE]   when this call starts the scheduler, it says so and writes its
#                                      process id to FILE, so that the caller can stop what it started
#   printer.sh --stop                  stops the scheduler that runs now (a test may have stopped the one its
#                                      command started and started another), and waits until that one has ended
set -euo pipefail
started_file=""
[ "${1:-}" = --started-file ] && started_file="${2:-}"
export LC_ALL=C LANG=C # lpstat answers in the locale's language
export PATH="$PATH:/usr/sbin:/sbin" # cupsd and lpadmin lie outside a user's own PATH
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! command -v cupsd >/dev/null 2>&1; then
  echo "printer: CUPS is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# Each answer is taken whole before it is searched: grep -q leaving early would fail the pipe.
running() { case "$(lpstat -r 2>/dev/null || true)" in *"is running"*) return 0 ;; *) return 1 ;; esac; }
if [ "${1:-}" = --stop ]; then
  pid="$(cat /run/cups/cupsd.pid 2>/dev/null || pgrep -o -x cupsd || true)"
  [ -n "$pid" ] || exit 0
  $SUDO kill "$pid" 2>/dev/null || true
  # Waits for that process alone: another command's session may start a scheduler of its own meanwhile.
  for _ in $(seq 1 50); do
    [ -d "/proc/$pid" ] || exit 0
    sleep 0.1
  done
  echo "printer: the CUPS scheduler did not stop" >&2
  exit 1
fi
if ! running; then
  $SUDO cupsd
  for _ in $(seq 1 50); do
    running && break
    sleep 0.1
  done
  running || { echo "printer: the CUPS scheduler did not start" >&2; exit 1; }
  pid="$(cat /run/cups/cupsd.pid 2>/dev/null || pgrep -n -x cupsd || true)"
  echo "printer: started the printing service (the CUPS scheduler, process $pid)" >&2
  [ -n "$started_file" ] && echo "$pid" > "$started_file"
fi
if [ -z "$(lpstat -v 2>/dev/null || true)" ]; then
  ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
  $SUDO lpadmin -p PDF -v cups-pdf:/ -E -m "$ppd" 2>/dev/null
  $SUDO lpadmin -d PDF
  echo "printer: added the PDF printer" >&2
fi
case "$(lpstat -d 2>/dev/null || true)" in
  *"destination:"*) ;;
  *) first=$(lpstat -v | sed -n '1s/^device for \([^:]*\):.*/\1/p')
     [ -n "$first" ] && $SUDO lpadmin -d "$first" ;;
esac
# Where the PDF printer writes: the Out key of cups-pdf.conf, ${HOME} standing for the user's home.
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
[ -n "$out" ] || out='${HOME}/PDF'
echo "${out//\$\{HOME\}/$HOME}"
