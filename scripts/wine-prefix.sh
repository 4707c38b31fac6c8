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

# The system's font faces resolve to the IPA fonts, the handwriting face to an installed stand-in: as
# printer copies of them (scripts/print-fonts.py) when those could be written, else as they are installed.
# The copies draw the same; through the PostScript printer driver they print fast and leave searchable text.
ipa=/usr/share/fonts/opentype
FACES=(
  "ＭＳ 明朝|IPAMincho|$ipa/ipafont-mincho/ipam.ttf"
  "ＭＳ ゴシック|IPAGothic|$ipa/ipafont-gothic/ipag.ttf"
  "ＭＳ Ｐ明朝|IPAPMincho|$ipa/ipafont-mincho/ipamp.ttf"
  "ＭＳ Ｐゴシック|IPAPGothic|$ipa/ipafont-gothic/ipagp.ttf"
  "MS Mincho|IPAMincho|"
  "MS Gothic|IPAGothic|"
  "MS PMincho|IPAPMincho|"
  "MS PGothic|IPAPGothic|"
  "NALOTESK|NALOTESK|$BUILD_DIR/fonts/NALOTESK.ttf"
)
# The handwriting face is made from a freely licensed longhand face (scripts/hand-font.py).
[ -f "$BUILD_DIR/fonts/NALOTESK.ttf" ] || python3 "$ROOT/scripts/hand-font.py" "$BUILD_DIR/fonts/NALOTESK.ttf" ||
  echo "wine-prefix: the handwriting face NALOTESK could not be made" >&2
PRINT_MARK="$WINEPREFIX/.project-print-fonts-3"
print_faces() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" files=() entry file
  for entry in "${FACES[@]}"; do
    file=${entry##*|}
    [ -n "$file" ] && files+=("$file")
  done
  command -v python3 >/dev/null 2>&1 || { echo "wine-prefix: python3 is missing (scripts/setup.sh installs it)" >&2; return 1; }
  python3 "$ROOT/scripts/print-fonts.py" "$fonts" "${files[@]}" >/dev/null
}
register_faces() { # 1: the copies were written
  local reg="$BUILD_DIR/fonts.reg" entry face family
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for entry in "${FACES[@]}"; do
      face=${entry%%|*}
      family=${entry#*|}
      family=${family%%|*}
      [ "$1" = 1 ] && family="$family Print"
      printf '"%s"="%s"\r\n' "$face" "$family"
    done
    printf '"MS UI Gothic"="IPAPGothic"\r\n' # Wine's Japanese captions and dialogs
    # Xvfb has no window manager: unmanaged windows hide at once instead of waiting 2 s for one.
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    printf '"Managed"="N"\r\n'
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  wineserver -w
}

if [ ! -f "$WINEPREFIX/.project-ready-3" ]; then
  echo "wine-prefix: creating $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  rm -f "$PRINT_MARK" # the faces are registered below
  touch "$WINEPREFIX/.project-ready-3"
  echo "wine-prefix: ready"
fi
wine_fonts
if [ ! -f "$PRINT_MARK" ]; then
  if print_faces; then
    register_faces 1
    touch "$PRINT_MARK"
    echo "wine-prefix: printer copies of the Japanese faces in place"
  else
    register_faces 0
    echo "wine-prefix: printing uses the installed faces: slow, and its PDF text cannot be searched" >&2
  fi
fi

# The machine's PDF viewer opens the manuals: ".pdf" is handed to Wine's winebrowser, which starts the
# first of its programs that exists, here the viewer found (Debian's evince, installed by the set-up, or
# another one the machine has). Without one, ".pdf" has no program: NaloTerb then says what to install.
pdf_viewer() {
  local v
  for v in evince atril okular qpdfview mupdf zathura; do
    command -v "$v" >/dev/null 2>&1 && { echo "$v"; return 0; }
  done
  return 0
}
register_pdf_viewer() {
  local viewer reg="$BUILD_DIR/pdf-viewer.reg"
  viewer="$(pdf_viewer)"
  [ "$(cat "$WINEPREFIX/.project-pdf-viewer" 2>/dev/null)" = "viewer=$viewer" ] && return 0
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    if [ -n "$viewer" ]; then
      printf '[HKEY_CURRENT_USER\\Software\\Classes\\.pdf]\r\n@="NaloTerb.PDF"\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Classes\\NaloTerb.PDF\\shell\\open\\command]\r\n'
      printf '@="\\"C:\\\\windows\\\\system32\\\\winebrowser.exe\\" \\"%%1\\""\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\r\n"Browsers"="%s,xdg-open"\r\n' "$viewer"
    else
      printf '[-HKEY_CURRENT_USER\\Software\\Classes\\.pdf]\r\n\r\n'
      printf '[-HKEY_CURRENT_USER\\Software\\Classes\\NaloTerb.PDF]\r\n'
    fi
  } > "$reg"
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  wineserver -w
  echo "viewer=$viewer" > "$WINEPREFIX/.project-pdf-viewer"
  [ -n "$viewer" ] || echo "wine-prefix: no PDF viewer: the manuals do not open (install Debian's evince)" >&2
}
register_pdf_viewer
