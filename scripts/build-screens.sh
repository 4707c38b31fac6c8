#!/usr/bin/env bash
# Builds the screen databases from their text sources: every data/screens/NAME.sql becomes NAME.mdb (an
# SQLite file, as the file database driver expects) in the output folder, its S_SCREEN, S_FIELD and S_LINE tables
# created from the layout file's SCRTBL and FLDTBL and LINTBL sections, then filled by the SQL. The layout files go
# beside them in Shift-JIS, with the table definitions of TESKDATA.SPC and, where they are still missing, the
# settings and path files of a fresh installation (data/install). Usage: build-screens.sh [output folder]
# [screen database names] (default: $BUILD_DIR/screens, every database)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-${BUILD_DIR:-$ROOT/build}/screens}
shift $(( $# > 0 ? 1 : 0 ))
mkdir -p "$OUT"
for spc in FSCRTBL3.SPC FSCRTBL2.SPC TESKDATA.SPC 調査項目.SPC 調査定義.SPC; do
  iconv -f UTF-8 -t CP932 "$ROOT/data/$spc" > "$OUT/$spc.tmp.$$"
  mv "$OUT/$spc.tmp.$$" "$OUT/$spc"
done

# CREATE TABLE text of one section of a layout file, with the column words the database layer uses.
create_table() {   # section table
  awk -v section="$1" -v table="$2" '
    function unq(s) { gsub(/^[ \t"]+|[ \t"\r]+$/, "", s); return s }
    $0 ~ "^" section { insec = 1; next }
    !insec { next }
    /^FIELD/ { part = "f"; next }
    /^INDEX/ { part = "i"; next }
    /^END/ { exit }
    part == "f" {
      n = split($0, t, ","); type = unq(t[2]); name = unq(t[3]); width = unq(t[4]) + 0; rep = unq(t[5]) + 0
      word = type == "char*" ? "varchar(" width ") default \047\047" : type == "char" ? "varchar(1) default \047\047" \
             : type == "int" ? "smallint default 0" : type == "long" ? "integer default 0" : "double default 0"
      if (rep >= 1 && rep <= 250) { for (i = 0; i < rep; i++) cols = cols sep sprintf("\"%s%02d\" %s", name, i, word); }
      else cols = cols sep "\"" name "\" " word
      sep = ", "
    }
    part == "i" && !keydone {
      split($0, t, ","); key = key ksep "\"" unq(t[1]) "\""; ksep = ", "
      if (unq(t[2]) != "\xe2\x96\xbd") keydone = 1
    }
    END { printf "create table \"%s\" (%s, primary key (%s));\n", table, cols, key }
  ' "$ROOT/data/FSCRTBL3.SPC"
}

# A user's settings and path files are never replaced.
for file in "$ROOT"/data/install/*; do
  target="$OUT/$(basename "$file")"
  if [ ! -e "$target" ]; then
    iconv -f UTF-8 -t CP932 "$file" > "$target.tmp.$$"
    mv "$target.tmp.$$" "$target"
  fi
done

# The standard folders of the definition files (survey mode and join mode), which the file dialog opens at, and
# the folder the folder-fed scanner reads (IK7SCAN.INI).
mkdir -p "$OUT/teigi" "$OUT/join" "$OUT/SCANIN"

if [ $# -gt 0 ]; then
  sources=()
  for name in "$@"; do sources+=("$ROOT/data/screens/$name.sql"); done
else
  sources=("$ROOT"/data/screens/*.sql)
fi
for src in "${sources[@]}"; do
  name=$(basename "$src" .sql)
  tmp="$OUT/$name.mdb.tmp.$$"
  rm -f "$tmp"
  { create_table SCRTBL S_SCREEN; create_table FLDTBL S_FIELD; create_table LINTBL S_LINE; cat "$src"; } | sqlite3 -bail "$tmp"
  mv "$tmp" "$OUT/$name.mdb"
done
