#!/usr/bin/env bash
# Tests the layering check on a scratch tree: the project's rules pass a downward include and refuse an
# upward one, naming its file and line, between top folders and between the rooms of one folder, in quotes
# or angle brackets, and a room kept to the folders its line names.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$here/../LAYERS" "$scratch/LAYERS"
mkdir -p "$scratch/framework/screen" "$scratch/entry" "$scratch/ocr/run" "$scratch/ocr/engine" "$scratch/entry/records"
printf '#include "common/str.h"\n#include "framework/screen/scr.h"\n' >"$scratch/framework/screen/down.cpp"
printf '#include "framework/screen/scr.h"\n#include "output/out_dev.h"\n' >"$scratch/entry/down.cpp"
printf '#include "ocr/engine/ocr_img.h"\n#include "ocr/run/ocr_sheet.h"\n#include "entry/list/lst_wnd.h"\n' >"$scratch/ocr/run/down.cpp"
printf '#include "entry/fields/sel.h"\n' >"$scratch/entry/records/down.cpp"
"$here/layers.sh" "$scratch" || { echo "layers-test: downward includes refused" >&2; exit 1; }

printf '// scratch\n#include "common/str.h"\n  #include "entry/list/lst_rows.h"\n' >"$scratch/framework/screen/up.cpp"
printf '#include "ocr/engine/ocr_img.h"\n' >"$scratch/entry/up.h"
printf '#include "ocr/engine/ocr_eng.h"\n#include "ocr/run/ocr_run.h"\n' >"$scratch/ocr/engine/up.cpp"
printf '#include "entry/list/lst_wnd.h"\n' >"$scratch/entry/records/up.cpp"
printf '#include <cstdio>\n#include <sys/stat.h>\n#include "framework/paint/img.h"\n#include <entry/menus/men.h>\n' >"$scratch/ocr/engine/wide.cpp"
if out="$("$here/layers.sh" "$scratch")"; then
    echo "layers-test: upward includes passed" >&2
    exit 1
fi
for want in 'framework/screen/up.cpp:3: framework/ may not include "entry/list/lst_rows.h"' \
            'entry/up.h:1: entry/ may not include "ocr/engine/ocr_img.h"' \
            'ocr/engine/up.cpp:2: ocr/engine/ may not include "ocr/run/ocr_run.h"' \
            'entry/records/up.cpp:1: entry/records/ may not include "entry/list/lst_wnd.h"' \
            'ocr/engine/wide.cpp:4: ocr/engine/ may not include "entry/menus/men.h"'; do
    grep -qF "$want" <<<"$out" || { echo "layers-test: no line \"$want\" in:" >&2; echo "$out" >&2; exit 1; }
done
[[ $(wc -l <<<"$out") -eq 5 ]] || { echo "layers-test: more than the five upward includes named:" >&2; echo "$out" >&2; exit 1; }
echo "layers-test: passed"
