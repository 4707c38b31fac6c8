#!/usr/bin/env bash
# Tests the layering check on a scratch tree: the project's rules pass a downward include and refuse an
# upward one, naming its file and line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$here/../LAYERS" "$scratch/LAYERS"
mkdir -p "$scratch/framework/screen" "$scratch/entry"
printf '#include "common/str.h"\n#include "framework/screen/scr.h"\n' >"$scratch/framework/screen/down.cpp"
printf '#include "framework/screen/scr.h"\n#include "output/out_dev.h"\n' >"$scratch/entry/down.cpp"
"$here/layers.sh" "$scratch" || { echo "layers-test: downward includes refused" >&2; exit 1; }

printf '// scratch\n#include "common/str.h"\n  #include "entry/list/lst_rows.h"\n' >"$scratch/framework/screen/up.cpp"
printf '#include "ocr/engine/ocr_img.h"\n' >"$scratch/entry/up.h"
if out="$("$here/layers.sh" "$scratch")"; then
    echo "layers-test: upward includes passed" >&2
    exit 1
fi
for want in 'framework/screen/up.cpp:3: framework/ may not include "entry/list/lst_rows.h"' \
            'entry/up.h:1: entry/ may not include "ocr/engine/ocr_img.h"'; do
    grep -qF "$want" <<<"$out" || { echo "layers-test: no line \"$want\" in:" >&2; echo "$out" >&2; exit 1; }
done
[[ $(wc -l <<<"$out") -eq 2 ]] || { echo "layers-test: more than the two upward includes named:" >&2; echo "$out" >&2; exit 1; }
echo "layers-test: passed"
