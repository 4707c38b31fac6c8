#!/usr/bin/env bash
# Scores digit network settings on validation folds: for each fold, trains one network per seed with the
# given mkdic options on the other three quarters of the training digits (five side by side on one thread
# each, as build-dic.sh does) and prints valdic's figures on that fold's digits and on the 10,000 digits of
# other writers that no network learns: each network alone, all of them together and as the engine reads them.
# Usage: tools/ocrdic/validate.sh "FOLDS" "SEEDS" MKDIC_OPTIONS...
#   e.g. tools/ocrdic/validate.sh "0 2" "20261214 2 3 4 5 6 7" --epochs 40 --strength 1.3 --shape 16,32,256 \
#        --digits-only --fonts tools/ocrdic/fonts.txt
#   (--more "$(scripts/fetch-mnist.sh --more)" trains on the larger collection as build-dic.sh does)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -ge 2 ] || { echo "usage: $0 \"FOLDS\" \"SEEDS\" MKDIC_OPTIONS..." >&2; exit 2; }
folds="$1" seeds="$2"
shift 2
digits="$("$ROOT/scripts/fetch-mnist.sh")"
others="$("$ROOT/scripts/fetch-mnist.sh" --more)"
out="$ROOT/build/host/validate"
mkdir -p "$out"
g++ -O3 -march=x86-64-v3 -std=c++17 -pthread -I"$ROOT" $(pkg-config --cflags freetype2) -o "$ROOT/build/host/mkdic" \
    "$ROOT/tools/ocrdic/mkdic.cpp" "$ROOT/platform/tesk32/tesk_net.cpp" "$ROOT/platform/tesk32/tesk_kanji.cpp" \
    $(pkg-config --libs freetype2)
g++ -O3 -march=x86-64-v3 -std=c++17 -I"$ROOT" -o "$ROOT/build/host/valdic" "$ROOT/tools/ocrdic/valdic.cpp" \
    "$ROOT/platform/tesk32/tesk_net.cpp" "$ROOT/platform/tesk32/tesk_kanji.cpp"
running=0
for fold in $folds; do
  for seed in $seeds; do
    if [ "$running" -ge 5 ]; then
      wait -n
      running=$((running - 1))
    fi
    nice -n 10 "$ROOT/build/host/mkdic" "$digits" "$out/f$fold-s$seed.dic" --fold "$fold" --seed "$seed" \
      --threads 1 "$@" > "$out/f$fold-s$seed.log" &
    running=$((running + 1))
  done
done
while [ "$running" -gt 0 ]; do
  wait -n
  running=$((running - 1))
done
for fold in $folds; do
  blocks=()
  for seed in $seeds; do blocks+=("$out/f$fold-s$seed.dic"); done
  echo "fold $fold:"
  "$ROOT/build/host/valdic" "$digits" "$fold" "${blocks[@]}" | grep -v '^digit '
  echo "fold $fold's networks on the digits of other writers:"
  "$ROOT/build/host/valdic" --others "$others" "${blocks[@]}" | grep -v '^digit '
done
