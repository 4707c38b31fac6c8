#!/usr/bin/env bash
# Builds the programs' icons and cursors from their text sources: every data/icons/NAME.txt becomes NAME.ico,
# or NAME.cur when it names a hot spot, in the output folder. A source holds "hotspot X Y" (cursors only),
# colour lines "C RRGGBB" (one character, its colour) and 32 rows of 32 characters; "." is transparent.
# The image is stored 32-bit with its alpha and an AND mask, as Windows and Wine both read it.
# Usage: build-icons.sh [output folder] (default: $BUILD_DIR/icons)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-${BUILD_DIR:-$ROOT/build}/icons}
mkdir -p "$OUT"

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

build_one() {   # source
  local src=$1 name hotspot="" rows=() line
  declare -A colour=()
  name=$(basename "$src" .txt)
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    case "$line" in
      '#'*|'') ;;
      hotspot\ *) hotspot=${line#hotspot } ;;
      ?\ ??????) colour[${line:0:1}]=${line:2:6} ;;
      *) rows+=("$line") ;;
    esac
  done < "$src"
  if [ ${#rows[@]} -ne 32 ]; then echo "build-icons: $src: ${#rows[@]} rows, 32 wanted" >&2; exit 1; fi

  # Pixels bottom row first, blue green red alpha; the AND mask marks the transparent ones.
  local pixels="" mask="" y x c rgb bits
  for ((y = 31; y >= 0; y--)); do
    line=${rows[y]}
    if [ ${#line} -ne 32 ]; then echo "build-icons: $src: row $((y + 1)) is not 32 wide" >&2; exit 1; fi
    bits=0
    for ((x = 0; x < 32; x++)); do
      c=${line:x:1}
      if [ "$c" = . ]; then
        pixels+='\x00\x00\x00\x00'
        bits=$((bits | 1 << (31 - x)))
      else
        rgb=${colour[$c]:-}
        if [ -z "$rgb" ]; then echo "build-icons: $src: no colour for '$c'" >&2; exit 1; fi
        pixels+="\\x${rgb:4:2}\\x${rgb:2:2}\\x${rgb:0:2}\\xff"
      fi
    done
    mask+=$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((bits >> 24 & 255)) $((bits >> 16 & 255)) $((bits >> 8 & 255)) $((bits & 255)))
  done

  local type=1 field1=1 field2=32 ext=ico
  if [ -n "$hotspot" ]; then
    type=2 ext=cur
    read -r field1 field2 <<< "$hotspot"
  fi
  local imageSize=$((40 + 32 * 32 * 4 + 32 * 4))
  {
    printf '%b' "$(le16 0)$(le16 $type)$(le16 1)"
    printf '%b' '\x20\x20\x00\x00'"$(le16 "$field1")$(le16 "$field2")$(le32 $imageSize)$(le32 22)"
    printf '%b' "$(le32 40)$(le32 32)$(le32 64)$(le16 1)$(le16 32)$(le32 0)$(le32 $((imageSize - 40)))"
    printf '%b' "$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
    printf '%b' "$pixels$mask"
  } > "$OUT/$name.$ext.tmp"
  mv "$OUT/$name.$ext.tmp" "$OUT/$name.$ext"
}

for src in "$ROOT"/data/icons/*.txt; do
  build_one "$src"
done
