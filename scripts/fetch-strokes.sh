#!/usr/bin/env bash
# Fetches the pen-stroke data of the npm package "hanzi-writer-data" (one CHARACTER.json per character: its
# strokes' outlines and the median line a pen follows along each) into the build folder, once: the kanji
# classifier's trainer draws kanji with a pen along those lines, and the character benchmark reads drawings of
# a pen that training never used. Only the data files are read; the package's scripts are not run.
# Usage: fetch-strokes.sh   (prints the folder of the character files)
set -euo pipefail
. "$(dirname "$0")/env.sh"
data="$BUILD_DIR/strokes/node_modules/hanzi-writer-data"
if [ ! -f "$data/package.json" ]; then
  command -v npm >/dev/null || { echo "fetch-strokes: npm is missing (Debian package npm)" >&2; exit 1; }
  mkdir -p "$BUILD_DIR/strokes"
  npm install --loglevel=error --no-save --no-audit --no-fund --ignore-scripts --prefix "$BUILD_DIR/strokes" \
    hanzi-writer-data@2.0.1 >&2
fi
echo "$data"
