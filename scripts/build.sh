#!/usr/bin/env bash
# Configures and builds one build tree in build/<kind>. Usage: build.sh <release|test|tsan> [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENU_BUILD_TESTS=OFF -DZENU_BUILD_BENCH=ON) ;;
  test)    dir="$root/build/test"; flags=(-DCMAKE_BUILD_TYPE=Debug -DZENU_SANITIZE=ON -DZENU_BUILD_TESTS=ON -DZENU_BUILD_BENCH=ON -DZENU_WERROR=ON) ;;
  # gcc warns on atomic_thread_fence under ThreadSanitizer, hence no -Werror here.
  tsan)    dir="$root/build/tsan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DZENU_TSAN=ON -DZENU_BUILD_TESTS=ON -DZENU_BUILD_BENCH=OFF) ;;
  *) echo "usage: $0 release|test|tsan [target...]" >&2; exit 2 ;;
esac
# The compiler cache, where there is one: a fresh clone elsewhere on the same machine
# hits what an earlier clone compiled (paths are taken relative to the clone's root).
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
# A full sanitizer tree takes about 13 GB (its test programs link every layer in, with
# debug information); a disk that fills mid-build shows only as a linker's bus error.
if [ "$kind" = test ]; then
  need=14
  have=$(df --output=avail -BG "$root" | tail -1 | tr -dc 0-9)
  if [ -n "$have" ] && [ "$have" -lt $need ]; then
    built=0
    [ -d "$dir" ] && built=$(du -s -BG "$dir" | cut -f1 | tr -dc 0-9)
    [ $((have + built)) -ge $need ] ||
      echo "warning: build/test needs about ${need} GB; ${have} GB free and ${built} GB built" >&2
  fi
fi
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" ${1:+--target "$@"}
