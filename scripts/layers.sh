#!/usr/bin/env bash
# Fails on an include that breaks the layering of LAYERS, naming the file and line. LAYERS says which
# folders each top folder may include and, for a folder split into rooms ("ocr/run"), which rooms of its
# own folder each room may include; a room takes its folder's rule for the other folders unless its line
# names top folders too, which are then the only other folders it may include. A word ending in ".h" allows
# that one header: a single call that climbs. Includes in quotes and in angle brackets are read alike (an
# angle-bracket path whose first folder the rules do not name is the system's). A header may not declare a
# function that only a folder or room it may not include defines: a call through it would climb unseen.
# Reads only the sources.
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
# Function names at the start of a line, "file:line:name", in headers declared (ending in ";") and in sources
# defined (not static).
functions() {
    { grep -rnHE --include="$1" '^[A-Za-z_][A-Za-z0-9_:<>*&, ]*[ *&][A-Z][A-Za-z0-9_]*\(' "${folders[@]}" ||
        [[ $? -eq 1 ]]; } |
        awk -v declared="$2" '{ line = $0; sub(/^[^:]*:[0-9]+:/, "", line) }
            line ~ /^static / { next }
            (line ~ /;[[:space:]]*(\/\/.*)?$/) != declared { next }
            { split($0, f, ":"); match(line, /[A-Z][A-Za-z0-9_]*\(/)
              name = substr(line, RSTART, RLENGTH - 1); if (line ~ "::" name "\\(") next
              print f[1] ":" f[2] ":" name }'
}
# "header:line:source:D:name" for every function a header declares and a source defines
declarations() {
    awk -F: 'NR == FNR { defined[$3] = defined[$3] " " $1; next }
        $3 in defined { n = split(defined[$3], d, " "); for (i = 1; i <= n; i++) print $1 ":" $2 ":" d[i] ":D:" $3 }' \
        <(functions '*.cpp' 0) <(functions '*.h' 1)
}
# "file:line:header:<" (or ":\"") for every include of a path, in the folders the rules name
{ declarations; grep -rnHo --include='*.cpp' --include='*.h' --include='*.rc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*/[^">]*[">]' "${folders[@]}" || [[ $? -eq 1 ]]; } |
    sed -E '/:D:[A-Za-z0-9_]*$/!s/^([^:]*):([0-9]+):.*(["<])([^">]*)[">]$/\1:\2:\4:\3/' |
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
        # May the file reach the path?
        function reaches(file, path,    from, to) {
            from = unit(file); to = unit(path)
            if ((from, path) in header || (top(from), path) in header) return 1
            if (top(from) != top(to))
                return from in narrowed ? (from, top(to)) in outside : (top(from), top(to)) in allowed
            return from == to || (from, to) in allowed || (from == top(from) && to == top(to))
        }
        $4 == "D" {
            # a declaration is sound when one of its definitions lies where the header may reach
            if (!(top($3) in known)) next
            key = $1 ":" $2 ":" $5
            if (reaches($1, $3)) sound[key] = 1; else if (!(key in climbs)) climbs[key] = $3
            next
        }
        {
            if ($4 == "<" && !(top($3) in known)) next # a system header
            if (reaches($1, $3)) next
            printf "%s:%s: %s/ may not include \"%s\" (LAYERS)\n", $1, $2, unit($1), $3
            bad++
        }
        END {
            for (key in climbs) {
                if (key in sound) continue
                split(key, k, ":")
                printf "%s:%s: %s/ may not declare %s, defined in %s (LAYERS)\n", k[1], k[2], unit(k[1]), k[3], climbs[key]
                bad++
            }
            exit bad ? 1 : 0
        }'
