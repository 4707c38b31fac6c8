#!/usr/bin/env bash
# Runs a command where "localhost" resolves to ::1 before 127.0.0.1, as on a stock Debian machine: in a
# mount namespace of its own, a hosts file that says so is laid over /etc/hosts for that command alone
# (the machine's file is not touched). Exits 77 (skipped) where no namespace can be made.
set -uo pipefail
hosts="$(mktemp)"
trap 'rm -f "$hosts"' EXIT
printf '::1\tlocalhost ip6-localhost ip6-loopback\n127.0.0.1\tlocalhost\n' > "$hosts"
if ! unshare -m true 2>/dev/null; then
  echo "ipv6-first: no mount namespace can be made here (unshare -m needs root): skipped"
  exit 77
fi
exec unshare -m bash -c 'mount --bind "$0" /etc/hosts && exec "$@"' "$hosts" "$@"
