#!/usr/bin/env bash
# Tests the build script's folders over clones of many depths and names: a scratch clone at each path (the build
# script, the resource module and one icon, with a program that holds it) is built by scripts/build.sh w64 in
# the deep build folder. The deep folder's path is exactly as long as promised, or the clone, too deep for one,
# builds in build/w64 itself; and every path reaches the compilers whole (the icon folder among them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/.."
scratch="$(mktemp -d /tmp/bfXXXX)"
trap 'rm -rf "$scratch"' EXIT
deep_length="$(sed -n 's/^DEEP_FOLDER_LENGTH=//p' "$here/build.sh")"

# A path under the scratch folder LENGTH characters long (in characters, as the build script counts), made of
# WORD repeated, in folders of at most 60.
export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8
clone_path() { # length word
  local path="$scratch/c$RANDOM" part=""
  while [ "${#path}" -lt "$1" ]; do
    part+="$2"
    if [ "${#part}" -ge 60 ]; then path+="/$part"; part=""; fi
    [ -n "$part" ] && [ $((${#path} + 1 + ${#part})) -ge "$1" ] && path+="/$part"
  done
  path="${path:0:$1}"
  [ "${path: -1}" = / ] && path="${path:0:$(($1 - 1))}x"
  printf '%s' "$path"
}

failures=0
fail() { echo "build-folder-test: $*" >&2; failures=$((failures + 1)); }

# length | word of the folder names | deep folder made (1) or build/w64 itself (0)
while IFS='|' read -r length word deep; do
  clone="$(clone_path "$length" "$word")"
  [ "${#clone}" -eq "$length" ] || { fail "the case path is ${#clone} characters, not $length"; continue; }
  case_name="clone of $length characters (\"$word\")"
  mkdir -p "$clone/scripts" "$clone/data/icons"
  cp "$here/build.sh" "$here/env.sh" "$here/build-icons.sh" "$clone/scripts/"
  cp -r "$root/cmake" "$clone/"
  cp "$root/data/icons/naloterb.txt" "$clone/data/icons/"
  printf '%s\n' 'cmake_minimum_required(VERSION 3.20)' 'project(FolderProbe LANGUAGES C)' \
    'include(cmake/resources.cmake)' 'add_executable(probe WIN32 probe.c)' \
    'add_program_resources(probe ${CMAKE_SOURCE_DIR}/probe.rc)' >"$clone/CMakeLists.txt"
  printf '#include <windows.h>\nint WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) { return 0; }\n' \
    >"$clone/probe.c"
  printf '101 ICON "naloterb.ico"\n' >"$clone/probe.rc"

  if ! out="$(cd "$clone" && env -u BUILD_DIR DEEP_BUILD_FOLDER=1 scripts/build.sh w64 2>&1)"; then
    fail "$case_name: the build failed:"
    tail -n 15 <<<"$out" >&2
    continue
  fi
  grep -q '^ *[0-9]* *\.rsrc' <(x86_64-w64-mingw32-objdump -h "$clone/build/w64/probe.exe" 2>/dev/null) ||
    fail "$case_name: the program holds no resources"
  if [ "$deep" = 1 ]; then
    if [ ! -L "$clone/build/w64" ]; then
      fail "$case_name: build/w64 is not a short name for the deep folder"
      continue
    fi
    folder="$(cd -P "$clone/build/w64/.." && pwd)"
    name="$(basename "$folder")"
    [ "${#folder}" -eq "$deep_length" ] || fail "$case_name: the deep folder's path is ${#folder} characters, not $deep_length"
    [ "$(dirname "$folder")" = "$(cd "$clone/build" && pwd -P)" ] || fail "$case_name: the deep folder lies outside build/"
    [[ "deep-build-folder-" == "$name"* || "$name" =~ ^deep-build-folder-0+$ ]] ||
      fail "$case_name: the deep folder is named \"$name\""
  else
    [ -d "$clone/build/w64" ] && [ ! -L "$clone/build/w64" ] ||
      fail "$case_name: too deep for the deep folder, it should build in build/w64 itself"
    [ -z "$(find "$clone/build" -maxdepth 1 -name 'deep*')" ] || fail "$case_name: a deep folder was made"
  fi
  rm -rf "$clone"
done <<'CASES'
20|c|1
104|folder|1
105|folder|1
120|folder|1
121|folder|0
127|folder|0
200|folder|0
110|a b |1
127| ユーザー の 書類|0
CASES

[ "$failures" -eq 0 ] || exit 1
echo "build-folder-test: passed"
