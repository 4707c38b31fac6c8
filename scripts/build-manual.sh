#!/usr/bin/env bash
# Builds the manuals from their text sources: every data/manual/NAME.txt (UTF-8) becomes "NAME.PDF" in the
# "マニュアル" folder of the output folder (the program folder), set in a Japanese Gothic face by paps and
# turned into PDF by Ghostscript's ps2pdf. Usage: build-manual.sh output-folder
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:?output folder}/マニュアル
mkdir -p "$OUT"
for src in "$ROOT"/data/manual/*.txt; do
  name=$(basename "$src" .txt)
  tmp="$OUT/.$name.$$"
  paps --font="IPAGothic 11" --paper=a4 --left-margin=54 --top-margin=54 "$src" > "$tmp.ps"
  ps2pdf "$tmp.ps" "$tmp.pdf"
  rm -f "$tmp.ps"
  mv "$tmp.pdf" "$OUT/$name.PDF"
done
