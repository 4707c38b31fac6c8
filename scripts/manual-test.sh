#!/usr/bin/env bash
# The manuals built as the installation builds them, from the screenshots the road walk has just taken
# (tests/road, the fixture of this test), and checked as a reader meets them: each manual exists, its title
# and every chapter heading of its source are found in its text by a PDF text reader, its fonts are
# embedded, it holds one picture for each screenshot its source names, and every picture is one the walk
# took from the programs of this build (its manifest). A picture changed after it was taken, or taken from
# other programs, is refused by the build with a message.
# Usage: manual-test.sh PROGRAM_FOLDER SHOT_FOLDER...
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:?program folder}
shift
# Without the handwritten digits the walk stops before the reading (it fills the sheets with them).
if [ -n "${MNIST_DIR:-}" ] && [ ! -f "$MNIST_DIR/0.json" ]; then
  echo "manual-test: SKIPPED: no handwritten digits (scripts/fetch-mnist.sh): the walk took no pictures of the reading"
  exit 77
fi
fail=0
bad() { echo "FAILED: $*"; fail=1; }

start=$(date +%s%N)
"$ROOT/scripts/build-manual.sh" "$BIN" "$@" || bad "the manuals' build reported a problem"
echo "manual-test: the manuals built in $((($(date +%s%N) - start) / 1000000)) ms"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected_programs="$(for p in NaloTerb.exe RELVAN.exe; do printf 'program %s %s\n' "$p" "$(sha256sum < "$BIN/$p" | cut -d' ' -f1)"; done)"
manifest="$BIN/マニュアル/.manifest"
[ "$(grep '^program ' "$manifest" | sort -u)" = "$(echo "$expected_programs" | sort -u)" ] \
  || bad "the pictures' manifest names other programs than this build's"
for src in "$ROOT"/data/manual/*.md; do
  name=$(basename "$src" .md)
  pdf="$BIN/マニュアル/$name.PDF"
  [ -s "$pdf" ] || { bad "no manual $pdf"; continue; }
  text="$work/$name.txt"
  pdftotext -layout "$pdf" "$text"
  squeezed="$(tr -d ' \n' < "$text")"
  while IFS= read -r heading; do
    [[ "$squeezed" == *"$(echo "$heading" | tr -d ' ')"* ]] || bad "$name: heading not found in its text: $heading"
  done < <(sed -n 's/^##* //p' "$src")
  pdffonts "$pdf" | awk 'NR > 2 && $(NF-4) != "yes" { exit 1 }' || bad "$name: a font is not embedded"
  wanted=$(grep -c '^!\[' "$src" || true)
  mkdir -p "$work/$name"
  pdfimages "$pdf" "$work/$name/img"
  got=$(find "$work/$name" -name 'img-*' | wc -l)
  [ "$got" = "$wanted" ] || bad "$name: $got pictures, its source names $wanted"
  if [ "$got" -gt 0 ]; then
    while read -r hash img; do
      grep -q "^shot .* $hash\$" "$manifest" || bad "$name: a picture ($(basename "$img")) that the walk of this build did not take"
    done < <(python3 "$ROOT/scripts/manual.py" pixels "$work/$name"/img-*)
  fi
  echo "manual-test: $name.PDF: $(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }') pages, $got pictures, $(wc -l < "$text") lines of text"
done

# A picture changed after it was taken is refused, and so are pictures of other programs: each said (on a
# one-page source of its own).
if [ $# -gt 0 ] && ls "$1"/*.bmp >/dev/null 2>&1; then
  mkdir -p "$work/bin" "$work/shots" "$work/src"
  cp "$BIN/NaloTerb.exe" "$BIN/RELVAN.exe" "$work/bin/"
  cp "$1"/*.bmp "$1/manifest.txt" "$work/shots/"
  first=$(ls "$work/shots"/*.bmp | head -1)
  shot=$(basename "$first" .bmp)
  printf '# 確認\n\n![図](%s)\n' "${shot#[0-9][0-9]_}" > "$work/src/check.md"
  convert "$first" -fill red -draw 'point 1,1' "BMP3:$first"
  out=$(python3 "$ROOT/scripts/manual.py" build "$work/bin" "$work/src" "$work/shots" 2>&1) && bad "a changed picture was taken"
  [[ "$out" == *"was changed after it was taken"* ]] || bad "no message for a changed picture: $out"
  printf 'x' >> "$work/bin/NaloTerb.exe"
  out=$(python3 "$ROOT/scripts/manual.py" build "$work/bin" "$work/src" "$work/shots" 2>&1) && bad "pictures of other programs were taken"
  [[ "$out" == *"were taken from other programs"* ]] || bad "no message for pictures of other programs: $out"
  [ "$(pdfimages -list "$work/bin/マニュアル/check.PDF" | tail -n +3 | wc -l)" = 0 ] || bad "a refused picture is in the manual"
fi
[ "$fail" = 0 ] && echo "manual-test: passed"
exit "$fail"
