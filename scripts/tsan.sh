#!/usr/bin/env bash
# Builds the ThreadSanitizer tree and runs the threaded layers' tests in it.
# Usage: tsan.sh [ctest arguments], default: the binding's tests.
# TSAN_TARGETS="a b" builds only those targets (the machine is shared; the whole
# tree under ThreadSanitizer is large), TSAN_JOBS the build's parallel jobs (4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${TSAN_TARGETS:-}" ]; then
  cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENU_TSAN=ON \
    -DZENU_BUILD_TESTS=ON -DZENU_BUILD_BENCH=OFF >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$root/build/tsan" --parallel "${TSAN_JOBS:-4}" --target $TSAN_TARGETS
else
  bash "$root/scripts/build.sh" tsan
fi
cd "$root/build/tsan"
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 suppressions=$root/tests/support/tsan.supp"
if [ $# -eq 0 ]; then set -- -L binding; fi
ctest --output-on-failure "$@"
