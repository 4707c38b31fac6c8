#!/usr/bin/env bash
# Builds the programs' button bitmaps from their text sources: every data/bitmaps/NAME.txt becomes NAME.BMP
# (24-bit, uncompressed) in the output folder. A source holds colour lines "C RRGGBB" (one character, its
# colour) and rows of equal width; "." is the button face's light grey.
# Usage: build-bitmaps.sh [output folder] (default: $BUILD_DIR/bin)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-${BUILD_DIR:-$ROOT/build}/bin}
mkdir -p "$OUT"

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

build_one() {   # source
  local src=$1 name rows=() line
  declare -A colour=([.]=c0c0c0)
  name=$(basename "$src" .txt)
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    case "$line" in
      '#'*|'') ;;
      ?\ ??????) colour[${line:0:1}]=${line:2:6} ;;
      *) rows+=("$line") ;;
    esac
  done < "$src"
  local height=${#rows[@]} width=${#rows[0]}
  local pad=$(((4 - width * 3 % 4) % 4)) pixels="" y x c rgb
  for ((y = height - 1; y >= 0; y--)); do   # bottom row first, blue green red
    line=${rows[y]}
    if [ ${#line} -ne "$width" ]; then echo "build-bitmaps: $src: row $((y + 1)) is not $width wide" >&2; exit 1; fi
    for ((x = 0; x < width; x++)); do
      c=${line:x:1}
      rgb=${colour[$c]:-}
      if [ -z "$rgb" ]; then echo "build-bitmaps: $src: no colour for '$c'" >&2; exit 1; fi
      pixels+="\\x${rgb:4:2}\\x${rgb:2:2}\\x${rgb:0:2}"
    done
    for ((x = 0; x < pad; x++)); do pixels+='\x00'; done
  done
  local size=$(((width * 3 + pad) * height))
  {
    printf 'BM'; printf "$(le32 $((54 + size)))"; printf "$(le32 0)"; printf "$(le32 54)"
    printf "$(le32 40)$(le32 "$width")$(le32 "$height")$(le16 1)$(le16 24)$(le32 0)$(le32 "$size")"
    printf "$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
    printf "$pixels"
  } > "$OUT/$name.BMP"
}

for src in "$ROOT"/data/bitmaps/*.txt; do build_one "$src"; done
