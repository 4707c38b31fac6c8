#!/usr/bin/env bash
# Measures how the kanji classifier reads kanji whose stroke skeletons training never drew. It trains the
# classifier as build-dic.sh does (the same settings and seed) but leaves every tenth kanji that the pens would
# draw (the 10th, 20th, ... of data/ocr/pen-kanji.txt's kind, in JIS code order) to the fonts alone, puts that
# block in place of the shipped dictionary's kanji block (the networks stay the shipped ones), and runs the
# character benchmark's pen kanji with it: the held-out pen along the held-out skeletons, beside the held-out
# pen along the skeletons that training drew, and the shipped dictionary on both sets. The shipped dictionary
# is not changed. About 30 minutes on an idle 8-core machine (three threads at low priority).
# Usage: tools/ocrdic/held-skeletons.sh [BIN_FOLDER]   (BIN_FOLDER: the w64 build's programs, build/w64/bin)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
. "$ROOT/scripts/env.sh"
. "$ROOT/tools/ocrdic/kanji-training.sh"
bin="$(cd "${1:-$BUILD_DIR/w64/bin}" && pwd)"
[ -f "$bin/ocr_digit_bench.exe" ] || { echo "held-skeletons: no ocr_digit_bench.exe in $bin (build first)" >&2; exit 1; }
strokes="$("$ROOT/scripts/fetch-strokes.sh")"
out="$BUILD_DIR/host/held-skeletons"
mkdir -p "$out"
began=$SECONDS
build_kanji_tools "$out"
if [ ! -f "$out/kanji.dic" ] || [ ! -f "$out/held-kanji.txt" ]; then # remove them to train again
  train_kanji "$out" "$out/kanji.dic" "$strokes" --pen-list "$out/pen-kanji.txt" --hold-skeletons 10 \
    --held-list "$out/held-kanji.txt"
fi
"$out/sealdic" "$out/pattern.dic" --kanji "$out/kanji.dic" "$ROOT/data/ocr/pattern.dic"
# The benchmark starts the engine from a folder holding the dictionary; the lists are host paths.
shipped="$ROOT/data/ocr/pen-kanji.txt" trained="$out/pen-kanji.txt" held="$out/held-kanji.txt"
cd "$bin"
echo "== the shipped dictionary (its pens drew every kanji of data/ocr/pen-kanji.txt)"
wine ocr_digit_bench.exe --pen-kanji "$(winepath -w "$bin")" \
  "$shipped" "along the stroke skeletons training drew (all of data/ocr/pen-kanji.txt)" \
  "$held" "along the skeletons of the held-out tenth, which this dictionary's training drew too"
echo "== the dictionary trained without the held-out tenth's skeletons (its networks the shipped ones)"
wine ocr_digit_bench.exe --pen-kanji "$(winepath -w "$out")" \
  "$trained" "along the stroke skeletons training drew (nine tenths)" \
  "$held" "along skeletons training never drew (every tenth kanji, learnt from fonts alone)"
echo "held-skeletons: done in $(((SECONDS - began) / 60)) min $(((SECONDS - began) % 60)) s"
