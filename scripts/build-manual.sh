#!/usr/bin/env bash
# The manuals: every data/manual/NAME.md becomes "NAME.PDF" in the "マニュアル" folder of the program folder,
# laid out by scripts/manual.py (searchable text, the Japanese face embedded) with screenshots of the real
# windows, taken by the road walk (tests/road/road_walk_test) from the programs of this build.
#
#   build-manual.sh PROGRAM_FOLDER [SHOT_FOLDER...]
#       with shot folders: the manuals from those screenshots, each folder checked against its manifest (its
#       pictures unchanged, taken from the programs of PROGRAM_FOLDER); without: the walk run first in the
#       build's test folder (built when missing), on a display and wineserver of its own (scripts/session.sh:
#       its clicks never reach the user's desktop), stopped when it ends. Nothing is done when the manuals
#       were made from these programs and sources already, also when their walk failed then: a failed walk
#       is said once and tried again only when what it depends on changed (or with --again).
#   build-manual.sh --again PROGRAM_FOLDER
#       the walk and the manuals made anew, though nothing changed.
#   build-manual.sh --manifest SHOT_FOLDER PROGRAM_FOLDER
#       the manifest of a shot folder, written by the walk as it ends: the programs' hashes and each picture's.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
layout="$ROOT/scripts/manual.py"

if [ "${1:-}" = "--manifest" ]; then
  exec python3 "$layout" manifest "${2:?shot folder}" "${3:?program folder}"
fi

again=0
[ "${1:-}" = "--again" ] && { again=1; shift; }
BIN=$(cd "${1:?program folder}" && pwd)
shift
OUT="$BIN/マニュアル"
mkdir -p "$OUT" 2>/dev/null && [ -w "$OUT" ] || { echo "build-manual: the folder $OUT cannot be written" >&2; exit 1; }
# What the manuals are made from: their sources, the layout, the programs the screenshots show and the walk
# that takes them.
stamp="$( (cat "$ROOT"/data/manual/*.md "$layout" "$0" "$BIN/NaloTerb.exe" "$BIN/RELVAN.exe" \
             "$ROOT"/tests/road/road_walk_test.cpp "$ROOT"/tests/support/*.cpp) | sha256sum | cut -d' ' -f1)"
if [ $# -eq 0 ] && [ "$again" = 0 ] && [ -f "$OUT/.made" ] && [ "$(head -n 1 "$OUT/.made")" = "$stamp" ]; then
  echo "build-manual: the manuals are up to date"
  exit 0
fi
rm -f "$OUT/.made"
walk_failed="" walked=0

if [ $# -eq 0 ]; then
  walked=1
  walk="$BIN/../tests/road"
  echo "build-manual: building the road walk that takes the screenshots"
  cmake --build "$(cd "$BIN/.." && pwd -P)" -j "${BUILD_JOBS:-$(nproc)}" --target road_walk_test RELVAN >/dev/null
  "$ROOT/scripts/fetch-mnist.sh" >/dev/null || echo "build-manual: no handwritten digits: the reading's pictures are missing" >&2
  unset DISPLAY
  # The walk reads and writes the embedded databases: no database cluster (it left its data folder in /tmp).
  SESSION_TEST_SERVER=0 . "$ROOT/scripts/session.sh"
  echo "build-manual: taking the screenshots (the road walked through the windows, a few minutes)"
  # The walk's programs installed in a folder the programs see as P:\bin, as a user's installation is seen
  # (scripts/run.sh), so that the pictures show a user's folders: on a copy of the Wine prefix whose drive P:
  # lies on a scratch folder; the user's prefix and its P: stay as they are.
  walk_root="$(cd "$BIN/.." && pwd -P)/manual-walk" walk_prefix="$BUILD_DIR/wineprefix-manual"
  rm -rf "$walk_root" "$walk_prefix"
  mkdir -p "$walk_root/bin"
  cp -a "$WINEPREFIX" "$walk_prefix"
  ln -sfn "$walk_root" "$walk_prefix/dosdevices/p:"
  ln -sfn "$(cd -P "$BIN/.." && pwd)" "$walk_prefix/dosdevices/q:" # the walk's own folders, without blanks
  (cd "$walk" && WINEPREFIX="$walk_prefix" ROAD_WALK_FOLDER='P:\bin' wine road_walk_test.exe \
    --gtest_filter='Kinds/RoadWalk.FromTheStartMenuByClicksAndKeys/Kind1:RoadWalk.MenusOfTheOtherModes' \
    > "$walk/manual_walk.log" 2>&1) || walk_failed="$walk/manual_walk.log"
  WINEPREFIX="$walk_prefix" wineserver -k 2>/dev/null || true
  rm -rf "$walk_root" "$walk_prefix"
  session_end
  trap - EXIT
  set -- "$walk/road_walk_artefacts" "$walk/road_walk_modes_artefacts"
fi

made=0
python3 "$layout" build "$BIN" "$ROOT/data/manual" "$@" && made=1
if [ "$made" = 1 ] && [ -z "$walk_failed" ]; then
  echo "$stamp" > "$OUT/.made"
  echo "build-manual: the manuals are in $OUT"
  exit 0
fi
missing="the manuals in $OUT were made with pictures missing (each marked in them)"
[ "$made" = 1 ] && missing="the manuals in $OUT were made from the pictures an earlier walk took of these programs"
[ -n "$walk_failed" ] && missing="the walk that takes the manuals' screenshots failed (its log: $walk_failed): $missing"
if [ "$walked" = 1 ] && [ -n "$(ls "$OUT"/*.PDF 2>/dev/null)" ]; then
  # Written down, so that the next start does not walk again for minutes to fail the same way.
  printf '%s\n%s\n' "$stamp" "$missing" > "$OUT/.made"
  missing="$missing. The walk is tried again when the programs or the manuals change; to try it now:"
  missing="$missing $ROOT/scripts/build-manual.sh --again \"$BIN\""
fi
echo "build-manual: $missing" >&2
exit 1
