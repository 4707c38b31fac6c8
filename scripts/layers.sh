#!/usr/bin/env bash
# Fails on an include that breaks the layering of LAYERS, naming the file and line. LAYERS says which
# folders each top folder may include and, for a folder split into rooms ("ocr/run"), which rooms of its
# own folder each room may include; a room takes its folder's rule for the other folders unless its line
# names top folders too, which are then the only other folders it may include. A word ending in ".h" allows
# that one header: a single call that climbs. Includes in quotes and in angle brackets are read alike (an
# angle-bracket path whose first folder the rules do not name is the system's). Reads only the sources.
# Usage: layers.sh [root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
rules="$root/LAYERS"
[[ -f "$rules" ]] || { echo "layers: no rules file $rules" >&2; exit 2; }
cd "$root"
folders=()
for folder in $(awk '!/^#/ && NF { split($1, p, "/"); print p[1] }' "$rules" | sort -u); do
    [[ -d "$folder" ]] && folders+=("$folder")
done
[[ ${#folders[@]} -gt 0 ]] || exit 0
# "file:line:header:<" (or ":\"") for every include of a path, in the folders the rules name
{ grep -rnHo --include='*.cpp' --include='*.h' --include='*.rc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*/[^">]*[">]' "${folders[@]}" || [[ $? -eq 1 ]]; } |
    sed -E 's/^([^:]*):([0-9]+):.*(["<])([^">]*)[">]$/\1:\2:\4:\3/' |
    awk -F: -v rules="$rules" '
        # The longest unit of the rules (a room, else a top folder) that holds the path.
        function unit(path,    n, p, u) {
            n = split(path, p, "/")
            if (n > 2 && ((p[1] "/" p[2]) in room)) return p[1] "/" p[2]
            return p[1]
        }
        function top(u,    p) { split(u, p, "/"); return p[1] }
        BEGIN {
            while ((getline line < rules) > 0) {
                if (line ~ /^[[:space:]]*#/ || line !~ /[^[:space:]]/) continue
                n = split(line, w, /[[:space:]]+/)
                if (w[1] ~ /\//) room[w[1]] = 1; else known[w[1]] = 1
                for (i = 2; i <= n; i++) {
                    if (w[i] ~ /\.h$/) header[w[1], w[i]] = 1
                    else if (w[1] ~ /\// && w[i] !~ /\//) { outside[w[1], w[i]] = 1; narrowed[w[1]] = 1 }
                    else allowed[w[1], w[i]] = 1
                }
            }
        }
        {
            if ($4 == "<" && !(top($3) in known)) next # a system header
            from = unit($1); to = unit($3)
            if ((from, $3) in header || (top(from), $3) in header) next
            if (top(from) != top(to)) {
                if (from in narrowed ? (from, top(to)) in outside : (top(from), top(to)) in allowed) next
            } else if (from == to || (from, to) in allowed || (from == top(from) && to == top(to))) next
            printf "%s:%s: %s/ may not include \"%s\" (LAYERS)\n", $1, $2, from, $3
            bad++
        }
        END { exit bad ? 1 : 0 }'
