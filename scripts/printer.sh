#!/usr/bin/env bash
# Real printing: starts the CUPS scheduler when it is not running and, when the machine has no printer,
# adds the PDF printer (cups-pdf) and makes it the default. Prints the folder the PDF printer writes to.
# Only CUPS's own lpadmin writes under /etc. Safe to run again.
set -euo pipefail
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! command -v cupsd >/dev/null 2>&1; then
  echo "printer: CUPS is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  $SUDO cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
fi
lpstat -r | grep -q "is running" || { echo "printer: the CUPS scheduler did not start" >&2; exit 1; }
if ! lpstat -v 2>/dev/null | grep -q .; then
  ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
  $SUDO lpadmin -p PDF -v cups-pdf:/ -E -m "$ppd" 2>/dev/null
  $SUDO lpadmin -d PDF
  echo "printer: added the PDF printer" >&2
fi
if ! lpstat -d 2>/dev/null | grep -q "destination:"; then
  first=$(lpstat -v | sed -n '1s/^device for \([^:]*\):.*/\1/p')
  [ -n "$first" ] && $SUDO lpadmin -d "$first"
fi
# Where the PDF printer writes: the Out key of cups-pdf.conf, ${HOME} standing for the user's home.
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
[ -n "$out" ] || out='${HOME}/PDF'
echo "${out//\$\{HOME\}/$HOME}"
