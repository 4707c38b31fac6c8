#!/usr/bin/env bash
# Checks that every C++ source is formatted with the project's .clang-format; lists the files that are not.
# With --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v git >/dev/null || { echo "format-check: git is missing (Debian package git)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format-check: not formatted (run scripts/format-check.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files formatted"
