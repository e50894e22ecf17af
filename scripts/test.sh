#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
# Extra arguments go to ctest (for example -L engine or -R Catalogue).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" test
dir="$root/build/test"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
