#!/usr/bin/env bash
# Builds both widths: build/w64 (tests run here) and build/w32. Usage: build.sh [w64|w32|all|run] [cmake --build options]
# (with w64 or w32, e.g. "--target NAME": the options go to cmake --build)
# BUILD_JOBS sets the number of parallel compiles (default: every core).
# "run" builds the installation (64-bit): the three programs, the imaging kit and engine, the manuals, the screens,
# settings and standard folders; not the tests.
set -euo pipefail
. "$(dirname "$0")/env.sh"
jobs=${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
# ccache keeps compiled objects outside the clone (its own default folder), shared by every clone and
# worktree of the project: paths are hashed relative to the clone's root.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# WARNINGS_AS_ERRORS=1 (the test command) turns every warning into an error, so that none comes back. Unset,
# the build folder keeps what it was configured with: the road or the program run after the tests rebuilds
# nothing (a change of flags would compile everything again).
[ -n "${WARNINGS_AS_ERRORS:-}" ] && launcher+=(-DWARNINGS_AS_ERRORS="$WARNINGS_AS_ERRORS")
# DEEP_BUILD_FOLDER=1: each width builds in a folder as deep as a clone 120 characters long would give it
# (its path DEEP_FOLDER_LENGTH characters long), reached by the short name build/<width>: the tests (which run in
# the build folder) then meet the long paths a user's deep data folder gives, wherever the project is cloned. A
# clone too deep for that folder builds in build/<width> itself, which is deeper already.
DEEP_FOLDER_LENGTH=128
deep_folder() { # prints the deep folder's path, or nothing when the clone is too deep for one
  local name_length=$((DEEP_FOLDER_LENGTH - ${#BUILD_DIR} - 1)) name=deep-build-folder-
  [ "$name_length" -ge 1 ] || return 0
  while [ "${#name}" -lt "$name_length" ]; do name+=0000000000; done
  printf '%s/%s' "$BUILD_DIR" "${name:0:name_length}"
}
build_one() {
  local width=$1 bits=${1#w}
  shift
  local deep
  deep="$(deep_folder)"
  if [ "${DEEP_BUILD_FOLDER:-0}" = 1 ] && [ -n "$deep" ] && [ ! -e "$BUILD_DIR/$width" ]; then
    mkdir -p "$deep/$width"
    ln -s "$(basename "$deep")/$width" "$BUILD_DIR/$width"
  elif [ "${DEEP_BUILD_FOLDER:-0}" = 1 ] && [ -n "$deep" ] && [ ! -L "$BUILD_DIR/$width" ]; then
    echo "build: build/$width was made before the deep build folder: the tests meet short paths only" \
         "(remove build/$width to build in the deep folder)"
  fi
  # cmake works in the deep folder by its own path, not through the short name: ccache writes the headers'
  # paths relative to the real folder, which make, reading them against the short name, would find missing
  # and compile everything again on every build.
  local dir="$BUILD_DIR/$width" flags=("${launcher[@]}")
  [ -L "$dir" ] && dir="$(cd "$dir" && pwd -P)"
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "CMAKE_CACHEFILE_DIR:INTERNAL=$dir" "$dir/CMakeCache.txt"; then
    # Configured through the short name: configured anew by its own path, its warnings setting kept.
    local kept
    kept="$(sed -n 's/^WARNINGS_AS_ERRORS:BOOL=//p' "$dir/CMakeCache.txt")"
    [ -z "${WARNINGS_AS_ERRORS:-}" ] && [ -n "$kept" ] && flags+=(-DWARNINGS_AS_ERRORS="$kept")
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  # The fetched digits and stroke data beside the short name are reached from beside the real folder too.
  if [ "$dir" != "$BUILD_DIR/$width" ]; then
    for fetched in mnist mnist-data strokes; do
      [ -e "$(dirname "$dir")/$fetched" ] || ln -sfn "$BUILD_DIR/$fetched" "$(dirname "$dir")/$fetched"
    done
  fi
  # A folder configured as asked, after the last change of a CMakeLists, is not configured again: a build with
  # nothing changed then takes seconds.
  local cache="$dir/CMakeCache.txt" asked=1
  [ -f "$cache" ] && [ -f "$dir/Makefile" ] || asked=0
  [ "$asked" = 1 ] && [ -n "$(find "$ROOT" -path "$BUILD_DIR" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) \
                                -newer "$dir/Makefile" -print -quit)" ] && asked=0
  [ -n "${WARNINGS_AS_ERRORS:-}" ] && ! grep -qxF "WARNINGS_AS_ERRORS:BOOL=$WARNINGS_AS_ERRORS" "$cache" 2>/dev/null && asked=0
  [ ${#launcher[@]} -gt 0 ] && ! grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=ccache$' "$cache" 2>/dev/null && asked=0
  if [ "$asked" = 0 ]; then
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw$bits.cmake" "${flags[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" "$@"
}
case "${1:-all}" in
  w64) build_one w64 "${@:2}" ;;
  w32) build_one w32 "${@:2}" ;;
  all) build_one w64; build_one w32 ;;
  run) build_one w64 --target installation ;;
  *) echo "usage: build.sh [w64|w32|all|run]" >&2; exit 2 ;;
esac
