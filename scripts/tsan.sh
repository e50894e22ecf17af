#!/usr/bin/env bash
# Builds the ThreadSanitizer tree and runs the threaded layers' tests in it.
# Usage: tsan.sh [ctest arguments], default: the binding's tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" tsan
cd "$root/build/tsan"
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 suppressions=$root/tests/support/tsan.supp"
if [ $# -eq 0 ]; then set -- -L binding; fi
ctest --output-on-failure "$@"
