#!/usr/bin/env bash
# Creates the project's Wine prefix and ODBC driver list inside the build folder, once.
set -euo pipefail
. "$(dirname "$0")/env.sh"
mkdir -p "$BUILD_DIR" "$ODBCSYSINI"

odbclib=/usr/lib/x86_64-linux-gnu/odbc
cat > "$ODBCSYSINI/odbcinst.ini" <<INI
[SQLite3 ODBC Driver]
Description=SQLite3 (serves database kinds 1 and 4)
Driver=$odbclib/libsqlite3odbc.so
Setup=$odbclib/libsqlite3odbc.so
UsageCount=1

[PostgreSQL Unicode]
Description=PostgreSQL Unicode (serves database kind 2)
Driver=$odbclib/psqlodbcw.so
Setup=$odbclib/psqlodbcw.so
UsageCount=1
INI
[ -f "$ODBCINI" ] || : > "$ODBCINI"

# Wine's symbol font (title-bar and scroll-bar symbols, the close box of message boxes) from Debian's
# fonts-wine, in the prefix's font folder, where Wine loads it: Debian's Wine does not find it by itself,
# and without it the symbols draw as the letters "0 1 r".
wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d "$fonts" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp -u /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
}

if [ -f "$WINEPREFIX/.project-ready-3" ]; then
  wine_fonts
  exit 0
fi
echo "wine-prefix: creating $WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w

# The system's font faces resolve to the IPA fonts; the handwriting face to an installed stand-in.
reg="$BUILD_DIR/fonts.reg"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"ＭＳ 明朝"="IPAMincho"\r\n'
  printf '"ＭＳ ゴシック"="IPAGothic"\r\n'
  printf '"ＭＳ Ｐ明朝"="IPAPMincho"\r\n'
  printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n'
  printf '"MS Mincho"="IPAMincho"\r\n'
  printf '"MS Gothic"="IPAGothic"\r\n'
  printf '"MS PMincho"="IPAPMincho"\r\n'
  printf '"MS PGothic"="IPAPGothic"\r\n'
  printf '"NALOTESK"="IPAexGothic"\r\n'
  printf '"MS UI Gothic"="IPAPGothic"\r\n'   # Wine's Japanese captions and dialogs
  # Xvfb has no window manager: unmanaged windows hide at once instead of waiting 2 s for one.
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
  printf '"Managed"="N"\r\n'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
wineserver -w
wine_fonts
touch "$WINEPREFIX/.project-ready-3"
echo "wine-prefix: ready"
