#!/usr/bin/env bash
# Fails on an include that breaks the layering of LAYERS (which folders each top folder may include),
# naming the file and line. Reads only the sources. Usage: layers.sh [root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
rules="$root/LAYERS"
[[ -f "$rules" ]] || { echo "layers: no rules file $rules" >&2; exit 2; }
cd "$root"
folders=()
for folder in $(awk '!/^#/ && NF { print $1 }' "$rules" | sort -u); do
    [[ -d "$folder" ]] && folders+=("$folder")
done
[[ ${#folders[@]} -gt 0 ]] || exit 0
# "file:line:header" for every quoted include of a path, in the folders the rules name
{ grep -rnHo --include='*.cpp' --include='*.h' --include='*.rc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' "${folders[@]}" || [[ $? -eq 1 ]]; } |
    sed -E 's/^([^:]*):([0-9]+):.*"([^"]*)"$/\1:\2:\3/' |
    awk -F: -v rules="$rules" '
        BEGIN {
            while ((getline line < rules) > 0) {
                if (line ~ /^[[:space:]]*#/ || line !~ /[^[:space:]]/) continue
                n = split(line, w, /[[:space:]]+/)
                for (i = 2; i <= n; i++) {
                    if (w[i] ~ /\//) header[w[1], w[i]] = 1; else allowed[w[1], w[i]] = 1
                }
            }
        }
        {
            split($1, p, "/"); from = p[1]
            split($3, q, "/"); to = q[1]
            if ((from, to) in allowed || (from, $3) in header) next
            printf "%s:%s: %s/ may not include \"%s\" (LAYERS)\n", $1, $2, from, $3
            bad++
        }
        END { exit bad ? 1 : 0 }'
