#!/usr/bin/env bash
# Tests the layering check on a scratch tree: the project's rules pass a downward include and refuse an
# upward one, naming its file and line, between top folders and between the rooms of one folder, in quotes
# or angle brackets, and a room kept to the folders its line names; a header that declares what only a
# higher room defines is refused, one that declares what a lower room defines passes.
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
mkdir -p "$scratch/entry/list"
printf '// lower\nint LstLower(int row);\n' >"$scratch/entry/list/lower.h"
printf 'int LstLower(int row) { return row; }\nstatic int LstHigher() { return 0; }\n' >"$scratch/entry/records/lower.cpp"
"$here/layers.sh" "$scratch" || { echo "layers-test: downward includes refused" >&2; exit 1; }

printf '// scratch\n#include "common/str.h"\n  #include "entry/list/lst_rows.h"\n' >"$scratch/framework/screen/up.cpp"
printf '#include "ocr/engine/ocr_img.h"\n' >"$scratch/entry/up.h"
printf '#include "ocr/engine/ocr_eng.h"\n#include "ocr/run/ocr_run.h"\n' >"$scratch/ocr/engine/up.cpp"
printf '#include "entry/list/lst_wnd.h"\n' >"$scratch/entry/records/up.cpp"
printf '// declared below what defines it\nint LstHigher();\n' >"$scratch/entry/records/higher.h"
printf 'int LstHigher()\n{\n    return 1;\n}\n' >"$scratch/entry/list/higher.cpp"
printf '#include <cstdio>\n#include <sys/stat.h>\n#include "framework/paint/img.h"\n#include <entry/menus/men.h>\n' >"$scratch/ocr/engine/wide.cpp"
if out="$("$here/layers.sh" "$scratch")"; then
    echo "layers-test: upward includes passed" >&2
    exit 1
fi
for want in 'framework/screen/up.cpp:3: framework/ may not include "entry/list/lst_rows.h"' \
            'entry/up.h:1: entry/ may not include "ocr/engine/ocr_img.h"' \
            'ocr/engine/up.cpp:2: ocr/engine/ may not include "ocr/run/ocr_run.h"' \
            'entry/records/up.cpp:1: entry/records/ may not include "entry/list/lst_wnd.h"' \
            'ocr/engine/wide.cpp:4: ocr/engine/ may not include "entry/menus/men.h"' \
            'entry/records/higher.h:2: entry/records/ may not declare LstHigher, defined in entry/list/higher.cpp'; do
    grep -qF "$want" <<<"$out" || { echo "layers-test: no line \"$want\" in:" >&2; echo "$out" >&2; exit 1; }
done
[[ $(wc -l <<<"$out") -eq 6 ]] || { echo "layers-test: more than the six upward reaches named:" >&2; echo "$out" >&2; exit 1; }
echo "layers-test: passed"
