#!/usr/bin/env bash
# Draws the key-button pictures from their text sources: every data/bitmaps/NAME.txt becomes NAME.BMP in the
# output folder (the program folder), a 24-bit Windows bitmap. A source holds "#" comments, colour lines
# "C RRGGBB" (one character, its colour) and rows of equal width; "." is the button face (light grey).
# Usage: draw-bitmaps.sh output-folder
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:?output folder}
mkdir -p "$OUT"

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

draw_one() {   # source
  local src=$1 name rows=() line
  declare -A colour=([.]=C0C0C0)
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
  if [ "$height" -eq 0 ]; then echo "draw-bitmaps: $src: no rows" >&2; exit 1; fi
  local stride=$(((width * 3 + 3) / 4 * 4)) pad=$(((width * 3 + 3) / 4 * 4 - width * 3))
  # Rows bottom first, blue green red, each padded to four bytes.
  local pixels="" y x c rgb
  for ((y = height - 1; y >= 0; y--)); do
    line=${rows[y]}
    if [ ${#line} -ne "$width" ]; then echo "draw-bitmaps: $src: row $((y + 1)) is not $width wide" >&2; exit 1; fi
    for ((x = 0; x < width; x++)); do
      c=${line:x:1}
      rgb=${colour[$c]:-}
      if [ -z "$rgb" ]; then echo "draw-bitmaps: $src: no colour for '$c'" >&2; exit 1; fi
      pixels+="\\x${rgb:4:2}\\x${rgb:2:2}\\x${rgb:0:2}"
    done
    for ((x = 0; x < pad; x++)); do pixels+='\x00'; done
  done
  local size=$((stride * height))
  {
    printf '%b' "BM$(le32 $((54 + size)))$(le32 0)$(le32 54)"
    printf '%b' "$(le32 40)$(le32 "$width")$(le32 "$height")$(le16 1)$(le16 24)$(le32 0)$(le32 $size)"
    printf '%b' "$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
    printf '%b' "$pixels"
  } > "$OUT/$name.BMP.tmp"
  mv "$OUT/$name.BMP.tmp" "$OUT/$name.BMP"
}

for src in "$ROOT"/data/bitmaps/*.txt; do
  draw_one "$src"
done
