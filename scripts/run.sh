#!/usr/bin/env bash
# Sets up, builds the installation (NaloTerb, RELVAN, DOVIMELK, the manuals, the screens and settings, the
# standard folders) and runs a program under Wine on the embedded SQLite databases.
#   run.sh [/S | /L]                    NaloTerb: /S the survey mode, /L the label mode, none the joined sheets
#   run.sh RELVAN|DOVIMELK [words...]   the other programs with their own command lines
set -euo pipefail
here="$(dirname "$0")"
program=NaloTerb
case "${1:-}" in
  [Rr][Ee][Ll][Vv][Aa][Nn] | [Rr][Ee][Ll][Vv][Aa][Nn].[Ee][Xx][Ee]) program=RELVAN; shift ;;
  [Dd][Oo][Vv][Ii][Mm][Ee][Ll][Kk] | [Dd][Oo][Vv][Ii][Mm][Ee][Ll][Kk].[Ee][Xx][Ee]) program=DOVIMELK; shift ;;
  [Nn][Aa][Ll][Oo][Tt][Ee][Rr][Bb] | [Nn][Aa][Ll][Oo][Tt][Ee][Rr][Bb].[Ee][Xx][Ee]) shift ;;
esac
"$here/setup.sh"
. "$here/env.sh"
# The build and the programs write the program folder (build/w64/bin): a folder or file there that this user
# cannot write (left by a run as another user) is said before anything is built.
for folder in "$ROOT" "$BUILD_DIR" "$BUILD_DIR/w64" "$BUILD_DIR/w64/bin"; do
  [ -e "$folder" ] || continue
  blocked="$(find "$folder" -maxdepth 1 ! -writable -print -quit 2>/dev/null)"
  [ "$folder" != "$BUILD_DIR/w64/bin" ] && [ -w "$folder" ] && blocked=""
  if [ -n "$blocked" ]; then
    echo "run: $blocked cannot be written by $(id -un) (it belongs to $(stat -c %U "$blocked")); the program" \
         "folder must be the user's: sudo chown -R $(id -un) \"$ROOT\"" >&2
    exit 1
  fi
done
# What this command starts is written down as it starts (scripts/services.sh) and checked at the end; the
# printing service alone stays running, for the user's printing.
. "$here/services.sh"
services_begin
trap 'services_check run cups' EXIT
cups_pid_file="$(mktemp)"
"$here/printer.sh" --started-file "$cups_pid_file" >/dev/null
if [ -s "$cups_pid_file" ]; then
  service_started cups -
  echo "run: the printing service (CUPS) was started for the programs' printing and stays running after them;" \
       "stop it with: scripts/printer.sh --stop"
fi
rm -f "$cups_pid_file"
"$here/build.sh" run # the installation; the test programs are the test command's
# The manuals, with screenshots of the windows (taken once; again only when the programs or the manuals change).
. "$here/env.sh"
"$here/build-manual.sh" "$BUILD_DIR/w64/bin" || echo "run: the manuals were made with pictures missing (see above)"
SESSION_TEST_SERVER=0 . "$here/session.sh"
[ -n "${SESSION_OWNS_DISPLAY:-}" ] &&
  echo "run: no desktop was given (DISPLAY unset): the programs show on the invisible display $DISPLAY" \
       "(a picture of it: import -display $DISPLAY -window root shot.png; to see them, run from a desktop)"
trap 'session_end; services_check run cups' EXIT
# The program folder is the current folder: the build put its screens, settings and path files there. The
# programs see it as P:\bin, a drive of the project's Wine prefix on the build folder: a short path without
# blanks, which NaloTerb requires of its folder, wherever and however deep the clone lies.
ln -sfn "$(cd -P "$BUILD_DIR/w64" && pwd)" "$WINEPREFIX/dosdevices/p:"
cd -P "$BUILD_DIR/w64/bin"
wine "$program.exe" "$@"
